#pragma once

#include <vector>

#include "app_shell/camera/RestingTouches.h"
#include "platform/input/Input.h"

namespace colorwood {

// Two fingers pinching: the change of their distance from frame to frame. The distance is
// measured between the first two touches that are not resting (RestingTouches), so a resting
// palm never pinches. On the first frame of a pinch the distance is only taken as the base, and
// each later frame re-bases on the distance it measured, so a pinch never jumps: the view
// changes only with what the fingers did while both were on the screen.
class PinchGesture {
public:
    // Screen distance between the two fingers now, and the base the next change is measured from.
    float currentDistance = 0.0f;
    float initialDistance = 0.0f;
    // Two or more active fingers this frame.
    bool twoTouchesOrMoreDetected = false;

    // active: the frame's touches that are not resting. Returns initialDistance − currentDistance
    // before the re-base: positive when the fingers close (zoom out), negative when they spread
    // (zoom in), 0 on a pinch's first frame and without a pinch.
    float Update(const std::vector<engine::input::Touch>& active);

    // One frame of a zoom's fingers, read from the touches rest has not set aside as resting.
    struct Frame {
        bool twoDown = false;   // two or more active fingers: they hold the drag
        bool pinching = false;  // both of the first two have moved: they pinch
        float offset = 0.0f;    // what Update measured while pinching (finite), else 0
    };
    // Two active fingers pinch only once both have moved; until then (and with fewer than two)
    // the pinch starts afresh, so its first frame is again only the base.
    Frame Step(const RestingTouches& rest);
    void Reset();
};

}  // namespace colorwood
