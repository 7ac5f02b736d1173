/*
 * Maps points between the screen, the world and a rectangle's local space. The calls build on each
 * other: the containment test uses the local conversion, which uses the world conversion, so a
 * null rectangle is refused at the bottom and the failure is passed up. A null camera means world
 * x and y are already pixels.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

using core::Vector2;
using core::Vector3;

Vector2 RectTransformUtility::WorldToScreenPoint(const render::Camera* camera, Vector3 world) {
    if (camera == nullptr) return world.XY();
    return camera->WorldToScreenPoint(world).XY();
}

Vector3 RectTransformUtility::ScreenToWorldPoint(const render::Camera* camera, Vector2 screen) {
    if (camera == nullptr) return Vector3{screen};
    // The camera looks along +z without rotation, so x and y do not depend on the distance.
    const Vector3 cameraPosition = camera->transform() ? camera->transform()->position() : Vector3{};
    // The depth passed is the distance from the camera to the plane z = 0: a camera at z = -10
    // passes 10.
    Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -cameraPosition.z});
    world.z = 0.0f;
    return world;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const render::Camera* camera,
                                                              Vector3& worldPoint) {
    if (rect == nullptr) return false;
    Vector3 world = ScreenToWorldPoint(camera, screenPoint);
    // Only z is moved to the rectangle's own depth; x and y stay as found on the plane z = 0.
    world.z = rect->position().z;
    worldPoint = world;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const render::Camera* camera,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 scale = rect->lossyScale();
    // A zero scale flattens the rectangle and leaves no inverse to map through, so it is refused
    // before the division can yield infinities or NaN.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localPoint = local.XY();
    return true;
}

// Testing in local space lets a rotated or scaled rectangle be compared with its plain, unrotated
// bounds. A failed conversion counts as outside.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint,
                                                        const render::Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace engine::ui
