/*
 * Converts between world, viewport and target pixel coordinates for an unrotated orthographic
 * view. Viewport space is the middle step: world points are scaled to 0..1 across the view, then
 * spread over pixelRect, and the inverse methods undo this. WorldToPixels folds both steps into
 * one matrix.
 */
#include "platform/render/CameraView.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

using core::Rect;
using core::Vector3;

namespace {
// A zero-sized view or rectangle would divide by zero; such a view maps everything onto its
// corner instead of producing infinities.
float SafeSpan(float v) { return (std::isfinite(v) && v != 0.0f) ? v : 1.0f; }
}  // namespace

Rect CameraView::WorldRect() const {
    return {position.x - HalfWidth(), position.y - HalfHeight(), HalfWidth() * 2, HalfHeight() * 2};
}

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    // With the camera at x 0, size 5 and aspect 2, the view is 20 wide, so world x 5 gives 5 / 20
    // + 0.5 = 0.75.
    return {(world.x - position.x) / SafeSpan(2 * HalfWidth()) + 0.5f,
            (world.y - position.y) / SafeSpan(2 * HalfHeight()) + 0.5f, world.z - position.z};
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 viewport) const {
    return {position.x + (viewport.x - 0.5f) * 2 * HalfWidth(),
            position.y + (viewport.y - 0.5f) * 2 * HalfHeight(), position.z + viewport.z};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {pixelRect.x + v.x * pixelRect.width, pixelRect.y + v.y * pixelRect.height, v.z};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
    const float w = SafeSpan(static_cast<float>(pixelRect.width));
    const float h = SafeSpan(static_cast<float>(pixelRect.height));
    return ViewportToWorldPoint({(screen.x - pixelRect.x) / w, (screen.y - pixelRect.y) / h, screen.z});
}

Matrix4x4 CameraView::WorldToPixels() const {
    const float sx = pixelRect.width / SafeSpan(2 * HalfWidth());
    const float sy = pixelRect.height / SafeSpan(2 * HalfHeight());
    // Scaling comes first, then the shift that puts the view's left bottom corner on pixelRect's.
    // For a view 20 wide centred on x 0 and 200 pixels from x 0, sx is 10 and the shift 100, so
    // world x 5 lands on 150.
    return Matrix4x4::TRS({pixelRect.x + sx * (HalfWidth() - position.x),
                           pixelRect.y + sy * (HalfHeight() - position.y), -position.z},
                          0.0f, {sx, sy, 1.0f});
}

RectInt CameraView::WorldRectToPixels(Rect world) const {
    const Matrix4x4 m = WorldToPixels();
    const Vector3 a = m.MultiplyPoint({world.x, world.y, 0});
    const Vector3 b = m.MultiplyPoint({world.xMax(), world.yMax(), 0});
    // Pixel i is inside when its centre i + 0.5 is: i >= edge - 0.5, rounded up.
    auto first = [](float edge) {
        // A non-finite edge becomes 0, and the clamp keeps the cast within int.
        if (!std::isfinite(edge)) return 0;
        const double e = std::clamp(static_cast<double>(edge), -1.0e8, 1.0e8);
        return static_cast<int>(std::ceil(e - 0.5));
    };
    // Ordering the edges keeps width and height from going negative when the rectangle or scale is
    // flipped. Edges 2.5 and 4.5 give x 2 and width 2: pixel 4, centred on the far edge, is left
    // to the neighbour.
    const int x0 = first(std::min(a.x, b.x));
    const int x1 = first(std::max(a.x, b.x));
    const int y0 = first(std::min(a.y, b.y));
    const int y1 = first(std::max(a.y, b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::render
