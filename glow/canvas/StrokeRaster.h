#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drawing_lib/Types.h"
#include "platform/render/RectInt.h"

namespace colorwood::glow {

// A brush tip as coverage: width·height values 0..255, row 0 the bottom row.
struct BrushTip {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    bool IsValid() const {
        return width > 0 && height > 0 &&
               coverage.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

// Rasterises stroke segments into a canvas-size coverage mask (0..255, index x + y·width, row 0
// the bottom row). Coverage only ever grows (each pixel keeps the larger value), so the joints
// of a stroke drawn segment by segment are not counted twice. Pure functions.
class StrokeRaster {
public:
    // A segment from a to b with round ends and the given radius (canvas pixels, at least 0.5),
    // anti-aliased over one pixel. a == b gives a round dot. Returns the rectangle written
    // (clipped to the canvas; empty when the segment lies outside it).
    static engine::render::RectInt AddCapsule(std::span<std::uint8_t> mask, int width,
                                              int height, TelvaDrawing::Vector2 a,
                                              TelvaDrawing::Vector2 b, float radius);

    // Brush stamps along the segment, one at least every half radius, each the tip scaled to a
    // square of side 2·radius centred on the path. An invalid tip stamps a soft round one.
    static engine::render::RectInt AddStamps(std::span<std::uint8_t> mask, int width, int height,
                                             TelvaDrawing::Vector2 a, TelvaDrawing::Vector2 b,
                                             float radius, const BrushTip& tip);
};

}  // namespace colorwood::glow
