/*
 * Pins down how a shape's bounds are computed, measured and printed, and how a new shape starts.
 * Bounds are inclusive at both ends, so a maximum is start + size - 1 and a width is maximum -
 * minimum + 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "color_by_number/Shape.h"

using colorwood::bynumber::Shape;
using Bounds = Shape::ShapeBounds;

namespace {

// The first four fields go into FromBox, the rest are expected back. The bounds are listed as
// minX, maxX, minY, maxY, which is not the order the four-argument constructor takes.
struct BoxCase {
    std::int32_t x, y, width, height;
    std::int32_t minX, maxX, minY, maxY;
    std::int32_t expectedWidth, expectedHeight;
};

class ShapeBoundsFromBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ShapeBoundsFromBox, GivesInclusiveMinimumAndMaximum) {
    const BoxCase c = GetParam();
    const Bounds bounds = Bounds::FromBox(c.x, c.y, c.width, c.height);
    EXPECT_EQ(bounds.minX, c.minX);
    EXPECT_EQ(bounds.maxX, c.maxX);
    EXPECT_EQ(bounds.minY, c.minY);
    EXPECT_EQ(bounds.maxY, c.maxY);
    EXPECT_EQ(bounds.Width(), c.expectedWidth);
    EXPECT_EQ(bounds.Height(), c.expectedHeight);
}

// In the first wrapping row INT32_MAX + 2 - 1 becomes INT32_MIN, and the width wraps back to 2.
// Plain signed arithmetic would be undefined behaviour there.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShapeBoundsFromBox,
    ::testing::Values(
        BoxCase{10, 20, 5, 1, 10, 14, 20, 20, 5, 1}, BoxCase{0, 0, 1, 1, 0, 0, 0, 0, 1, 1},
        // An empty box ends one pixel before it starts.
        BoxCase{4, 6, 0, 0, 4, 3, 6, 5, 0, 0}, BoxCase{-8, -3, 4, 2, -8, -5, -3, -2, 4, 2},
        // Hostile extremes from a file wrap around instead of overflowing.
        BoxCase{INT32_MAX, 0, 2, 1, INT32_MAX, INT32_MIN, 0, 0, 2, 1},
        BoxCase{INT32_MIN, INT32_MIN, 0, 0, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 0, 0}));

TEST(ShapeBounds, FourArgumentConstructorTakesMinXMinYMaxXMaxY) {
    const Bounds bounds(1, 2, 30, 40);
    EXPECT_EQ(bounds.minX, 1);
    EXPECT_EQ(bounds.minY, 2);
    EXPECT_EQ(bounds.maxX, 30);
    EXPECT_EQ(bounds.maxY, 40);
    EXPECT_EQ(bounds.Width(), 30);
    EXPECT_EQ(bounds.Height(), 39);
}

// The spaces around the line breaks and the two at the end are part of the expected text.
TEST(ShapeBounds, ToStringListsBoundsAndSize) {
    EXPECT_EQ(Bounds::FromBox(10, 20, 5, 1).toString(),
              "minX = 10 maxX = 14 \n minY = 20 maxY = 20 \n Width = 5 Height = 1  ");
    EXPECT_EQ(Bounds(-3, -4, 0, 7).toString(),
              "minX = -3 maxX = 0 \n minY = -4 maxY = 7 \n Width = 4 Height = 12  ");
}

TEST(Shape, StartsUncoloredAndEmpty) {
    const Shape shape;
    EXPECT_FALSE(shape.Colored);
    EXPECT_TRUE(shape.vertices.empty());
    EXPECT_TRUE(shape.triangles.empty());
}

}  // namespace
