#include <gtest/gtest.h>

#include <random>

#include "color_by_number/board/RectMath.h"
#include "color_by_number/board/ShapeLocator.h"
#include "tests/color_by_number/board/BoardFixtures.h"

namespace colorwood::bynumber {
namespace {

using engine::core::Vector2;
using testing::BoxShape;
using testing::Level;

TEST(RectMath, TrianglesAndBoxesAreInclusive) {
    const Vector2 a{0, 0}, b{10, 0}, c{0, 10};
    struct Case {
        Vector2 p;
        bool inside;
    };
    for (const Case t : {Case{{1, 1}, true}, Case{{5, 5}, true}, Case{{0, 0}, true},
                         Case{{10, 0}, true}, Case{{6, 5}, false}, Case{{-0.1f, 3}, false},
                         Case{{11, 0}, false}}) {
        EXPECT_EQ(RectMath::TriangleContainsPoint(t.p, a, b, c), t.inside) << t.p.x << "," << t.p.y;
        // Winding does not matter.
        EXPECT_EQ(RectMath::TriangleContainsPoint(t.p, a, c, b), t.inside);
    }
    EXPECT_TRUE(RectMath::RectangleContainsPoint({4, 4}, 0, 0, 4, 4));
    EXPECT_FALSE(RectMath::RectangleContainsPoint({4.5f, 4}, 0, 0, 4, 4));

    const Shape::ShapeBounds bounds(10, 20, 19, 29);
    EXPECT_EQ(RectMath::DistancePointToRectangle({15, 25}, bounds), 0.0f);
    EXPECT_EQ(RectMath::DistancePointToRectangle({19, 29}, bounds), 0.0f);
    EXPECT_EQ(RectMath::DistancePointToRectangle({4, 25}, bounds), 6.0f);   // left of the box
    EXPECT_EQ(RectMath::DistancePointToRectangle({15, 33}, bounds), 4.0f);  // above it
    EXPECT_EQ(RectMath::DistancePointToRectangle({22, 33}, bounds), 5.0f);  // beyond a corner
    // Bounds at the i32 extremes stay finite.
    const Shape::ShapeBounds wide(-2147483647 - 1, 0, 2147483647, 0);
    EXPECT_EQ(RectMath::DistancePointToRectangle({0, 3}, wide), 3.0f);
}

// A level where the rules meet: a small shape of number 0 at (100..119, 100..119), a large
// one of number 0 (300 wide) beside it with a gap between its two triangles, and a shape of
// number 1 overlapping the small one's reach.
class TapRule : public ::testing::Test {
protected:
    void SetUp() override {
        Shape large = BoxShape(0, 0, 200, 100, 300, 50);
        // Two triangles leaving the middle column x = 149..151 (relative) uncovered.
        large.vertices = {{0, 0}, {149, 0}, {149, 50}, {0, 50},
                          {151, 0}, {300, 0}, {300, 50}, {151, 50}};
        large.triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        level = Level(1024, 1024, 2,
                      {BoxShape(0, 0, 100, 100, 20, 20), large, BoxShape(0, 1, 80, 100, 15, 20)});
        locator.Build(level);
    }
    int At(int selected, int x, int y) {
        const int found = locator.GetRegionAt(level, selected, x, y);
        EXPECT_EQ(found, ShapeLocator::LinearRegionAt(level, selected, x, y)) << x << "," << y;
        return found;
    }

    ShapesData level;
    ShapeLocator locator;
};

TEST_F(TapRule, SmallShapesOfTheSelectedNumberCatchTapsUpToTenPixelsAway) {
    EXPECT_EQ(At(0, 110, 110), 0);
    EXPECT_EQ(At(0, 90, 110), 0);    // 10 left of the box
    EXPECT_EQ(At(0, 89, 110), -1);   // 11 left
    EXPECT_EQ(At(0, 126, 126), 0);   // beyond the corner, 7 * sqrt(2) < 10
    EXPECT_EQ(At(0, 127, 127), -1);  // 8 * sqrt(2) > 10
    // The same spot with number 1 selected: only number 1's own triangles count.
    EXPECT_EQ(At(1, 90, 110), 2);
    EXPECT_EQ(At(1, 110, 110), -1);
}

TEST_F(TapRule, LargeShapesNeedATapInsideATriangle) {
    EXPECT_EQ(At(0, 250, 120), 1);
    EXPECT_EQ(At(0, 350, 120), -1);  // in the box, in the gap between the triangles
    EXPECT_EQ(At(0, 195, 120), -1);  // 5 pixels beside a 300-wide shape
    level.shapes[1].bounds = Shape::ShapeBounds::FromBox(200, 100, 299, 50);
    locator.Build(level);
    EXPECT_EQ(At(0, 195, 120), 1);  // at 299 wide the reach applies
    EXPECT_EQ(At(0, 350, 120), 1);  // and no triangle test
}

TEST_F(TapRule, TheFirstShapeInFileOrderWinsAndAColoredOneStopsTheSearch) {
    // Number 0's small shape and a later small shape of number 0 whose reaches overlap.
    level.shapes.push_back(BoxShape(3, 0, 125, 100, 20, 20));
    locator.Build(level);
    EXPECT_EQ(At(0, 122, 110), 0);
    level.shapes[0].Colored = true;
    // Colored, the first shape loses its reach but still owns its own triangles.
    EXPECT_EQ(At(0, 122, 110), 3);
    EXPECT_EQ(At(0, 110, 110), 0);
}

TEST(ShapeLocator, AgreesWithTheLinearWalkOnRandomLevels) {
    const std::uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pos(-40, 1000), side(1, 420), color(-1, 4), pick(0, 3);
    ShapesData level = Level(1024, 1024, 5, {});
    for (int k = 0; k < 300; ++k) {
        Shape shape = BoxShape(k, color(random), pos(random), pos(random), side(random), side(random));
        // Some shapes are triangles only, leaving half their box empty.
        if (pick(random) == 0) shape.triangles = {0, 1, 2};
        shape.Colored = pick(random) == 0;
        level.shapes.push_back(shape);
    }
    ShapeLocator locator;
    locator.Build(level);
    std::uniform_int_distribution<int> tap(0, 1024);
    for (int i = 0; i < 20000; ++i) {
        const int selected = color(random), x = tap(random), y = tap(random);
        ASSERT_EQ(locator.GetRegionAt(level, selected, x, y),
                  ShapeLocator::LinearRegionAt(level, selected, x, y))
            << "number " << selected << " at " << x << "," << y;
    }
}

TEST(ShapeLocator, AnEmptyLevelFindsNothing) {
    ShapesData level;
    ShapeLocator locator;
    locator.Build(level);
    EXPECT_EQ(locator.GetRegionAt(level, 0, 0, 0), -1);
}

}  // namespace
}  // namespace colorwood::bynumber
