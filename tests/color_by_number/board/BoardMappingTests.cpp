/*
 * Checks both directions between picture pixels and board-local units: outward the result scales
 * linearly and shifts by the pivot, and back it is cut to whole pixels and clamped to the picture.
 */
#include <gtest/gtest.h>

#include <limits>

#include "color_by_number/board/BoardMapping.h"
#include "tests/color_by_number/board/BoardFixtures.h"

namespace colorwood::bynumber {
namespace {

using engine::core::Vector2;

TEST(BoardMapping, MapsPicturePixelsLinearlyAroundThePivot) {
    const ShapesData level = testing::Level(200, 100, 1, {testing::BoxShape(0, 0, 10, 20, 30, 40)});
    const BoardMapping mapping(level, {400, 300}, {0.5f, 0.5f});
    EXPECT_EQ(mapping.ToLocal(0, 0), (Vector2{-200, -150}));
    EXPECT_EQ(mapping.ToLocal(200, 100), (Vector2{200, 150}));
    // Vertices are relative to the shape's box at (10, 20), so this is pixel (40, 60): 40 * 2 -
    // 200 = -120 and 60 * 3 - 150 = 30.
    EXPECT_EQ(mapping.VertexToLocal(level.shapes[0], {30, 40}), (Vector2{-120, 30}));
    EXPECT_EQ(mapping.NumberToLocal(level.shapes[0]), (Vector2{-150, -30}));
}

TEST(BoardMapping, TapsTruncateAndClampIntoThePicture) {
    const ShapesData level = testing::Level(200, 100, 1, {});
    const BoardMapping mapping(level, {400, 300}, {0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2 local;
        int x, y;
    };
    // At 2 x 3 units per pixel, 3.9 / 2 = 1.95 gives 1. The upper clamp is the picture size
    // itself, 200 and 100, and NaN becomes 0 without disturbing the other axis.
    for (const Case c : {Case{{3.9f, 2.9f}, 1, 0}, Case{{399.9f, 299}, 199, 99},
                         Case{{-50, -1}, 0, 0}, Case{{1e30f, 1e30f}, 200, 100},
                         Case{{nan, 150}, 0, 50}}) {
        int x = -1, y = -1;
        mapping.ToPicture(c.local, x, y);
        EXPECT_EQ(x, c.x) << c.local.x;
        EXPECT_EQ(y, c.y) << c.local.y;
    }
}

}  // namespace
}  // namespace colorwood::bynumber
