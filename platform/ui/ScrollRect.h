#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A scroll view: a content rectangle (a page grid, a color strip, a board) moved inside a
// viewport rectangle by dragging and by the mouse wheel, along the enabled axes.
//
// Movement is computed in the viewport's local space (canvas units) and applied to the content's
// anchored position, so the content should be a direct child of the viewport (its own scale, as a
// zoomed board has, is fine). When the content is smaller than the viewport on an axis, it rests
// where its pivot puts it: a top pivot keeps a short list at the top.
//
// After a drag the content keeps moving (inertia) with its velocity multiplied by decelerationRate
// each second. Past an edge, Elastic lets the drag stretch with growing resistance and springs
// back over about `elasticity` seconds; Clamped stops at the edges; Unrestricted has none. The
// motion runs in LateUpdate on the engine's unscaled frame time, so a fixed step replays exactly.
// onValueChanged fires with normalizedPosition in the LateUpdate of every frame in which the
// content moved or the bounds changed.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using ScrollRectEvent = UIEvent<core::Vector2>;

    ScrollRect() = default;
    ~ScrollRect() override;

    // The rectangle that moves; empty: the scroll view does nothing.
    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* content);
    // The visible window; empty: this object's own rectangle.
    RectTransform* viewport() const { return m_viewport.Get(); }
    void SetViewport(RectTransform* viewport);
    // The viewport, or this object's rectangle without one.
    RectTransform* viewRect() const;

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds an elastic return takes, roughly (the spring's smoothing time); > 0.
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of the velocity kept after one second of coasting, 0..1 (0 stops at once).
    float decelerationRate = 0.135f;
    // Canvas units moved per wheel notch.
    float scrollSensitivity = 1.0f;

    // Canvas units per second, viewport space.
    core::Vector2 velocity() const { return m_velocity; }
    void SetVelocity(core::Vector2 velocity);
    // Stops inertia and any elastic return in progress.
    void StopMovement() { m_velocity = {}; }
    bool dragging() const { return m_dragging; }

    // Where the view is along the hidden part of the content: x 0 shows the left edge, 1 the
    // right; y 0 shows the bottom, 1 the top. With content no larger than the view on an axis,
    // 0 or 1 by which side of the view the content's lower edge lies on. Setting moves the content
    // at once (stopping the velocity on that axis), even along a disabled axis; values outside
    // 0..1 move past the edges, and an elastic view springs back.
    core::Vector2 normalizedPosition() const;
    void SetNormalizedPosition(core::Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    ScrollRectEvent onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // Runs a frame of motion now, dt seconds long (LateUpdate runs it with the unscaled frame
    // time). For tests and for code that must see the settled position within a frame.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // An axis-aligned box in viewport space.
    struct Bounds {
        core::Vector2 min;
        core::Vector2 max;
        core::Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    // The view's and the content's boxes in viewport space, the content widened to the view
    // where it is smaller.
    void ComputeBounds(Bounds& view, Bounds& content) const;
    void UpdateBounds();
    // How far the content must move, after moving by delta, to lie within its edges.
    core::Vector2 CalculateOffset(core::Vector2 delta) const;
    void SetContentAnchoredPosition(core::Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedPositionOnAxis(int axis) const;
    // Runs dirty layouts below the content, so its size is current before it is measured.
    void EnsureLayoutHasRebuilt() const;
    // The screen point in the view's local space; false when it cannot be mapped.
    bool ScreenToViewPoint(const PointerEventData& eventData, core::Vector2& local) const;
    void UpdatePrevData();

    core::Ref<RectTransform> m_content;
    core::Ref<RectTransform> m_viewport;

    core::Vector2 m_velocity;
    bool m_dragging = false;
    bool m_scrolling = false;
    core::Vector2 m_pointerStartLocal;
    core::Vector2 m_contentStartPosition;

    Bounds m_viewBounds;
    Bounds m_contentBounds;
    Bounds m_prevViewBounds;
    Bounds m_prevContentBounds;
    core::Vector2 m_prevPosition;
    bool m_hasPrevData = false;
};

}  // namespace engine::ui
