#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ScrollRect.h"

namespace engine::ui {
class RectTransform;
}

namespace colorwood::bynumber {

// Pan and zoom of the by-number board. It sits on the scroll view's content (the board):
// one finger pans through the scroll view's own dragging, two fingers pinch-zoom, the mouse
// wheel zooms, and the hint control flies the board to a point with LerpTo. It works by
// setting the board's local scale (always uniform) and anchored position.
//
// The scroll view's dragging is off exactly while two fingers are down and this component
// switched it off: any other finger count (one lifted, a third added, both lifted in the
// same frame) turns it back on, so panning never stays off after a pinch.
class PanZoom : public engine::core::Component, public engine::ui::IScrollHandler {
public:
    // Scale change per wheel notch.
    float zoomSpeed = 0.1f;
    float maxZoom = 3.0f;
    float minZoom = 1.0f;
    // Finger distance (screen pixels) and scale when the current pinch started.
    float initialDistance = 0.0f;
    engine::core::Vector3 initialScale{1.0f, 1.0f, 1.0f};
    // The scroll view that pans the board.
    engine::core::Ref<engine::ui::ScrollRect> scroll;

    // Each component clamped into [minZoom, maxZoom]; NaN reads as minZoom.
    engine::core::Vector3 ClampDesiredScale(engine::core::Vector3 desired) const;

    // One frame of the pinch gesture with these touches (Update passes the device's).
    void Pinch(const std::vector<engine::input::Touch>& touches);

    // Wheel over the board: scale + scrollDelta.y * zoomSpeed, clamped.
    void OnScroll(engine::ui::PointerEventData& eventData) override;

    // Stops a running LerpTo, scale back to 1, the scroll view's normalized position to 0.
    void ResetZoom();

    // In 0.3 s: scale uniformly to `scale` (clamped) and move the board's anchored position
    // to -position * scale, so the board point `position` (local, from its pivot) comes to
    // the view's centre. A second call replaces the first.
    void LerpTo(float scale, engine::core::Vector2 position);

    // Whether this component has switched the scroll view's dragging off.
    bool pinching() const { return m_pinching; }
    // Whether two fingers have been down together since the screen was last free of fingers:
    // the finger still down after a pinch, when it lifts, is no tap on the board.
    bool pinchedSinceLift() const { return m_pinchedSinceLift; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::ui::RectTransform* Board() const;
    void SetDragging(bool on);
    void KillTweens();

    bool m_pinching = false;
    bool m_based = false;
    bool m_pinchedSinceLift = false;
    int m_fingerA = -1;
    int m_fingerB = -1;
};

}  // namespace colorwood::bynumber
