#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(core::Vector2 screenSize) const {
    // A screen or reference without size (a minimised window) scales by 1.
    float factor = uiScaleMode == ScaleMode::ConstantPixelSize ? scaleFactor : 1.0f;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f &&
        referenceResolution.y > 0.0f && screenSize.x > 0.0f && screenSize.y > 0.0f) {
        const float byWidth = screenSize.x / referenceResolution.x;
        const float byHeight = screenSize.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Blending the logarithms keeps a 2x wider screen and a 2x taller one symmetric.
                const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                factor = std::pow(2.0f, (1.0f - match) * std::log2(byWidth) +
                                            match * std::log2(byHeight));
                break;
            }
            case ScreenMatchMode::Expand: factor = std::min(byWidth, byHeight); break;
            case ScreenMatchMode::Shrink: factor = std::max(byWidth, byHeight); break;
        }
    }
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

}  // namespace engine::ui
