#pragma once

#include <vector>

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
    void Reset();
};

}  // namespace colorwood
