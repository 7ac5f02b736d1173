#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace colorwood {

// The little reactions of an animated button, driven by named parameters: the bool "Idle"
// makes it breathe gently (a slow scale wave of 3 %), the triggers "Pressed" and "Selected"
// give it a squash of 0.15 s. It moves the scale of its own object.
class ButtonAnimator : public engine::core::Component {
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    // How often the trigger name was fired since the start.
    int TriggerCount(std::string_view name) const;

    static constexpr float kSquashSeconds = 0.15f;
    static constexpr float kBreathSeconds = 1.6f;

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::map<std::string, bool, std::less<>> m_bools;
    std::map<std::string, int, std::less<>> m_triggers;
    float m_squash = -1.0f;  // seconds into the squash; negative when none runs
    float m_breath = 0.0f;
};

// A button that reacts on touch-down: a spark where the finger is, its sound at once, a squash,
// and its action 0.1 s later. It sits on an object with a raycast-target graphic.
class AnimatedButton : public engine::core::Component, public engine::ui::IPointerDownHandler {
public:
    bool interactable = true;
    bool selectable = true;
    // Breathes while idle (the animator's bool "Idle").
    bool Idle = false;
    // Sounds as a back or close button (Close) instead of Click.
    bool isCloseButton = false;
    bool DisableSound = false;
    // Fired 0.1 s after touch-down.
    engine::ui::UIEvent<> onClick;

    // Seconds between touch-down and onClick.
    static constexpr float kActionDelay = 0.1f;
    // Seconds the click effect lives.
    static constexpr float kEffectSeconds = 2.0f;

    // Presses the button at screenPosition (pixels): nothing while the object is inactive;
    // else the home screen's click effect there, the sound (unless DisableSound), the
    // animation, and onClick after kActionDelay. A press while its onClick is still pending does
    // nothing: one pending action per button.
    void Press(engine::core::Vector2 screenPosition);
    // Press at the last touch position (the centre of the screen before any touch).
    void Press();
    // Fires the animator's triggers: "Pressed" while the coloring book runs, "Selected" when
    // selectable. Nothing without an animator.
    void CallAnimation();
    // Fires onClick.
    void InvokeOnClickAction();

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;

    engine::core::Ref<ButtonAnimator> animator() const { return m_animator; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::core::Ref<ButtonAnimator> m_animator;
    engine::core::Vector2 m_lastPointer{-1.0f, -1.0f};
};

}  // namespace colorwood
