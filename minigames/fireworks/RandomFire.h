#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood {

// Shows one of its effects, drawn at random among all of them, when it starts; the others stay
// hidden.
class RandomFire : public engine::core::Component {
public:
    std::vector<engine::core::Ref<engine::core::GameObject>> fire;
    // The index shown, or -1 when there is none.
    int shown() const { return m_shown; }

protected:
    void Start() override;

private:
    int m_shown = -1;
};

}  // namespace colorwood
