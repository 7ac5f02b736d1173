#pragma once

#include "platform/core/Component.h"

namespace colorwood {

// A little one-shot effect of the jumping game (landing dust, a fruit's sparkle, a clock's
// flash): each time its object is shown, its picture grows from half size and fades away in
// seconds, then the object hides itself.
class Puff : public engine::core::Component {
public:
    float seconds = 0.45f;
    float grow = 1.4f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float m_age = 0.0f;
};

}  // namespace colorwood
