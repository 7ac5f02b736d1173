/*
 * Keeps the registered toggles exclusive by working hand in hand with Toggle::Set. A toggle that
 * goes on stores its new value and then calls NotifyToggleOn, which calls Set(false) on the
 * others; each of those asks AnyTogglesOn before accepting. EnsureValidState repairs the set when
 * the group is enabled or starts.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Toggle.h"

namespace engine::ui {

ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle == nullptr) return;
    for (const auto& member : m_toggles) {
        // A repeated call keeps the toggle's first place in the list, which matters because
        // EnsureValidState favors the earliest member.
        if (member.Get() == toggle) return;
    }
    m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Destroyed members are dropped on the way.
    m_toggles.erase(std::remove_if(m_toggles.begin(), m_toggles.end(),
                                   [toggle](const core::Ref<Toggle>& member) {
                                       return !member || member.Get() == toggle;
                                   }),
                    m_toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const bool member =
        std::any_of(m_toggles.begin(), m_toggles.end(),
                    [toggle](const core::Ref<Toggle>& t) { return t.Get() == toggle; });
    if (toggle == nullptr || !member) {
        core::Log::Error("ToggleGroup: a toggle that is not in the group was turned on");
        return;
    }
    // A copy: listeners of the toggles turned off may change the group.
    const std::vector<Toggle*> members = toggles();
    for (Toggle* other : members) {
        if (other == toggle) continue;
        // Accepted even without allowSwitchOff, because toggle already reads as on: when B goes on
        // while A is on, A's Set finds B through AnyTogglesOn and goes off. Members already off
        // return at once.
        other->Set(false, sendCallback);
    }
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> members = toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !members.empty()) {
        members.front()->SetIsOn(true);
    }
    // Collected after the step above, so a member just turned on is counted. With B, C and D on in
    // joining order, the loop starts at 1 and turns off C and D.
    const std::vector<Toggle*> on = ActiveToggles();
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const core::Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& member : m_toggles) {
        if (Toggle* t = member.Get(); t != nullptr && t->isOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& member : m_toggles) {
        if (Toggle* t = member.Get(); t != nullptr && t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool previous = allowSwitchOff;
    // Without this the last member on would refuse: Toggle::Set would find no other toggle on and
    // switch itself back.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, sendCallback);
    allowSwitchOff = previous;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    out.reserve(m_toggles.size());
    for (const auto& member : m_toggles) {
        if (Toggle* t = member.Get()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::OnEnable() { EnsureValidState(); }

// Checks again for toggles that joined after the group was enabled.
void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace engine::ui
