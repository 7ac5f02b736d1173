#pragma once

#include "color_by_number/ShapesData.h"
#include "tools/levels/RgbaImage.h"

namespace tools::levels {

// A picture of a level for people reviewing content: on the left the board as a child
// first sees it (white shapes, black gaps, the outline, every number at its place and
// size), on the right the finished picture (the special texture inside every shape, then
// the outline).
class LevelPreview {
public:
    // outline and special may be empty; otherwise they must have the level's size.
    static RgbaImage Render(const colorwood::bynumber::ShapesData& level, const RgbaImage& outline,
                            const RgbaImage& special);
};

}  // namespace tools::levels
