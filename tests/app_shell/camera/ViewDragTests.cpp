/*
 * Checks the camera drag in two parts. Begin, Move and Release follow the finger and set a target,
 * and Settle moves the camera a weighted step towards that target within the limits passed in, so
 * a test has to call it repeatedly to arrive. The remaining tests check the static functions that
 * work out those limits from the zoom.
 */
#include "app_shell/camera/ViewDrag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace colorwood {
namespace {

using engine::core::Vector2;

constexpr float kDt = 1.0f / 60.0f;

// Passes each result back in as the next camera position, as successive frames would. Settling is
// gradual, so the tests that compare with a tolerance allow 300 frames, five seconds at kDt.
Vector2 SettleFor(ViewDrag& drag, Vector2 camera, ViewRange x, ViewRange y, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) camera = drag.Settle(camera, x, y, dt);
    return camera;
}

TEST(ViewDrag, TheCameraMovesAgainstTheFingerSoThePictureFollowsIt) {
    ViewDrag drag;
    // The finger goes from (10, 10) to (40, -20), a move of (30, -30), and the camera ends at the
    // opposite, (-30, 30).
    drag.Begin({10, 10}, {0, 0});
    drag.Move({40, -20});
    const Vector2 camera = SettleFor(drag, {0, 0}, {-100, 100}, {-100, 100}, 300);
    EXPECT_NEAR(camera.x, -30, 1e-3);
    EXPECT_NEAR(camera.y, 30, 1e-3);
    EXPECT_TRUE(drag.isCameraDraging);
    drag.Release();
    EXPECT_FLOAT_EQ(drag.speed, drag.maxSpeed * 0.5f);
    EXPECT_FALSE(drag.touchBegan);
    EXPECT_FALSE(drag.isCameraDraging);
}

TEST(ViewDrag, ASlowFrameNeverThrowsTheViewPastItsTarget) {
    ViewDrag drag;
    drag.Begin({0, 0}, {0, 0});
    drag.Move({-20, 0});
    const Vector2 camera = drag.Settle({0, 0}, {-100, 100}, {-100, 100}, 2.5f);
    EXPECT_FLOAT_EQ(camera.x, 20) << "weight speed x dt is clamped to 1";
}

TEST(ViewDrag, DraggingBackFromALimitMovesAtOnce) {
    ViewDrag drag;
    drag.Begin({0, 0}, {0, 0});
    drag.Move({-500, 0});  // far past the right limit of 50
    Vector2 camera = SettleFor(drag, {0, 0}, {-50, 50}, {-50, 50}, 120);
    ASSERT_FLOAT_EQ(camera.x, 50);
    // The finger has moved 10 back from a target held at 50, so the camera must settle at 40, not
    // stay at the limit until 450 units are undone.
    drag.Move({-490, 0});  // ten back
    camera = drag.Settle(camera, {-50, 50}, {-50, 50}, kDt);
    EXPECT_LT(camera.x, 50) << "the overshoot of 450 is not unwound first";
    camera = SettleFor(drag, camera, {-50, 50}, {-50, 50}, 300);
    EXPECT_NEAR(camera.x, 40, 1e-3);
}

TEST(ViewDrag, UnzoomedTheLimitsHoldTheCameraAtTheCentre) {
    ViewRange x, y;
    ViewDrag::MarginLimits(960, 960, 150, 0.5625f, 440, 200, x, y);
    EXPECT_EQ(x.min, 0);
    EXPECT_EQ(x.max, 0);
    EXPECT_EQ(y.min, 0);
    EXPECT_EQ(y.max, 0);
    ViewDrag drag;
    drag.Begin({0, 0}, {0, 0});
    drag.Move({300, 300});
    EXPECT_EQ(SettleFor(drag, {0, 0}, x, y, 60).x, 0);
    // A current size of 1200 is above the unzoomed 960; the difference of -240 must not turn into
    // an inverted range.
    ViewDrag::MarginLimits(960, 1200, 150, 0.5625f, 440, 200, x, y);
    EXPECT_EQ(x.max, 0) << "zoomed out is not possible, and gives no room";
}

TEST(ViewDrag, ZoomedInFullyTheViewMovesByTheZoomTimesTheAspect) {
    ViewRange x, y;
    ViewDrag::MarginLimits(960, 150, 150, 0.5625f, 440, 200, x, y);
    // The zoom is 960 - 150 = 810, and the aspect of 0.5625 makes that 455.625 to either side.
    EXPECT_FLOAT_EQ(x.min, -810 * 0.5625f);
    EXPECT_FLOAT_EQ(x.max, 810 * 0.5625f);
    // The vertical range is stretched by the margins: down to the drawing area's bottom edge,
    // up to its top edge.
    EXPECT_FLOAT_EQ(y.min, -(960 - 440));
    EXPECT_FLOAT_EQ(y.max, 960 - 200);
}

TEST(ViewDrag, AnEmptyZoomRangeGivesNoRoomAndNoNaN) {
    // The smallest size equals the unzoomed 960 or lies above it, leaving a zoom range of 0 or -40
    // to work with.
    for (float smallest : {960.0f, 1000.0f}) {
        ViewRange x, y;
        ViewDrag::MarginLimits(960, 900, smallest, 0.5625f, 440, 200, x, y);
        EXPECT_EQ(x.min, 0);
        EXPECT_EQ(x.max, 0);
        EXPECT_EQ(y.min, 0);
        EXPECT_EQ(y.max, 0);
    }
}

TEST(ViewDrag, GlowLimitsAllowMovingByTheZoomInOrOut) {
    ViewRange x, y;
    // The room is the distance between the two sizes whichever is larger: 6.5 is 1.5 from 5, and
    // the aspect of 0.5 gives 0.75 across. The second call uses 3, which is 2 away.
    ViewDrag::SymmetricLimits(5, 6.5f, 0.5f, x, y);
    EXPECT_FLOAT_EQ(x.min, -0.75f);
    EXPECT_FLOAT_EQ(x.max, 0.75f);
    EXPECT_FLOAT_EQ(y.min, -1.5f);
    EXPECT_FLOAT_EQ(y.max, 1.5f);
    ViewDrag::SymmetricLimits(5, 3, 0.5f, x, y);
    EXPECT_FLOAT_EQ(y.max, 2.0f);
}

}  // namespace
}  // namespace colorwood
