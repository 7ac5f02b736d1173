#pragma once

#include <string>

#include "tools/lineart/Raster.h"

namespace tools::lineart {

// Turns a drawn picture into coloring-page line art: the dark shapes and strokes (and, if
// asked, the borders between flat colors) become solid black lines at least a finger-paint
// width wide, every fill becomes white paper, hairline gaps are closed so regions are
// enclosed, and specks too small to see or to fill are removed.
class LineArt {
public:
    struct Options {
        int darkLevel = 110;       // luminance (0-255, over white paper) below which is ink
        bool colorEdges = false;   // borders between different flat colors become lines too
        int edgeLevel = 60;        // summed RGB difference between neighbours that is a border
        double lineRadius = 2.0;   // pixels added around the ink; lines end up >= 2r+1 wide
        double closeRadius = 3.0;  // gaps up to about twice this wide are closed
        int minSpeck = 12;         // ink blobs with fewer pixels are noise and dropped
        int minRegion = 400;       // paper regions with fewer pixels (under a fingertip) are inked in
    };

    // Region figures of a traced page, for choosing pictures.
    struct Stats {
        double inkFraction = 0;         // share of the page that is line
        int regions = 0;                // enclosed paper regions (the background included)
        int bigRegions = 0;             // regions of at least 0.5 % of the page
        double backgroundFraction = 0;  // share of the page in regions touching the border
    };

    // The line mask (1 = line) of a picture with straight alpha, read over white paper.
    static Mask Trace(const Raster& picture, const Options& options);

    // Opaque page: black lines on white with a one-pixel soft edge. Every line pixel stays
    // pure black (a dark-pixel fill treats it as a wall); paper pixels stay white.
    static Raster Page(const Mask& lines);
    // Glow page: white lines on transparent, with the same soft edge in the alpha channel.
    static Raster Glow(const Mask& lines);

    static Stats Inspect(const Mask& lines);

    // Squared Euclidean distance of every pixel to the nearest set pixel of mask (0 on set
    // pixels; a large value when the mask is empty).
    static std::vector<float> SquaredDistance(const Mask& mask);
};

}  // namespace tools::lineart
