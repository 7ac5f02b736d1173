#pragma once

#include "platform/core/Math.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

class RectTransform;

// Conversions between screen pixels (bottom-left origin, y up) and the rectangles of user-interface
// objects. The camera is the one the rectangle's canvas is seen through; null for a
// screen-overlay canvas, whose world units are screen pixels.
class RectTransformUtility {
public:
    // The screen point of a world point.
    static core::Vector2 WorldToScreenPoint(const render::Camera* camera, core::Vector3 world);
    // The world point under a screen point (on the plane z = 0 for an orthographic camera).
    static core::Vector3 ScreenToWorldPoint(const render::Camera* camera, core::Vector2 screen);

    // True when the screen point falls inside the rectangle (edges: left and bottom included).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, core::Vector2 screenPoint,
                                             const render::Camera* camera = nullptr);
    // The screen point in the rectangle's local coordinates (pivot at (0, 0)). False, with
    // localPoint untouched, when rect is null or its transform cannot be inverted.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                   core::Vector2 screenPoint,
                                                   const render::Camera* camera,
                                                   core::Vector2& localPoint);
    // The screen point on the rectangle's plane in world coordinates.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                   core::Vector2 screenPoint,
                                                   const render::Camera* camera,
                                                   core::Vector3& worldPoint);
};

}  // namespace engine::ui
