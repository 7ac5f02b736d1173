#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off control: a tap flips isOn (while interactable) and fires onValueChanged with the new
// value; its graphic (a check mark) is shown when on and hidden when off. In a ToggleGroup at most
// one member is on: turning one on turns the others off (they fire their own onValueChanged
// first), and unless the group allows switching off, the one that is on cannot be turned off.
// A toggle belongs to its group's list only while it is active and enabled.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };
    using ToggleEvent = UIEvent<bool>;

    Toggle() = default;
    ~Toggle() override;

    // How the graphic appears and disappears: at once, or over 0.1 s of real time.
    ToggleTransition toggleTransition = ToggleTransition::Fade;

    bool isOn() const { return m_isOn; }
    // Sets the value and fires onValueChanged when it changed (a group may refuse an off).
    void SetIsOn(bool value) { Set(value, true); }
    // As SetIsOn without this toggle's onValueChanged; group members it turns off stay quiet too.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    // Shown when on (its renderer alpha goes to 1, else 0); may be empty.
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    // The group this toggle is in, or null. Joining while on turns the group's other members off.
    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    ToggleEvent onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void JoinGroup(ToggleGroup* group);
    void LeaveGroup();

    core::Ref<Graphic> m_graphic;
    core::Ref<ToggleGroup> m_group;
    // The group whose list holds this toggle now (the group while active and enabled).
    core::Ref<ToggleGroup> m_registeredIn;
    bool m_isOn = false;
};

}  // namespace engine::ui
