/*
 * Brings the inputs into range, finds which sixth of the color circle the hue lies in, and mixes a
 * strong, a middle and an empty channel before lifting all three equally.
 */
#include "minigames/fireworks/ColorHsv.h"

#include <cmath>

namespace colorwood {

engine::core::Color ColorHsv(float h, float s, float v) {
    if (std::isnan(h)) h = 0.0f;
    h = std::fmod(h, 360.0f);
    // fmod keeps the sign, so -30 arrives here as -30 and becomes 330.
    if (h < 0.0f) h += 360.0f;
    s = std::isnan(s) ? 0.0f : engine::core::Mathf::Clamp01(s);
    v = std::isnan(v) ? 0.0f : engine::core::Mathf::Clamp01(v);
    const float c = v * s;
    // Hue 90 at full saturation and brightness gives sector 1.5 and x 0.5: (0.5, 1, 0).
    const float sector = h / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector) % 6) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        default:
            r = c;
            b = x;
            break;
    }
    const float m = v - c;
    return {r + m, g + m, b + m, 1.0f};
}

}  // namespace colorwood
