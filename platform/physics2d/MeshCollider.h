#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace engine::render {
class Mesh;
}

namespace engine::physics2d {

// Makes a mesh hittable by rays (Physics::Raycast), which report the texture coordinate at the
// point hit: a drawing surface finds which pixel a finger is on this way. The mesh is shared
// with its renderer; it is read at each cast, so a mesh rebuilt in place is hit as it is now.
// Main thread only.
class MeshCollider : public core::Component {
public:
    MeshCollider();
    ~MeshCollider() override;

    std::shared_ptr<const render::Mesh> sharedMesh;

    // Live colliders in creation order.
    static const std::vector<MeshCollider*>& All();
};

}  // namespace engine::physics2d
