/*
 * Checks the fireworks' plain calculations without a scene: turning hue, saturation and brightness
 * into a color, and smoothing a drawn line into a Bezier curve. ControlPoints sets the handles
 * between the given points and DrawingPoints yields the positions to draw. Both curve functions
 * must stay finite even for equal neighbours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "minigames/fireworks/BezierPath.h"
#include "minigames/fireworks/ColorHsv.h"

namespace colorwood {
namespace {

using engine::core::Color;
using engine::core::Vector3;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(ColorHsv, TheHueCircleAtFullSaturationAndBrightness) {
    struct Case {
        float hue;
        Color rgb;
    };
    // Hue is in degrees and wraps: 360 equals 0, and -60 equals 300. Between corners one channel
    // moves linearly, so 30, halfway from red to yellow, has green at 0.5.
    const Case cases[] = {{0, {1, 0, 0, 1}},   {60, {1, 1, 0, 1}},  {120, {0, 1, 0, 1}},
                          {180, {0, 1, 1, 1}}, {240, {0, 0, 1, 1}}, {300, {1, 0, 1, 1}},
                          {360, {1, 0, 0, 1}}, {-60, {1, 0, 1, 1}}, {30, {1, 0.5f, 0, 1}}};
    for (const Case& c : cases) {
        const Color got = ColorHsv(c.hue, 1, 1);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f) << c.hue;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f) << c.hue;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f) << c.hue;
        EXPECT_EQ(got.a, 1.0f);
    }
    // Without saturation the hue has no say, and the brightness fills the three channels.
    EXPECT_EQ(ColorHsv(200, 0, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(std::isfinite(ColorHsv(std::nanf(""), 1, 1).r));
}

TEST(BezierPath, ControlPointsFollowTheNeighbours) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
    // Two controls lie between neighbouring points, so n points give 3 * (n - 1) + 1 entries: 7
    // for 3, with the points themselves at 0, 3 and 6.
    const auto c = BezierPath::ControlPoints(points, 0.5f);
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0], points[0]);
    EXPECT_EQ(c[1], (Vector3{0.5f, 0, 0}));
    EXPECT_EQ(c[3], points[1]);
    EXPECT_EQ(c[6], points[2]);
    // The end handle steps back from the last point by half the final segment: (2,1) - 0.5 * (1,1)
    // = (1.5,0.5).
    EXPECT_EQ(c[5], (Vector3{1.5f, 0.5f, 0}));
    // The inner tangent runs along p2 - p0 = (2, 1), so both inner controls lie on that line.
    const Vector3 in = c[3] - c[2];
    const Vector3 out = c[4] - c[3];
    // The cross product with (2,1) is zero when the two are parallel.
    EXPECT_NEAR(in.x * 1 - in.y * 2, 0.0f, 1e-5f);
    EXPECT_NEAR(out.x * 1 - out.y * 2, 0.0f, 1e-5f);
}

// A line starts with two equal points: the tangent between them must not be NaN.
TEST(BezierPath, EqualPointsGiveNoNaN) {
    for (const auto& points : {std::vector<Vector3>{{1, 1, 0}, {1, 1, 0}},
                               std::vector<Vector3>{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}},
                               std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}}) {
        for (const Vector3& v : BezierPath::ControlPoints(points, 0.3f)) EXPECT_TRUE(Finite(v));
        for (const Vector3& v : BezierPath::DrawingPoints(points, 0.3f)) EXPECT_TRUE(Finite(v));
    }
    EXPECT_TRUE(BezierPath::DrawingPoints({{1, 1, 0}}, 0.3f).empty());
}

TEST(BezierPath, DrawingPointsRunInOrderFromFirstToLastWithoutRepeats) {
    const std::vector<Vector3> points{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const auto drawn = BezierPath::DrawingPoints(points, 0.3f);
    ASSERT_GE(drawn.size(), 4u);
    EXPECT_EQ(drawn.front(), points.front());
    EXPECT_EQ(drawn.back(), points.back());
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NE(drawn[i], drawn[i - 1]) << "segment joins appear once";
        // The sides are 2 long, so joining the given points directly would fail this limit.
        EXPECT_LT((drawn[i] - drawn[i - 1]).Magnitude(), 1.2f) << "bends are subdivided";
    }
    // A straight line is only split at its middle.
    EXPECT_EQ(BezierPath::DrawingPoints({{0, 0, 0}, {4, 0, 0}}, 0.3f).size(), 3u);
}

}  // namespace
}  // namespace colorwood
