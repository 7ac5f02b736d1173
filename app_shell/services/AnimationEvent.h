#pragma once

#include "platform/core/Component.h"

namespace colorwood {

// A target for an animation's events: an animation that ends by hiding its object (a toast,
// a spark) calls DisableObject.
class AnimationEvent : public engine::core::Component {
public:
    // Hides this component's object.
    void DisableObject();
};

}  // namespace colorwood
