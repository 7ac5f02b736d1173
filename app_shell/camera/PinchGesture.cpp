/*
 * Step decides from the resting-touch data whether two fingers pinch, and Update turns their
 * distance into a change per frame. The flag twoTouchesOrMoreDetected links the frames: while it
 * is false, the next measurement becomes the base. RestingTouches has to be updated for the frame
 * before Step reads it.
 */
#include "app_shell/camera/PinchGesture.h"

#include <cmath>

namespace colorwood {

void PinchGesture::Reset() {
    twoTouchesOrMoreDetected = false;
    currentDistance = initialDistance = 0.0f;
}

float PinchGesture::Update(const std::vector<engine::input::Touch>& active) {
    if (active.size() < 2) {
        twoTouchesOrMoreDetected = false;
        return 0.0f;
    }
    const float d = engine::core::Vector2::Distance(active[0].position, active[1].position);
    currentDistance = std::isfinite(d) ? d : 0.0f;
    if (!twoTouchesOrMoreDetected) {
        twoTouchesOrMoreDetected = true;
        initialDistance = currentDistance;
        return 0.0f;
    }
    // From a base of 200 to a distance of 180 the offset is 20, and the next frame measures from
    // 180.
    const float offset = initialDistance - currentDistance;
    initialDistance = currentDistance;
    return offset;
}

PinchGesture::Frame PinchGesture::Step(const RestingTouches& rest) {
    const auto& active = rest.active();
    Frame frame;
    frame.twoDown = active.size() >= 2;
    // Testing twoDown first keeps the indices 0 and 1 valid.
    frame.pinching =
        frame.twoDown && rest.HasMoved(active[0].fingerId) && rest.HasMoved(active[1].fingerId);
    if (!frame.pinching) {
        twoTouchesOrMoreDetected = false;
        return frame;
    }
    const float offset = Update(active);
    frame.offset = std::isfinite(offset) ? offset : 0.0f;
    return frame;
}

}  // namespace colorwood
