#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine::fx {

// The little state machine behind a look: game code sets named booleans ("Jump1", "Hurt",
// "Destroy") and fires named triggers ("Reset", "Fade"); the scene authors the reactions that
// change the look. Reactions run in the animator's Update, the frame after the change, while it
// is enabled and its object active:
// - a bool's reactions run once each time its value differs from the value last reacted to;
// - a fired trigger is consumed by its reactions, which run once; a trigger nobody reacts to
//   stays set until ResetTrigger, as it would wait for a look that uses it.
class Animator : public core::Component {
public:
    void SetBool(std::string_view name, bool value);
    // False for a bool never set.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Authored reactions, in the order added.
    void OnBool(std::string_view name, std::function<void(bool)> reaction);
    void OnTrigger(std::string_view name, std::function<void()> reaction);

protected:
    void Update() override;

private:
    struct Bool {
        bool value = false;
        bool reacted = false;  // the value reactions last saw
        std::vector<std::function<void(bool)>> reactions;
    };
    struct Trigger {
        bool set = false;
        std::vector<std::function<void()>> reactions;
    };
    std::map<std::string, Bool, std::less<>> m_bools;
    std::map<std::string, Trigger, std::less<>> m_triggers;
};

}  // namespace engine::fx
