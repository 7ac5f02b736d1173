#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float InOutBack(float t, float s) {
    // The usual scaling keeps the overshoot of each half about as large as a single Back.
    const float k = s * 1.525f;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((k + 1.0f) * u - k));
    }
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
}

// The flash curve is made of 2n - 1 straight strokes of equal time: up to the end value,
// back down, up again, ..., ending up. Between flash j and j + 1 it falls back by depth(j).
float Flash(float t, float flashes, float period) {
    const int n = static_cast<int>(std::lround(std::clamp(flashes, 1.0f, 1000.0f)));
    const float p = std::clamp(period, -1.0f, 1.0f);
    auto depth = [n, p](int j) {
        if (p > 0.0f) return 1.0f - p * static_cast<float>(j) / static_cast<float>(n);
        if (p < 0.0f) return 1.0f + p * static_cast<float>(n - j) / static_cast<float>(n);
        return 1.0f;
    };
    const int strokes = 2 * n - 1;
    const float s = t * static_cast<float>(strokes);
    const int k = std::min(static_cast<int>(s), strokes - 1);
    const float u = s - static_cast<float>(k);
    if (k % 2 == 1) return 1.0f - depth((k + 1) / 2) * u;
    const float low = k == 0 ? 0.0f : 1.0f - depth(k / 2);
    return low + (1.0f - low) * u;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    // The ends are pinned so that rounding inside a curve can never leave a tween a hair
    // away from its end value (this also maps NaN to the start).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.0f * t * t;
            return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InBack:
            return InBack(t, overshoot);
        case Ease::OutBack:
            return OutBack(t, overshoot);
        case Ease::InOutBack:
            return InOutBack(t, overshoot);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
        case Ease::Flash:
            return Flash(t, overshoot, period);
    }
    return t;
}

}  // namespace engine::tween
