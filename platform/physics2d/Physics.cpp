/*
 * Finds the nearest mesh triangle along a ray by testing the triangles of active colliders on the
 * wanted layers one by one. Raycast moves the vertices into world space, HitTriangle gives the ray
 * parameter and the barycentric weights, and the best hit so far is overwritten in place. The cost
 * therefore grows with the total number of triangles.
 */
#include "platform/physics2d/Physics.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace engine::physics2d {

using core::Vector3;

namespace {

// Moller-Trumbore: the ray parameter and the barycentric (u, v) of the hit, if any.
bool HitTriangle(const Ray& ray, Vector3 a, Vector3 b, Vector3 c, float& t, float& u, float& v) {
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = Vector3::Cross(ray.direction, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;  // parallel to the triangle's plane
    const float inv = 1.0f / det;
    const Vector3 s = ray.origin - a;
    u = Vector3::Dot(s, p) * inv;
    // u is the weight of b and v that of c, leaving 1 - u - v for a; a value outside these ranges
    // lies off the triangle.
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3 q = Vector3::Cross(s, e1);
    v = Vector3::Dot(ray.direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = Vector3::Dot(e2, q) * inv;
    // A negative t is a hit behind the ray's origin.
    return t >= 0.0f;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    if (Vector3::Dot(ray.direction, ray.direction) <= 0.0f) return false;
    bool found = false;
    float best = maxDistance;
    for (MeshCollider* collider : MeshCollider::All()) {
        if (!collider->isActiveAndEnabled() || !collider->sharedMesh) continue;
        const int layer = collider->gameObject()->layer();
        // The range check comes first because shifting by a negative count or by 32 and more is
        // undefined.
        if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) continue;
        const render::Mesh& mesh = *collider->sharedMesh;
        const auto& vertices = mesh.vertices();
        const auto& triangles = mesh.triangles();
        const auto& uvs = mesh.uv();
        const core::Matrix4x4 world = collider->transform()->localToWorldMatrix();
        // An incomplete triple at the end is ignored: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int ia = triangles[i];
            const int ib = triangles[i + 1];
            const int ic = triangles[i + 2];
            float t = 0.0f;
            float u = 0.0f;
            float v = 0.0f;
            if (!HitTriangle(ray, world.MultiplyPoint(vertices[ia]),
                             world.MultiplyPoint(vertices[ib]), world.MultiplyPoint(vertices[ic]),
                             t, u, v)) {
                continue;
            }
            // On a tie the first triangle found stays, while a first hit at exactly maxDistance
            // still counts.
            if (t > best || (found && t == best)) continue;
            found = true;
            best = t;
            hit.point = ray.origin + ray.direction * t;
            hit.distance = t;
            hit.triangleIndex = static_cast<int>(i / 3);
            hit.collider = core::Ref<MeshCollider>(collider);
            if (uvs.empty()) {
                hit.textureCoord = {};
            } else {
                const core::Vector2 ua = uvs[ia];
                // With uvs (0,0), (1,0) and (0,1), u = 0.25 and v = 0.5 give (0.25, 0.5).
                hit.textureCoord = ua + (uvs[ib] - ua) * u + (uvs[ic] - ua) * v;
            }
        }
    }
    return found;
}

Ray Physics::ScreenPointToRay(const render::Camera& camera, core::Vector2 screenPoint) {
    return {camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f}), {0.0f, 0.0f, 1.0f}};
}

}  // namespace engine::physics2d
