#pragma once

#include <string>

#include "tools/lineart/Raster.h"

namespace tools::lineart {

// Whether a finished coloring page can be colored by a small child: the regions a fill finds
// (by the canvas's own rule: a pixel is a wall when its red, green and blue are all below the
// fill threshold; regions are 4-connected) must be big enough for a fingertip, and specks a
// finger cannot hit must be few.
class Colorability {
public:
    // The canvas's fill threshold, on the 0-255 channel scale.
    static constexpr float kFillThreshold = 100.0f;
    // A region smaller than this many pixels (about 20 x 20 on a 1000 x 1400 page) is a speck.
    static constexpr int kFingerPixels = 400;
    // At most this many specks on a page.
    static constexpr int kMaxSpecks = 3;
    // At least this many regions a finger can fill (the background included).
    static constexpr int kMinRegions = 2;

    struct Report {
        int regions = 0;  // every region, specks included
        int specks = 0;   // regions under kFingerPixels
        bool Passes() const { return specks <= kMaxSpecks && regions - specks >= kMinRegions; }
        // "N regions, M under 400 pixels".
        std::string Describe() const;
    };

    static Report Check(const Raster& page, float threshold = kFillThreshold);
};

}  // namespace tools::lineart
