#pragma once

#include "platform/core/Math.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/RectInt.h"

namespace engine::render {

// What an orthographic camera sees, as plain numbers: its position, its half height in world
// units and its aspect, placed on a rectangle of target pixels. The camera looks along +z
// without rotation, so world x grows to the right and world y upwards on the screen.
// Screen points are in target pixels, bottom-left origin, y up; their z is the distance in
// front of the camera.
struct CameraView {
    core::Vector3 position;
    float orthographicSize = 5.0f;  // half the visible height, world units
    float aspect = 1.0f;            // visible width / height
    RectInt pixelRect;              // where the view lands in the target, pixels

    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * aspect; }
    // The visible world rectangle.
    core::Rect WorldRect() const;

    core::Vector3 WorldToScreenPoint(core::Vector3 world) const;
    core::Vector3 ScreenToWorldPoint(core::Vector3 screen) const;
    // Point in 0..1 across the view (0, 0 bottom-left), z as for screen points.
    core::Vector3 WorldToViewportPoint(core::Vector3 world) const;
    core::Vector3 ViewportToWorldPoint(core::Vector3 viewport) const;

    // The matrix taking world points to target pixels (z: distance in front of the camera).
    Matrix4x4 WorldToPixels() const;
    // A world rectangle as the whole pixels whose centres it contains, for clipping.
    RectInt WorldRectToPixels(core::Rect world) const;
};

}  // namespace engine::render
