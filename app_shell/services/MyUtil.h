#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood {

// An authoring aid: in the frame after DoItNow is set it clears it and, for each child Parent
// had at that moment, creates a copy of Template under Parent whose image takes that child's
// color (a row of swatches turned into a row of buttons of the same colors).
class MyUtil : public engine::core::Component {
public:
    // Makes one copy under the parent it is given and returns it.
    std::function<engine::core::GameObject*(engine::core::GameObject* parent)> Template;
    engine::core::Ref<engine::core::GameObject> Parent;
    bool DoItNow = false;

protected:
    void Update() override;
};

}  // namespace colorwood
