/*
 * Measures how far two RGBA pictures differ and prints the figures beside their bound as one line
 * ending in ok or MISMATCH.
 */
#include "bench/support/PictureCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench_support {

PictureDifference Compare(std::span<const std::uint8_t> ours,
                          std::span<const std::uint8_t> theirs) {
    PictureDifference d;
    const std::size_t pixels = std::min(ours.size(), theirs.size()) / 4;
    if (ours.size() != theirs.size() || pixels == 0) {
        // Pictures of different sizes are as far apart as can be.
        d.meanAbs = 255;
        d.maxAbs = 255;
        d.shareOver8 = 1;
        return d;
    }
    double sum = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            // The bytes are promoted to int before the subtraction, so 3 - 250 is -247 and not a
            // wrapped byte.
            const int diff = std::abs(ours[i * 4 + c] - theirs[i * 4 + c]);
            sum += diff;
            worst = std::max(worst, diff);
        }
        d.maxAbs = std::max(d.maxAbs, worst);
        if (worst > 8) ++far;
    }
    // The mean is over channels, the share over pixels: two pixels with a single channel 12 apart
    // give a mean of 12 / 8 = 1.5, but a share of 1 / 2 = 0.5.
    d.meanAbs = sum / (4.0 * static_cast<double>(pixels));
    d.shareOver8 = static_cast<double>(far) / static_cast<double>(pixels);
    return d;
}

std::string PictureCheck::Line(const std::string& prefix) const {
    char line[320];
    std::snprintf(line, sizeof line,
                  "%s check %s mean_abs_diff=%.3f max_abs_diff=%d share_over_8=%.4f "
                  "bound_mean=%.3f bound_max=%d bound_share=%.4f %s",
                  prefix.c_str(), name.c_str(), difference.meanAbs, difference.maxAbs,
                  difference.shareOver8, bound.meanAbs, bound.maxAbs, bound.shareOver8,
                  Holds() ? "ok" : "MISMATCH");
    return line;
}

}  // namespace bench_support
