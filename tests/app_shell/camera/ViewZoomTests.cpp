/*
 * Checks ViewZoom: Setup gives the range and the starting size, Change shifts the target,
 * ClampTarget brings it back into range and Ease returns a size part of the way to it. Smaller
 * sizes are closer in. Unusable numbers must not reach the camera.
 */
#include "app_shell/camera/ViewZoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace colorwood {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ViewZoom, TheTargetStaysInTheRange) {
    ViewZoom zoom;
    zoom.Setup(150, 960, 960);
    ASSERT_TRUE(zoom.enabled());
    zoom.Change(-2000);
    zoom.ClampTarget();
    EXPECT_FLOAT_EQ(zoom.target, 150);
    zoom.Change(5000);
    zoom.ClampTarget();
    EXPECT_FLOAT_EQ(zoom.target, 960) << "never past the unzoomed size";
    // Adding NaN would spoil the target for good, since no later change could bring it back to a
    // number.
    zoom.Change(kNaN);
    zoom.ClampTarget();
    EXPECT_FLOAT_EQ(zoom.target, 960);
    zoom.Change(-300);
    zoom.Reset();
    EXPECT_FLOAT_EQ(zoom.target, 960);
}

TEST(ViewZoom, AnEmptyOrInvertedRangeDisablesTheZoom) {
    // In order: an empty range, an inverted one, a zero minimum, a NaN minimum, an infinite
    // maximum and a zero current size.
    struct Case {
        float min, max, current;
    } cases[] = {{150, 150, 150}, {150, 100, 100}, {0, 5, 5}, {kNaN, 5, 5}, {2, INFINITY, 5}, {2, 5, 0}};
    for (const Case& c : cases) {
        ViewZoom zoom;
        zoom.Setup(c.min, c.max, c.current);
        EXPECT_FALSE(zoom.enabled()) << c.min << ".." << c.max;
        zoom.Change(-1);
        zoom.ClampTarget();
        EXPECT_FLOAT_EQ(zoom.target, zoom.initial);
        EXPECT_TRUE(std::isfinite(zoom.Ease(c.current, 5, 1.0f / 60)));
    }
}

TEST(ViewZoom, EasingBlendsWithAWeightClampedToOne) {
    ViewZoom zoom;
    zoom.Setup(150, 960, 960);
    zoom.target = 460;
    // The weight is speed times dt, 5 x 0.1 = 0.5, so 960 moves half of the 500 towards 460. A dt
    // of 3 would give 15 and is cut to 1; a negative or NaN dt moves nothing.
    EXPECT_FLOAT_EQ(zoom.Ease(960, 5, 0.1f), 710) << "half way at weight 0.5";
    EXPECT_FLOAT_EQ(zoom.Ease(960, 5, 3.0f), 460) << "a slow frame lands on the target, not past it";
    EXPECT_FLOAT_EQ(zoom.Ease(960, 5, -1.0f), 960);
    EXPECT_FLOAT_EQ(zoom.Ease(960, 5, kNaN), 960);
    // With no usable current size there is nothing to blend from, so the result is the target.
    EXPECT_FLOAT_EQ(zoom.Ease(kNaN, 5, 0.1f), 460);
}

}  // namespace
}  // namespace colorwood
