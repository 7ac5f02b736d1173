/*
 * Drives PinchGesture frame by frame with made-up touches and checks the zoom offset it returns,
 * which is the previous finger distance minus the new one. The first two tests call Update
 * directly; the last goes through RestingTouches and Step, where a pinch also has to wait until
 * both fingers have travelled far enough.
 */
#include "app_shell/camera/PinchGesture.h"

#include <gtest/gtest.h>

namespace colorwood {
namespace {

using engine::input::Touch;

// Two fingers placed evenly about x = 100 on one horizontal line, so the distance between them is
// exactly the argument: Two(400) puts them at -100 and 300.
std::vector<Touch> Two(float distance) {
    return {Touch{0, {100 - distance / 2, 300}, {}, engine::input::TouchPhase::Moved},
            Touch{1, {100 + distance / 2, 300}, {}, engine::input::TouchPhase::Moved}};
}

TEST(PinchGesture, TheFirstFrameOnlyTakesTheBaseThenEachFrameReBases) {
    PinchGesture pinch;
    EXPECT_FLOAT_EQ(pinch.Update(Two(400)), 0.0f) << "a pinch starting wide must not jump";
    EXPECT_TRUE(pinch.twoTouchesOrMoreDetected);
    EXPECT_FLOAT_EQ(pinch.Update(Two(410)), -10.0f) << "spreading: negative, zoom in";
    EXPECT_FLOAT_EQ(pinch.Update(Two(430)), -20.0f);
    EXPECT_FLOAT_EQ(pinch.Update(Two(430)), 0.0f);
    EXPECT_FLOAT_EQ(pinch.Update(Two(400)), 30.0f) << "closing: positive, zoom out";
    EXPECT_FLOAT_EQ(pinch.initialDistance, 400.0f);
}

TEST(PinchGesture, LiftingAFingerEndsThePinchAndTheNextOneReBases) {
    PinchGesture pinch;
    pinch.Update(Two(100));
    pinch.Update(Two(120));
    EXPECT_FLOAT_EQ(pinch.Update({Two(120)[0]}), 0.0f);
    EXPECT_FALSE(pinch.twoTouchesOrMoreDetected);
    // Measured from the earlier 120 this would be a jump of -180; the lifted finger has cleared
    // the base, so the frame only sets a new one.
    EXPECT_FLOAT_EQ(pinch.Update(Two(300)), 0.0f) << "fingers put down far apart do not zoom";
    EXPECT_FLOAT_EQ(pinch.Update(Two(290)), 10.0f);
}

TEST(PinchGesture, TwoFingersHoldTheDragAndPinchOnlyOnceBothHaveMoved) {
    using engine::input::TouchPhase;
    RestingTouches rest(20.0f);
    PinchGesture pinch;
    // Each frame updates the resting state first, since Step reads the touches from it.
    auto frame = [&](float x0, float x1, TouchPhase phase) {
        rest.Update({Touch{0, {x0, 300}, {}, phase}, Touch{1, {x1, 300}, {}, phase}});
        return pinch.Step(rest);
    };
    PinchGesture::Frame f = frame(100, 300, TouchPhase::Began);
    EXPECT_TRUE(f.twoDown);
    EXPECT_FALSE(f.pinching) << "neither finger has moved";
    f = frame(90, 310, TouchPhase::Moved);
    EXPECT_TRUE(f.twoDown);
    EXPECT_FALSE(f.pinching) << "both have moved less than the travel";
    EXPECT_FLOAT_EQ(f.offset, 0.0f);
    // Each finger is now 20 from where it began, and reaching the travel is enough. The distance
    // of 240 becomes the base, so the next frame's 260 gives -20.
    f = frame(80, 320, TouchPhase::Moved);
    EXPECT_TRUE(f.pinching);
    EXPECT_FLOAT_EQ(f.offset, 0.0f) << "the pinch's first frame is only its base";
    f = frame(70, 330, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(f.offset, -20.0f) << "spreading zooms in";
    rest.Update({Touch{0, {70, 300}, {}, TouchPhase::Moved}});
    f = pinch.Step(rest);
    EXPECT_FALSE(f.twoDown);
    EXPECT_FALSE(f.pinching);
    EXPECT_FLOAT_EQ(f.offset, 0.0f);
    EXPECT_FALSE(pinch.twoTouchesOrMoreDetected) << "the next pinch starts afresh";
}

}  // namespace
}  // namespace colorwood
