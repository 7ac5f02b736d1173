#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace bench_support {

// How far apart two pictures of the same size are, channel by channel (RGBA bytes, the same
// row order).
struct PictureDifference {
    double meanAbs = 0;     // mean absolute channel difference, 0..255
    int maxAbs = 0;         // the largest channel difference
    double shareOver8 = 0;  // share of pixels with a channel more than 8 apart
};

// The most a benchmark lets our picture differ from its peer's while still calling them the
// same work: every figure must hold.
struct PictureBound {
    double meanAbs = 0;
    int maxAbs = 0;
    double shareOver8 = 0;
};

// The picture comparison of one case: the figures, the bound, and whether they hold.
struct PictureCheck {
    std::string name;
    PictureDifference difference;
    PictureBound bound;
    bool Holds() const {
        return difference.meanAbs <= bound.meanAbs && difference.maxAbs <= bound.maxAbs &&
               difference.shareOver8 <= bound.shareOver8;
    }
    // "PREFIX check NAME mean_abs_diff=.. max_abs_diff=.. share_over_8=.. bound_mean=..
    // bound_max=.. bound_share=.. ok" (or "MISMATCH" at the end).
    std::string Line(const std::string& prefix) const;
};

// ours and theirs hold width * height RGBA pixels each.
PictureDifference Compare(std::span<const std::uint8_t> ours, std::span<const std::uint8_t> theirs);

}  // namespace bench_support
