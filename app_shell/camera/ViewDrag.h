#pragma once

#include "platform/core/Math.h"

namespace colorwood {

// Allowed values of one camera coordinate.
struct ViewRange {
    float min = 0.0f;
    float max = 0.0f;
};

// Dragging a view with one finger: where the drag began, where the finger is, and the camera
// position the view eases towards, kept within limits. Positions are the finger's world points
// (the view's units); the camera moves against the finger's travel so the picture follows it.
class ViewDrag {
public:
    engine::core::Vector2 currentTouchPosition;
    engine::core::Vector2 previousTouchPosition;
    engine::core::Vector2 firstTouchPosition;
    // First finger position minus the camera position at the drag's start.
    engine::core::Vector2 offset;
    engine::core::Vector2 targetCameraPosition;
    float speed = 10.0f;     // easing rate, per second
    float maxSpeed = 10.0f;  // the rate while a finger is down; half of it after the release
    bool touchBegan = false;
    bool isCameraDraging = false;

    void Begin(engine::core::Vector2 finger, engine::core::Vector2 camera);
    void Move(engine::core::Vector2 finger);
    // The camera settles more slowly once the finger is gone.
    void Release();

    // One frame: the camera position eased from camera towards the drag's target with weight
    // speed × dt (clamped to 1), then clamped to the limits. A coordinate that lands on a bound
    // re-anchors the drag there, so dragging back moves the view at once.
    engine::core::Vector2 Settle(engine::core::Vector2 camera, ViewRange x, ViewRange y, float dt);

    // The coloring book's limits: none (0, 0) unless zoomed in (difference = initial − target > 0);
    // then ±difference × aspect across and, up and down, the range stretched by the drawing
    // area's bottom and top margins. An empty zoom range (initial − smallest ≤ 0) gives no room.
    static void MarginLimits(float initial, float target, float smallest, float aspect, float bottomSize, float topSize,
                             ViewRange& x, ViewRange& y);
    // Glow painting's limits: ±|initial − target| × aspect across, ±|initial − target| up and
    // down, zoomed in or out.
    static void SymmetricLimits(float initial, float target, float aspect, ViewRange& x, ViewRange& y);
};

}  // namespace colorwood
