#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::ui {

namespace {

// Seconds the check mark takes to appear or disappear with the Fade transition.
constexpr float kFadeSeconds = 0.1f;

}  // namespace

Toggle::~Toggle() { LeaveGroup(); }

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic = graphic;
    PlayEffect(true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    m_group = group;
    if (gameObject() == nullptr || !isActiveAndEnabled()) return;
    JoinGroup(group);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup(m_group.Get());
    PlayEffect(true);
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::Set(bool value, bool sendCallback) {
    if (m_isOn == value) return;
    m_isOn = value;
    ToggleGroup* group = m_registeredIn.Get();
    if (group != nullptr && group->isActiveAndEnabled() && IsActive()) {
        if (m_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            m_isOn = true;
            group->NotifyToggleOn(this, sendCallback);
        }
    }
    // The group refused to let the last member go off: nothing changed, so nothing is reported.
    if (m_isOn != value) return;
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(m_isOn);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* mark = m_graphic.Get();
    if (mark == nullptr) return;
    mark->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

void Toggle::JoinGroup(ToggleGroup* group) {
    if (m_registeredIn.Get() != group) {
        LeaveGroup();
        if (group == nullptr) return;
        group->RegisterToggle(this);
        m_registeredIn = group;
    }
    // A disabled group enforces nothing, as for a tap; it sorts its members out when enabled.
    if (group != nullptr && m_isOn && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::LeaveGroup() {
    if (ToggleGroup* group = m_registeredIn.Get()) group->UnregisterToggle(this);
    m_registeredIn.Reset();
}

}  // namespace engine::ui
