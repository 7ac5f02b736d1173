/*
 * Tests one run of pixels against the draw's clip, and that clip against the target, in SpanFault,
 * which describes the first broken rule or returns an empty text; CheckSpan hands a description to
 * core::InvariantBroken.
 */
#include "platform/render/SpanCheck.h"

#include "platform/core/InvariantCheck.h"

namespace engine::render {

std::string SpanFault(int targetWidth, int targetHeight, RectInt clip, std::int64_t row,
                      std::int64_t lo, std::int64_t hi) {
    // Checked for every run in some builds: the texts are made only for a fault.
    const bool clipInside = !clip.IsEmpty() && clip.x >= 0 && clip.y >= 0 &&
                            clip.xMax() <= targetWidth && clip.yMax() <= targetHeight;
    // hi is the last column filled, not one past it, so it must stay below xMax(): a clip with x 2
    // and width 5 takes columns 2..6.
    const bool runInside =
        lo <= hi && row >= clip.y && row < clip.yMax() && lo >= clip.x && hi < clip.xMax();
    if (clipInside && runInside) return {};
    auto rect = [](RectInt r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
               "x" + std::to_string(r.height);
    };
    // The clip comes first: a run can't be judged against a clip that is itself wrong.
    if (!clipInside) {
        return "clip " + rect(clip) + " is not inside the " + std::to_string(targetWidth) + "x" +
               std::to_string(targetHeight) + " target";
    }
    const std::string run = "the run row " + std::to_string(row) + " columns " +
                            std::to_string(lo) + ".." + std::to_string(hi);
    if (lo > hi) return run + " is empty";
    return run + " leaves the clip " + rect(clip);
}

void CheckSpan(int targetWidth, int targetHeight, RectInt clip, std::int64_t row, std::int64_t lo,
               std::int64_t hi) {
    const std::string fault = SpanFault(targetWidth, targetHeight, clip, row, lo, hi);
    if (!fault.empty()) core::InvariantBroken("rasterizer: " + fault);
}

}  // namespace engine::render
