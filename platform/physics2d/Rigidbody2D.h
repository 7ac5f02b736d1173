#pragma once

#include "platform/core/Component.h"

namespace engine::physics2d {

// Marks its object's colliders as a moving body: only pairs in which at least one collider sits
// on an object with a body are tested, so a lattice of still platforms costs nothing among
// itself. There is no solver: bodies move only by their transforms (tweens), and contacts are
// reported, never resolved.
class Rigidbody2D : public core::Component {};

}  // namespace engine::physics2d
