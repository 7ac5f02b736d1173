#pragma once

#include <string>

#include "color_by_number/ShapesData.h"

namespace colorwood::bynumber {

// The board's checks of a freshly loaded level, beyond what the loader refuses. The board,
// its color buttons and its layers index the palette and the button list by a shape's color
// index and a shape's vertices by its triangle indices, and turn picture pixels into screen
// positions; a level that breaks any of these assumptions is refused as a failed load.
class LevelCheck {
public:
    // Largest picture side and vertex coordinate accepted, in picture pixels: far beyond any
    // real picture, small enough that every position and product stays exact in float and
    // fits an int after scaling.
    static constexpr int kMaxPictureSide = 1 << 16;
    static constexpr float kMaxCoordinate = float(1 << 20);

    // Empty when the level is fine, else one sentence saying what is wrong (the first
    // problem found). Refused: a picture size <= 0 or too large; a vertex that is not a
    // finite number or lies far out; a triangle index count not a multiple of 3 or an index
    // past the shape's vertices; a color index past the palette; numbered color indices that
    // do not first appear as 0, 1, 2, ... in shape order; a level without a numbered shape.
    static std::string Problem(const ShapesData& level);
};

}  // namespace colorwood::bynumber
