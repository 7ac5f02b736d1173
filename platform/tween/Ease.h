#pragma once

#include <functional>

namespace engine::tween {

// The easing curves a tween can follow. Each maps the elapsed fraction of a tween (0..1)
// to the fraction of the way from the start value to the end value; Back curves overshoot
// outside 0..1 on purpose. OutQuad is the default of every value tween.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Reaches the end value several times, falling back towards the start value between
    // the flashes, and rests on the end value at the finish (see EaseValue for its
    // parameters).
    Flash,
};

// A free-form easing curve authored in a scene: elapsed fraction 0..1 in, progress out.
using EaseFunction = std::function<float(float)>;

// How far the Back curves overshoot (about 10 %).
inline constexpr float kDefaultOvershoot = 1.70158f;

// The value of an easing curve at elapsed fraction t (clamped to 0..1). Every built-in
// curve returns exactly 0 at t = 0 and exactly 1 at t = 1, so a tween lands precisely on
// its end value.
// overshoot: for the Back curves the overshoot amount (kDefaultOvershoot ~ 10 %); for
// Flash the number of flashes, rounded to a whole number of at least 1.
// period: for Flash only, in -1..1: 0 makes every fall-back go all the way to the start
// value, a positive period makes the fall-backs shallower towards the end (the flashing
// settles), a negative one makes them shallower at the beginning (the flashing grows).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine::tween
