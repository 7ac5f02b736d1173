#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

// Sets the scale factor of the root canvas on the same object. With ScaleWithScreenSize the
// canvas keeps the referenceResolution's proportions: the factor is the screen's width or height
// over the reference's, or (MatchWidthOrHeight) a blend of the two on a logarithmic scale,
// matchWidthOrHeight 0 following the width and 1 the height (the app matches by height).
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    core::Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0..1
    float referencePixelsPerUnit = 100.0f;

    // The canvas scale factor for a screen (or camera view) of this many pixels; always > 0.
    float ComputeScaleFactor(core::Vector2 screenSize) const;
};

}  // namespace engine::ui
