/*
 * Stores named bools and triggers and runs the reactions attached to them. Setters only record
 * state; Update later compares it with what was last handled, gathers the reactions due and calls
 * them, bools before triggers. Names come into being on first use by a setter or by attaching a
 * reaction, so the two can happen in either order.
 */
#include "platform/fx/Animator.h"

namespace engine::fx {

void Animator::SetBool(std::string_view name, bool value) {
    // The lookup uses the view directly; a string is built only for a new name.
    auto it = m_bools.find(name);
    if (it == m_bools.end()) it = m_bools.emplace(std::string(name), Bool{}).first;
    it->second.value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = m_bools.find(name);
    return it != m_bools.end() && it->second.value;
}

void Animator::SetTrigger(std::string_view name) {
    auto it = m_triggers.find(name);
    if (it == m_triggers.end()) it = m_triggers.emplace(std::string(name), Trigger{}).first;
    // A flag, not a count: setting a trigger twice before Update runs its reactions once.
    it->second.set = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const auto it = m_triggers.find(name);
    if (it != m_triggers.end()) it->second.set = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const auto it = m_triggers.find(name);
    return it != m_triggers.end() && it->second.set;
}

void Animator::OnBool(std::string_view name, std::function<void(bool)> reaction) {
    auto it = m_bools.find(name);
    if (it == m_bools.end()) it = m_bools.emplace(std::string(name), Bool{}).first;
    it->second.reactions.push_back(std::move(reaction));
}

void Animator::OnTrigger(std::string_view name, std::function<void()> reaction) {
    auto it = m_triggers.find(name);
    if (it == m_triggers.end()) it = m_triggers.emplace(std::string(name), Trigger{}).first;
    it->second.reactions.push_back(std::move(reaction));
}

void Animator::Update() {
    // Reactions may set bools and fire triggers (seen next frame) but add no new names while
    // the maps are walked: the changes are gathered first.
    std::vector<std::pair<std::function<void(bool)>*, bool>> boolCalls;
    for (auto& [name, entry] : m_bools) {
        // Only the value at Update matters: a bool switched to true and back since the last Update
        // causes no call.
        if (entry.value == entry.reacted) continue;
        entry.reacted = entry.value;
        for (auto& reaction : entry.reactions) boolCalls.emplace_back(&reaction, entry.value);
    }
    std::vector<std::function<void()>*> triggerCalls;
    for (auto& [name, entry] : m_triggers) {
        // A trigger without reactions stays set, so IsTriggerSet keeps reporting it until
        // ResetTrigger, or until a reaction is attached and Update consumes it.
        if (!entry.set || entry.reactions.empty()) continue;
        // Cleared before the reactions run, so one that fires the same trigger again sets it for
        // the next Update.
        entry.set = false;
        for (auto& reaction : entry.reactions) triggerCalls.push_back(&reaction);
    }
    // Copies run, so a reaction that adds reactions does not move the ones being called.
    std::vector<std::function<void()>> calls;
    // The value is captured as gathered, so a reaction that changes the bool does not alter what
    // the remaining ones receive.
    for (auto& [reaction, value] : boolCalls) calls.push_back([r = *reaction, v = value] { r(v); });
    for (auto* reaction : triggerCalls) calls.push_back(*reaction);
    for (auto& call : calls) call();
}

}  // namespace engine::fx
