#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

class RectTransform;

// Keeps its object's rectangle at aspectRatio (width / height): the width sets the height
// (WidthControlsHeight), the height sets the width (HeightControlsWidth), or the rectangle is
// centred on its parent and made as large as fits inside it (FitInParent) or as small as covers
// it (EnvelopeParent, a background that fills the screen without distortion).
class AspectRatioFitter : public UIBehaviour {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectRatioFitter() : UIBehaviour(kFitter) {}

    AspectMode aspectMode() const { return m_mode; }
    void SetAspectMode(AspectMode mode);
    float aspectRatio() const { return m_ratio; }
    // A ratio that is not positive and finite is ignored.
    void SetAspectRatio(float ratio);

    // Applies the mode now.
    void RunLayout(bool force) override;

protected:
    void OnEnable() override { RunLayout(true); }

private:
    AspectMode m_mode = AspectMode::None;
    float m_ratio = 1.0f;
};

}  // namespace engine::ui
