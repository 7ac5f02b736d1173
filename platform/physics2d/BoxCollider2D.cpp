/*
 * Computes a collider's world box from its transform, and registers the collider with the main
 * Physics2D while it is enabled.
 */
#include "platform/physics2d/BoxCollider2D.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics2d/Physics2D.h"

namespace engine::physics2d {

core::Rect BoxCollider2D::bounds() const {
    const core::Vector3 scale = transform()->lossyScale();
    const core::Vector3 centre = transform()->position();
    const float w = size.x * std::fabs(scale.x);
    const float h = size.y * std::fabs(scale.y);
    const float x = centre.x + offset.x * std::fabs(scale.x);
    const float y = centre.y + offset.y * std::fabs(scale.y);
    // Goes from the centre to the lower corner: x = 3 and w = 2 give a left edge at 2.
    return {x - w * 0.5f, y - h * 0.5f, w, h};
}

void BoxCollider2D::OnEnable() { Physics2D::Main().Add(this); }

void BoxCollider2D::OnDisable() { Physics2D::Main().Remove(this); }

}  // namespace engine::physics2d
