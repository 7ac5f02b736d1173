/*
 * Answers a touch-down at once with a spark, a sound and a scale animation, and runs the button's
 * action after a short delay. The pointer handler remembers the touch position and hands it to
 * Press, which queues InvokeOnClickAction under a name that also serves to reject a second press.
 * The animator is looked up once in Start; its Update rewrites the object's scale from an idle
 * wave and a squash timer.
 */
#include "app_shell/kit/AnimatedButton.h"

#include <cmath>

#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/ClickEffect.h"
#include "app_shell/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventData.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Vector2;
using engine::core::Vector3;

void ButtonAnimator::SetBool(std::string_view name, bool value) {
    // The maps compare with std::less<>, so the lookup takes the view directly and a string is
    // built only for a new name.
    auto it = m_bools.find(name);
    if (it == m_bools.end()) it = m_bools.emplace(std::string(name), false).first;
    it->second = value;
}

bool ButtonAnimator::GetBool(std::string_view name) const {
    const auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void ButtonAnimator::SetTrigger(std::string_view name) {
    auto it = m_triggers.find(name);
    if (it == m_triggers.end()) it = m_triggers.emplace(std::string(name), 0).first;
    ++it->second;
    // The timer is shared by all triggers, so two fired in the same press give one squash, and a
    // later one starts it over.
    m_squash = 0.0f;
}

int ButtonAnimator::TriggerCount(std::string_view name) const {
    const auto it = m_triggers.find(name);
    return it == m_triggers.end() ? 0 : it->second;
}

void ButtonAnimator::Update() {
    // Unscaled time keeps buttons moving while game time is slowed or stopped.
    const float dt = engine::core::Time::unscaledDeltaTime();
    float scale = 1.0f;
    if (GetBool("Idle")) {
        // Wrapping at a full period keeps the sine continuous and the float small; 0.4 s into the
        // wave the scale peaks at 1.03.
        m_breath = std::fmod(m_breath + dt, kBreathSeconds);
        scale += 0.03f * std::sin(m_breath / kBreathSeconds * 6.2831853f);
    }
    if (m_squash >= 0.0f) {
        m_squash += dt;
        if (m_squash >= kSquashSeconds) {
            m_squash = -1.0f;
        } else {
            // Down to 90 % and back, as a finger pressing a soft button.
            scale *= 1.0f - 0.1f * std::sin(m_squash / kSquashSeconds * 3.1415927f);
        }
    }
    transform()->SetLocalScale({scale, scale, 1.0f});
}

// Without this, a squash cut off by disabling would play its remainder when the object is enabled
// again.
void ButtonAnimator::OnDisable() { m_squash = -1.0f; }

void AnimatedButton::Start() {
    m_animator = Ref<ButtonAnimator>(gameObject()->GetComponent<ButtonAnimator>());
    if (Idle && m_animator) m_animator->SetBool("Idle", true);
}

void AnimatedButton::OnEnable() {
    // Before Start has run there is no animator yet, so Start sets the same flag itself; this
    // covers later enables.
    if (Idle && m_animator) m_animator->SetBool("Idle", true);
}

void AnimatedButton::OnDisable() { transform()->SetLocalScale({1.0f, 1.0f, 1.0f}); }

void AnimatedButton::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (eventData.button != engine::ui::PointerEventData::InputButton::Left || !interactable) return;
    m_lastPointer = eventData.position;
    Press(eventData.position);
}

void AnimatedButton::Press() {
    if (m_lastPointer.x < 0.0f) {
        Press(Vector2{engine::input::Screen::width() * 0.5f, engine::input::Screen::height() * 0.5f});
    } else {
        Press(m_lastPointer);
    }
}

void AnimatedButton::Press(Vector2 screenPosition) {
    if (!gameObject()->activeInHierarchy()) return;
    // One pending action per button: a second tap inside the delay (a child's double tap)
    // would otherwise run the action twice, opening a link or a scene twice.
    if (IsInvoking("InvokeOnClickAction")) return;
    ClickEffect::PlayAt(screenPosition, kEffectSeconds);
    if (!DisableSound) SoundManager::Play(isCloseButton ? Sound::Close : Sound::Click);
    CallAnimation();
    Invoke("InvokeOnClickAction", kActionDelay, [this] { InvokeOnClickAction(); });
}

void AnimatedButton::CallAnimation() {
    if (!m_animator) return;
    if (engine::core::SceneManager::GetActiveScene().name() == SceneNames::Coloring)
        m_animator->SetTrigger("Pressed");
    if (selectable) m_animator->SetTrigger("Selected");
}

void AnimatedButton::InvokeOnClickAction() { onClick.Invoke(); }

}  // namespace colorwood
