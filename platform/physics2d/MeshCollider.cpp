/*
 * Keeps the list of live mesh colliders that Physics::Raycast walks; the constructor adds and the
 * destructor removes.
 */
#include "platform/physics2d/MeshCollider.h"

#include <algorithm>

#include "platform/render/Mesh.h"

namespace engine::physics2d {
namespace {

std::vector<MeshCollider*>& Registry() {
    // Created on first use, so it exists before the first collider is added.
    static std::vector<MeshCollider*> colliders;
    return colliders;
}

}  // namespace

MeshCollider::MeshCollider() { Registry().push_back(this); }

MeshCollider::~MeshCollider() { std::erase(Registry(), this); }

const std::vector<MeshCollider*>& MeshCollider::All() { return Registry(); }

}  // namespace engine::physics2d
