#pragma once

#include "platform/core/Ref.h"

namespace engine::core {
class GameObject;
}

namespace engine::physics2d {

class BoxCollider2D;

// One side's view of a contact between two colliders: the collider it concerns (its own) and
// the other one. Either may be gone by the time a handler reads it (a handler before it may have
// destroyed it); the handles then read as empty.
struct Collision2D {
    core::Ref<BoxCollider2D> otherCollider;  // this side's own collider
    core::Ref<BoxCollider2D> collider;       // the other side's collider
    core::Ref<core::GameObject> gameObject;  // the other side's object
};

// What a component implements to hear about the contacts of the colliders on its object.
// Events arrive in the frame's physics phase, after every contact of the step is known.
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    // A contact began: the two boxes started to overlap (for a one-way collider, from above).
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    // A contact ended: the boxes parted, or one collider was disabled or destroyed.
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace engine::physics2d
