/*
 * Begin, Move and Release record the finger, and Settle turns those points into the next camera
 * position once a frame. The two limit functions hold no state; they produce ranges of the kind
 * Settle clamps to. Settle also rewrites the anchor and the offset at a bound, so these fields do
 * not always describe where the drag began.
 */
#include "app_shell/camera/ViewDrag.h"

#include <algorithm>
#include <cmath>

#include "app_shell/camera/ViewZoom.h"

namespace colorwood {

using engine::core::Vector2;

void ViewDrag::Begin(Vector2 finger, Vector2 camera) {
    touchBegan = true;
    speed = maxSpeed;
    targetCameraPosition = camera;
    firstTouchPosition = currentTouchPosition = previousTouchPosition = finger;
    offset = finger - camera;
}

void ViewDrag::Move(Vector2 finger) {
    isCameraDraging = true;
    currentTouchPosition = previousTouchPosition = finger;
}

void ViewDrag::Release() {
    speed = maxSpeed * 0.5f;
    touchBegan = isCameraDraging = false;
}

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float Safe(float v) { return std::isfinite(v) ? v : 0.0f; }

// std::clamp requires min not to exceed max, and a large margin can flip the sign of a limit, so
// the two are sorted here.
ViewRange Ordered(float a, float b) {
    a = Safe(a);
    b = Safe(b);
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

Vector2 ViewDrag::Settle(Vector2 camera, ViewRange xRange, ViewRange yRange, float dt) {
    if (!Finite(camera)) camera = {};
    // With the first touch at 100 and the camera at 10 the offset is 90. Moving the finger to 130
    // gives 100 - 30 - 90 = -20, so the camera goes 30 the other way.
    const Vector2 aim = firstTouchPosition - (currentTouchPosition - firstTouchPosition) - offset;
    if (Finite(aim)) targetCameraPosition = aim;
    const float w = ViewZoom::Weight(speed, dt);
    const float x = std::clamp(camera.x + (targetCameraPosition.x - camera.x) * w, xRange.min, xRange.max);
    const float y = std::clamp(camera.y + (targetCameraPosition.y - camera.y) * w, yRange.min, yRange.max);
    // The exact comparison works because clamp returns the bound itself. After the re-anchoring
    // the aim equals x, so travel beyond the bound is not stored up.
    if (x == xRange.min || x == xRange.max) {
        firstTouchPosition.x = currentTouchPosition.x;
        offset.x = currentTouchPosition.x - x;
    }
    if (y == yRange.min || y == yRange.max) {
        firstTouchPosition.y = currentTouchPosition.y;
        offset.y = currentTouchPosition.y - y;
    }
    return {x, y};
}

void ViewDrag::MarginLimits(float initial, float target, float smallest, float aspect, float bottomSize, float topSize,
                            ViewRange& x, ViewRange& y) {
    const float difference = initial - target;
    const float span = initial - smallest;
    // The negated comparisons also catch NaN, and a zero span never reaches the divisions.
    if (!(difference > 0.0f) || !(span > 0.0f) || !std::isfinite(difference) || !std::isfinite(span)) {
        x = y = {};
        return;
    }
    // With initial 10, target 6, smallest 2 and bottomSize 4, bottom is 2 / 8 + 1 = 1.25, so y may
    // go down to -4 * 1.25 = -5.
    const float bottom = (target - bottomSize) / span + 1.0f;
    const float top = (target - topSize) / span + 1.0f;
    x = Ordered(-difference * aspect, difference * aspect);
    y = Ordered(-difference * bottom, difference * top);
}

void ViewDrag::SymmetricLimits(float initial, float target, float aspect, ViewRange& x, ViewRange& y) {
    const float difference = std::fabs(Safe(initial - target));
    x = Ordered(-difference * aspect, difference * aspect);
    y = Ordered(-difference, difference);
}

}  // namespace colorwood
