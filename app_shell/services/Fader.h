#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class CanvasGroup;
}

namespace colorwood {

// Fades the canvas group on its object in or out over `duration` seconds (scaled time),
// linearly from wherever its alpha stands. Only when the fade ends does the group start or stop
// taking touches: a panel fading in cannot be tapped half-visible, one fading out stays solid
// until it is gone. A new fade replaces the one running.
class Fader : public engine::core::Component {
public:
    float duration = 0.5f;  // seconds

    // Towards alpha 1; interactable and blocking touches at the end.
    void FadeIn();
    // Towards alpha 0; not interactable and letting touches through at the end.
    void FadeOut();

protected:
    void Awake() override;

private:
    engine::core::Routine Fade(float target);

    engine::core::Ref<engine::ui::CanvasGroup> m_canvasGroup;
    engine::core::RoutineHandle m_fade;
};

}  // namespace colorwood
