/*
 * Computes the color strip from the button count alone, keeping the last two places for black and
 * white.
 */
#include "glow/GlowPalette.h"

#include "glow/GlowHSBColor.h"

namespace colorwood::glow {

int GlowPalette::HueStep(int count) { return count > 0 ? 360 / count : 0; }

std::vector<engine::core::Color> GlowPalette::Colors(int count) {
    std::vector<engine::core::Color> colors;
    if (count <= 0) return colors;
    const int step = HueStep(count);
    for (int a = 0; a < count; ++a) {
        // White is tested before black, so a count of 1 gets white. With 12, hues run 0 to 270.
        if (a == count - 1) {
            colors.push_back({1, 1, 1, 1});
        } else if (a == count - 2) {
            colors.push_back({0, 0, 0, 1});
        } else {
            colors.push_back(GlowHSBColor(static_cast<float>(step * a), 0.8f, 1.0f).ToColor());
        }
    }
    return colors;
}

}  // namespace colorwood::glow
