#include "app_shell/camera/PinchGesture.h"

#include <gtest/gtest.h>

namespace colorwood {
namespace {

using engine::input::Touch;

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
    EXPECT_FLOAT_EQ(pinch.Update(Two(300)), 0.0f) << "fingers put down far apart do not zoom";
    EXPECT_FLOAT_EQ(pinch.Update(Two(290)), 10.0f);
}

}  // namespace
}  // namespace colorwood
