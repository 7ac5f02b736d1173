#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Camera;
}

namespace engine::physics2d {

class MeshCollider;

struct Ray {
    core::Vector3 origin;
    core::Vector3 direction;  // need not be unit length
};

// What a ray hit: the nearest triangle of an enabled collider on an active object.
struct RaycastHit {
    core::Vector3 point;         // world
    float distance = 0.0f;       // along the ray, in units of the direction's length
    core::Vector2 textureCoord;  // the mesh's uv interpolated at the point
    int triangleIndex = -1;
    core::Ref<MeshCollider> collider;
};

// Ray tests against the colliders of the scene. Main thread only.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    // The nearest hit along ray within maxDistance on a layer in layerMask (bit n for layer n),
    // in hit; false and hit untouched when nothing is hit (or the direction has no length).
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kAllLayers);

    // The ray of an orthographic camera through a screen point (pixels, bottom-left origin):
    // it starts on the camera's plane and looks along +z.
    static Ray ScreenPointToRay(const render::Camera& camera, core::Vector2 screenPoint);
};

}  // namespace engine::physics2d
