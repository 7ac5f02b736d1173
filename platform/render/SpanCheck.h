#pragma once

#include <cstdint>
#include <string>

#include "platform/render/RectInt.h"

namespace engine::render {

// What the rasterizer must hold for each run of pixels it fills (row row, columns lo..hi): the
// run is not empty and lies inside the draw's clip, and the clip inside the target of
// targetWidth x targetHeight pixels. SpanFault says what is wrong, or is empty; CheckSpan stops
// the program through core::InvariantBroken when something is. The rasterizer checks every run
// when core::kHeavyChecks is on.
std::string SpanFault(int targetWidth, int targetHeight, RectInt clip, std::int64_t row,
                      std::int64_t lo, std::int64_t hi);
void CheckSpan(int targetWidth, int targetHeight, RectInt clip, std::int64_t row, std::int64_t lo,
               std::int64_t hi);

}  // namespace engine::render
