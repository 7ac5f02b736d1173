#pragma once

#include "platform/core/Math.h"

namespace colorwood::glow {

// A hue-saturation-brightness color, used to compute the glow color strip's hues.
struct GlowHSBColor {
    float h = 0.0f;  // hue in degrees, 0..360
    float s = 0.0f;  // saturation 0..1
    float b = 0.0f;  // brightness 0..1
    float a = 1.0f;

    GlowHSBColor() = default;
    GlowHSBColor(float hue, float saturation, float brightness, float alpha = 1.0f)
        : h(hue), s(saturation), b(brightness), a(alpha) {}

    // The RGBA color, channels clamped to 0..1. A hue over 360 gives black; a NaN hue counts
    // as 0 and a NaN saturation or brightness as 0, so the result is always a defined color.
    engine::core::Color ToColor() const;
};

}  // namespace colorwood::glow
