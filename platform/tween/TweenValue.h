#pragma once

#include <concepts>

#include "platform/core/Math.h"

namespace engine::tween {

// The kinds of value a tween can animate. Positions, anchored positions, scales,
// rotations, fill amounts, alphas, material floats and scroll positions are all one of
// these, read and written through a getter and a setter.
template <class T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, core::Vector2> || std::same_as<T, core::Vector3> ||
    std::same_as<T, core::Vector4> || std::same_as<T, core::Color>;

// a + (b - a) * t without clamping t, so Back curves overshoot.
inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline core::Vector2 LerpValue(core::Vector2 a, core::Vector2 b, float t) {
    return a + (b - a) * t;
}
inline core::Vector3 LerpValue(core::Vector3 a, core::Vector3 b, float t) {
    return a + (b - a) * t;
}
inline core::Vector4 LerpValue(core::Vector4 a, core::Vector4 b, float t) {
    return {LerpValue(a.x, b.x, t), LerpValue(a.y, b.y, t), LerpValue(a.z, b.z, t),
            LerpValue(a.w, b.w, t)};
}
inline core::Color LerpValue(core::Color a, core::Color b, float t) { return a + (b - a) * t; }

}  // namespace engine::tween
