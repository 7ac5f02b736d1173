/*
 * Turns hue, saturation and brightness into RGB by 60-degree sectors of the hue circle, with NaN
 * parts taken as 0.
 */
#include "glow/GlowHSBColor.h"

#include <algorithm>
#include <cmath>

namespace colorwood::glow {

engine::core::Color GlowHSBColor::ToColor() const {
    auto defined = [](float v) { return std::isnan(v) ? 0.0f : v; };
    const float hue = defined(h);
    const float saturation = defined(s);
    const float brightness = defined(b);
    float r = 0.0f, g = 0.0f, bl = 0.0f;
    // Gray ignores the hue, so even one over 360 keeps its brightness here.
    if (saturation == 0.0f) {
        r = g = bl = brightness;
    } else {
        const float max = brightness;
        const float dif = brightness * saturation;
        const float min = max - dif;
        // In each sector one channel is max, one min and the third slides between: full saturation
        // and brightness at hue 90 give r 0.5, g 1, bl 0.
        if (hue < 60.0f) {
            r = max, g = min + hue * dif / 60.0f, bl = min;
        } else if (hue < 120.0f) {
            r = min - (hue - 120.0f) * dif / 60.0f, g = max, bl = min;
        } else if (hue < 180.0f) {
            r = min, g = max, bl = min + (hue - 120.0f) * dif / 60.0f;
        } else if (hue < 240.0f) {
            r = min, g = min - (hue - 240.0f) * dif / 60.0f, bl = max;
        } else if (hue < 300.0f) {
            r = min + (hue - 240.0f) * dif / 60.0f, g = min, bl = max;
        } else if (hue <= 360.0f) {
            r = max, g = min, bl = min - (hue - 360.0f) * dif / 60.0f;
        }
    }
    // Alpha is not clamped, just cleared of NaN.
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(bl, 0.0f, 1.0f),
            defined(a)};
}

}  // namespace colorwood::glow
