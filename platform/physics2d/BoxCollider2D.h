#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::physics2d {

// An axis-aligned box on its object, in world units: size and offset are scaled by the
// object's world scale (its sign ignored, so a mirrored character keeps its box) and placed at
// its world position; rotation is ignored. It takes part in contacts while it is enabled and its
// object active. A one-way collider (a platform to land on) counts a contact only with a box
// that arrives from above: one whose bottom was at or above this box's top in the step before
// they met; a box coming from below or from the side passes through without a contact.
class BoxCollider2D : public core::Component {
public:
    core::Vector2 size{1.0f, 1.0f};
    core::Vector2 offset{0.0f, 0.0f};
    bool oneWay = false;

    // The box in world units now.
    core::Rect bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::physics2d
