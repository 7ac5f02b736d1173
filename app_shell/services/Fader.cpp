#include "app_shell/services/Fader.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace colorwood {

using engine::core::Routine;

void Fader::Awake() {
    m_canvasGroup = engine::core::Ref<engine::ui::CanvasGroup>(
        gameObject()->GetComponent<engine::ui::CanvasGroup>());
    if (!m_canvasGroup) engine::core::Log::Error("Fader on " + gameObject()->name() + " has no canvas group");
}

void Fader::FadeIn() {
    StopCoroutine(m_fade);
    m_fade = StartCoroutine(Fade(1.0f));
}

void Fader::FadeOut() {
    StopCoroutine(m_fade);
    m_fade = StartCoroutine(Fade(0.0f));
}

Routine Fader::Fade(float target) {
    if (!m_canvasGroup) co_return;
    const float from = m_canvasGroup->alpha();
    float t = 0.0f;
    for (;;) {
        co_await engine::core::WaitForEndOfFrame();
        if (!m_canvasGroup) co_return;
        if (t >= duration) break;
        t += engine::core::Time::deltaTime();
        // A zero duration jumps straight to the target.
        const float k = duration > 0.0f ? std::min(t / duration, 1.0f) : 1.0f;
        m_canvasGroup->SetAlpha(from + (target - from) * k);
    }
    // Every fade ends exactly at its target, a zero-length one included, which would otherwise
    // leave an invisible panel that still blocks touches.
    m_canvasGroup->SetAlpha(target);
    const bool shown = target > 0.5f;
    m_canvasGroup->interactable = shown;
    m_canvasGroup->blocksRaycasts = shown;
}

}  // namespace colorwood
