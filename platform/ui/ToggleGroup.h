#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

class Toggle;

// Makes a set of toggles mutually exclusive (a color palette, tool tabs, album tabs): at most one
// member is on at a time. Without allowSwitchOff one member must stay on: when the group starts
// or is enabled with none on, the first member is turned on. Members are the toggles that named
// this group and are active and enabled; a destroyed member leaves the list by itself.
class ToggleGroup : public UIBehaviour {
public:
    ToggleGroup() = default;
    ~ToggleGroup() override;

    // May the member that is on be turned off, leaving none on? Changing it changes no toggle.
    bool allowSwitchOff = false;

    // Precondition-free: null and repeated calls are ignored. Toggles call these themselves.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

    // toggle (a member) has been turned on: every other member is turned off, firing their
    // onValueChanged when sendCallback. A toggle that is not a member logs an error.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    // Turns the first member on when none is and switching off is not allowed, and leaves only
    // the first member on when several are.
    void EnsureValidState();

    bool AnyTogglesOn() const;
    // The members that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    // The first member that is on, or null.
    Toggle* GetFirstActiveToggle() const;
    // Turns every member off, whatever allowSwitchOff says, firing onValueChanged when
    // sendCallback.
    void SetAllTogglesOff(bool sendCallback = true);

    // The live members, in the order they joined.
    std::vector<Toggle*> toggles() const;

protected:
    void OnEnable() override;
    void Start() override;

private:
    // Live members; destroyed ones read as empty and are skipped or dropped.
    std::vector<core::Ref<Toggle>> m_toggles;
};

}  // namespace engine::ui
