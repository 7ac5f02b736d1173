#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "drawing_lib/DrawPoints.h"

namespace TelvaDrawing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BezierPathCalculationTest, RunsFromTheSecondToTheThirdPointOnThePlane) {
    const Vector3 p0{0, 0, 3};
    const Vector3 p1{1, 1, 3};
    const Vector3 p2{3, 1, 3};
    const Vector3 p3{4, 0, 3};
    struct Case {
        float t;
        Vector3 expected;
    };
    // Values worked out by hand from the Catmull-Rom weights; all are exact binary fractions.
    const Case cases[] = {
        {0.0f, {1, 1, 0}},
        {1.0f, {3, 1, 0}},
        {0.5f, {2, 1.125f, 0}},
        {0.25f, {1.453125f, 1.09375f, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawPoints::BezierPathCalculation(p0, p1, p2, p3, c.t), c.expected)
            << "t = " << c.t;
    }
}

TEST(CreateCurveTest, NeedsFourControlPoints) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_TRUE(DrawPoints::CreateCurve(std::span(points).first(n)).empty()) << n << " points";
    }
    EXPECT_FALSE(DrawPoints::CreateCurve(points).empty());
}

TEST(CreateCurveTest, CoincidingMiddlePointsGiveOnlyThatPoint) {
    const std::vector<Vector3> points{{0, 0, 1}, {5, 5, 7}, {5, 5, 7}, {9, 2, 1}};
    EXPECT_EQ(DrawPoints::CreateCurve(points), (std::vector<Vector3>{{5, 5, 0}}));
}

TEST(CreateCurveTest, MiddlePointsCloserThanAThirdAddNothingMore) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 1, 0}, {1.3f, 1, 0}, {2, 1, 0}};
    EXPECT_EQ(DrawPoints::CreateCurve(points), (std::vector<Vector3>{{1, 1, 0}}));
}

// On evenly spaced points of a line the curve is the line itself, walked at constant speed, so
// the points are easy to predict: about three per unit, the end point left out.
TEST(CreateCurveTest, NonFiniteMiddlePointsEndTheSegment) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float wild : {inf, -inf, nan}) {
        SCOPED_TRACE(testing::Message() << "coordinate " << wild);
        const std::vector<Vector3> points{{0, 0, 0}, {1, 1, 0}, {wild, 1, 0}, {2, 1, 0}};
        EXPECT_EQ(DrawPoints::CreateCurve(points).size(), 1u);
    }
}

TEST(CreateCurveTest, VeryLongSegmentIsBounded) {
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 0}, {1e9f, 0, 0}, {2e9f, 0, 0}};
    EXPECT_EQ(DrawPoints::CreateCurve(points).size(),
              1u + static_cast<std::size_t>(DrawPoints::kMaxSegmentPoints));
}

TEST(CreateCurveTest, GivesAboutThreePointsPerUnitWithoutTheEndPoint) {
    struct Case {
        float length;
        std::size_t count;
    };
    const Case cases[] = {{1.0f, 3}, {2.5f, 8}, {10.0f, 30}, {0.5f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "segment length " << c.length);
        const float L = c.length;
        const std::vector<Vector3> points{{-L, 2, 4}, {0, 2, 4}, {L, 2, 4}, {2 * L, 2, 4}};
        const std::vector<Vector3> curve = DrawPoints::CreateCurve(points);
        ASSERT_EQ(curve.size(), c.count);
        EXPECT_EQ(curve[0], (Vector3{0, 2, 0}));
        const float step = 1.0f / (3.0f * L);
        for (std::size_t k = 1; k < curve.size(); ++k) {
            ExpectNear(curve[k], {L * step * static_cast<float>(k), 2, 0}, 1e-4f * L);
        }
        EXPECT_LT(curve.back().x, L);
    }
}

TEST(CreateCurveTest, AdvancesThreeControlPointsPerSegment) {
    // Seven points make two segments: 1 -> 2 (from points 0..3) and 4 -> 5 (from points 3..6);
    // only the first adds its start point. Six points still make one segment.
    std::vector<Vector3> points;
    for (int i = 0; i < 7; ++i) {
        points.push_back({static_cast<float>(i) - 1.0f, 0, 0});
    }
    const std::vector<Vector3> two = DrawPoints::CreateCurve(points);
    ASSERT_EQ(two.size(), 5u);
    const float xs[] = {0.0f, 1.0f / 3, 2.0f / 3, 3.0f + 1.0f / 3, 3.0f + 2.0f / 3};
    for (std::size_t k = 0; k < 5; ++k) {
        ExpectNear(two[k], {xs[k], 0, 0}, 1e-5f);
    }
    EXPECT_EQ(DrawPoints::CreateCurve(std::span(points).first(6)).size(), 3u);
}

TEST(CreateCurveTest, FollowsABendSmoothly) {
    const std::vector<Vector3> points{{0, 0, 0}, {10, 0, 0}, {20, 10, 0}, {20, 20, 0}};
    const std::vector<Vector3> curve = DrawPoints::CreateCurve(points);
    // |P1P2| = 14.14..., so 43 points, each a small step from the previous one.
    ASSERT_EQ(curve.size(), 43u);
    for (std::size_t k = 1; k < curve.size(); ++k) {
        const float dx = curve[k].x - curve[k - 1].x;
        const float dy = curve[k].y - curve[k - 1].y;
        EXPECT_GT(dx, 0.0f);
        EXPECT_GT(dy, 0.0f);
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 0.5f);
    }
    ExpectNear(curve.back(), {20, 10, 0}, 0.5f);
}

struct StepCase {
    const char* name;
    Vector3 start;
    Vector3 next;
    float space;
    float distance;
    float remainingDistance;
    bool dropped;
    Vector3 point;
    float distanceAfter;
    float remainingAfter;
};

TEST(Step2PointsTest, StepsTowardsTheNextPoint) {
    const StepCase cases[] = {
        {"coinciding points keep the distance", {2, 2, 0}, {2, 2, 0}, 5, 3, 0, false, {}, 3, 3},
        {"coinciding points at exactly the spacing",
         {2, 2, 0},
         {2, 2, 0},
         5,
         5,
         1,
         false,
         {},
         5,
         5},
        {"coinciding points past the spacing drop the start",
         {2, 2, 0},
         {2, 2, 0},
         5,
         6,
         1,
         true,
         {2, 2, 0},
         0,
         0},
        {"a long segment drops a point one spacing in",
         {0, 0, 0},
         {10, 0, 0},
         4,
         0,
         0,
         true,
         {4, 0, 0},
         0,
         0},
        {"leftover length shortens the first step",
         {0, 0, 0},
         {0, 10, 0},
         4,
         1.5f,
         1.5f,
         true,
         {0, 2.5f, 0},
         0,
         0},
        {"a short segment only adds up",
         {1, 1, 0},
         {1, 4, 0},
         4,
         0.5f,
         0.5f,
         false,
         {},
         3.5f,
         3.5f},
        {"reaching the spacing exactly is not past it",
         {0, 0, 0},
         {3, 4, 0},
         5,
         0,
         0,
         false,
         {},
         5,
         5},
        {"length is measured in 3D", {0, 0, 0}, {0, 0, 6}, 5, 0, 0, true, {0, 0, 5}, 0, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = c.distance;
        float remaining = c.remainingDistance;
        Vector3 point{7, 7, 7};
        EXPECT_EQ(DrawPoints::Step2Points(c.start, c.next, c.space, distance, remaining, point),
                  c.dropped);
        ExpectNear(point, c.point, 1e-6f);
        EXPECT_FLOAT_EQ(distance, c.distanceAfter);
        EXPECT_FLOAT_EQ(remaining, c.remainingAfter);
    }
}

TEST(CreateDottedPointTest, NeedsTwoPoints) {
    EXPECT_TRUE(DrawPoints::CreateDottedPoint({}, {0, 0, 0}, 3).empty());
    const std::vector<Vector3> one{{5, 0, 0}};
    EXPECT_TRUE(DrawPoints::CreateDottedPoint(one, {0, 0, 0}, 3).empty());
}

TEST(CreateDottedPointTest, ShorterThanTheSpacingGivesOnlyTheFirstPoint) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    EXPECT_EQ(DrawPoints::CreateDottedPoint(points, {1, 0, 0}, 3),
              (std::vector<Vector3>{{1, 0, 0}}));
}

TEST(CreateDottedPointTest, DropsPointsEvenlyAlongALineSkippingEntryZero) {
    // Entry 0 lies far away; the walk goes from FirstPoint straight to entry 1.
    const std::vector<Vector3> points{{100, 100, 0}, {10, 0, 0}};
    EXPECT_EQ(DrawPoints::CreateDottedPoint(points, {0, 0, 0}, 3),
              (std::vector<Vector3>{{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}));
}

TEST(CreateDottedPointTest, CarriesTheLengthAroundCorners) {
    // 2 units along x, then up: the first point after the corner is 1 unit up, so it is 3
    // units of path from the start; the leftover 3 at the end (not past the spacing) is dropped.
    const std::vector<Vector3> points{{0, 0, 0}, {2, 0, 0}, {2, 10, 0}};
    EXPECT_EQ(DrawPoints::CreateDottedPoint(points, {0, 0, 0}, 3),
              (std::vector<Vector3>{{0, 0, 0}, {2, 1, 0}, {2, 4, 0}, {2, 7, 0}}));
}

TEST(CreateDottedPointTest, SpacingZeroUsesUpTheWalkAndGivesNothing) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}};
    EXPECT_TRUE(DrawPoints::CreateDottedPoint(points, {0, 0, 0}, 0).empty());
}

TEST(CreateDottedPointTest, WalkIsBoundedAtTenThousandSteps) {
    // A line of length L with spacing 1 drops a point at 1, 2, ... while more than one unit is
    // left, then takes one step to finish. 9999.5 needs 9999 drops + 1 = 10000 steps: still
    // done. 10000.5 needs 10001 steps: the walk gives up and returns nothing.
    const std::vector<Vector3> fits{{0, 0, 0}, {9999.5f, 0, 0}};
    const std::vector<Vector3> dotted = DrawPoints::CreateDottedPoint(fits, {0, 0, 0}, 1);
    ASSERT_EQ(dotted.size(), 10000u);
    EXPECT_EQ(dotted[1], (Vector3{1, 0, 0}));
    EXPECT_EQ(dotted.back(), (Vector3{9999, 0, 0}));

    const std::vector<Vector3> tooLong{{0, 0, 0}, {10000.5f, 0, 0}};
    EXPECT_TRUE(DrawPoints::CreateDottedPoint(tooLong, {0, 0, 0}, 1).empty());
}

TEST(CreateDottedPointTest, CurveThenDotsKeepsStampsOneSpacingApart) {
    const std::vector<Vector3> control{{0, 0, 0}, {10, 0, 0}, {40, 30, 0}, {50, 60, 0}};
    const std::vector<Vector3> curve = DrawPoints::CreateCurve(control);
    const std::vector<Vector3> dotted = DrawPoints::CreateDottedPoint(curve, curve[0], 3);
    ASSERT_GT(dotted.size(), 10u);
    for (std::size_t k = 1; k < dotted.size(); ++k) {
        const float dx = dotted[k].x - dotted[k - 1].x;
        const float dy = dotted[k].y - dotted[k - 1].y;
        // Straight-line gaps are at most the path spacing, and close to it on a gentle curve.
        const float gap = std::sqrt(dx * dx + dy * dy);
        EXPECT_LE(gap, 3.0f + 1e-3f);
        EXPECT_GT(gap, 2.9f);
    }
}

}  // namespace
}  // namespace TelvaDrawing
