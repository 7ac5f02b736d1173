/*
 * Moves a content rectangle inside a view rectangle in answer to drags, wheel input, a requested
 * normalized position and its own velocity. The handlers place the content at once, while
 * coasting, spring-back and change reports happen in Step, which LateUpdate runs once a frame.
 * Both boxes are measured in the view's local space and kept in m_viewBounds and m_contentBounds;
 * CalculateOffset reads only those, so they must be current before it is called. Step also derives
 * the velocity while a drag is on, and that velocity carries the content once the drag ends.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {

// Offsets and moves smaller than this (canvas units) count as none. Bounds come out of matrix
// products, so an edge that should be exact is off by rounding; without a tolerance a content at
// rest would keep springing by millionths and report a change every frame.
constexpr float kTolerance = 1e-3f;
// Below this speed (canvas units per second) coasting and springing stop.
constexpr float kStopSpeed = 1.0f;
// Canvas units from the edge at which a slow elastic return finishes in one step.
constexpr float kSnapDistance = 0.05f;
// The wheel spring is softer than the drag one, so a wheel notch past an edge does not snap.
constexpr float kWheelSmoothFactor = 3.0f;

// Lets one loop serve both axes: 0 is x, anything else y. This overload returns a reference, so
// assigning through it changes the vector itself.
float& Axis(core::Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const core::Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Both axes must be under the tolerance; movement on one axis is enough to keep Step working.
bool IsNone(core::Vector2 v) { return std::fabs(v.x) < kTolerance && std::fabs(v.y) < kTolerance; }

bool Finite(core::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// How far a drag past an edge shows: the further it goes, the less each unit moves the content,
// approaching one view size.
float RubberDelta(float overStretching, float viewSize) {
    // Guards the division below; a view without size shows no overshoot at all.
    if (viewSize <= 0.0f) return 0.0f;
    // With a view of 200, a drag 100 past the edge gives 100 * 0.55 / 200 = 0.275, and (1 - 1 /
    // 1.275) * 200 shows about 43 units.
    const float shown =
        (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -shown : shown;
}

// A critically damped spring from current towards target (the usual game smoothing), moving
// velocity along with it; never overshoots. smoothTime is about the time to get there, seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when elasticity is zero or negative; the spring then closes almost at
    // once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step went past the target, from either side. Landing on it and dropping the
    // speed keeps the content from swinging out the other way.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace

ScrollRect::~ScrollRect() = default;

void ScrollRect::SetContent(RectTransform* content) { m_content = content; }

void ScrollRect::SetViewport(RectTransform* viewport) { m_viewport = viewport; }

// Null when there is no viewport and this object is missing or its transform is not a
// RectTransform; callers have to check.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = m_viewport.Get()) return view;
    if (gameObject() == nullptr) return nullptr;
    return dynamic_cast<RectTransform*>(gameObject()->transform());
}

// A NaN speed would never fall below kStopSpeed, and SetContentAnchoredPosition would refuse each
// position made from it, so bad input becomes standstill.
void ScrollRect::SetVelocity(core::Vector2 velocity) {
    m_velocity = Finite(velocity) ? velocity : core::Vector2{};
}

// Writes only to its arguments, which lets the const position getters measure afresh without
// touching the stored boxes. Without a view both boxes are empty; without content the content box
// equals the view, so nothing is out of place.
void ScrollRect::ComputeBounds(Bounds& view, Bounds& content) const {
    view = {};
    content = {};
    const RectTransform* viewRt = viewRect();
    if (viewRt == nullptr) return;
    const core::Rect r = viewRt->rect();
    view = {{r.x, r.y}, {r.xMax(), r.yMax()}};
    const RectTransform* contentRt = m_content.Get();
    if (contentRt == nullptr) {
        content = view;
        return;
    }
    // The corners go through world space into the view's space, so the content's own scale and
    // rotation are included. The box is the smallest upright one around the corners.
    const core::Matrix4x4 toView = viewRt->worldToLocalMatrix();
    const auto corners = contentRt->GetWorldCorners();
    core::Vector2 lo{INFINITY, INFINITY};
    core::Vector2 hi{-INFINITY, -INFINITY};
    for (const core::Vector3& corner : corners) {
        const core::Vector3 p = toView.MultiplyPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view is treated as view-sized, placed by its pivot, so it comes
    // to rest with its pivot side against the same side of the view.
    core::Vector2 size = hi - lo;
    core::Vector2 centre = (lo + hi) * 0.5f;
    const core::Vector2 excess = view.size() - size;
    const core::Vector2 pivot = contentRt->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (Axis(excess, axis) > 0.0f) {
            // Shifts the centre so that the pivot side stays put while the box grows. Content from
            // 10 to 50 in a view from 0 to 100, pivot 1: the excess is 60, the centre goes from 30
            // to 0, and the box becomes -50 to 50, its upper edge still at 50. CalculateOffset
            // then asks for +50, which brings that edge to the view's top.
            Axis(centre, axis) -= Axis(excess, axis) * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(view.size(), axis);
        }
    }
    content = {centre - size * 0.5f, centre + size * 0.5f};
}

void ScrollRect::UpdateBounds() { ComputeBounds(m_viewBounds, m_contentBounds); }

// Works on the stored boxes, so delta must be counted from the place where they were measured.
// Disabled axes and Unrestricted give zero. With a view of 0 to 100 and content of 0 to 300, a
// delta of 20 leaves a gap of 20 at the lower side and returns -20.
core::Vector2 ScrollRect::CalculateOffset(core::Vector2 delta) const {
    core::Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const core::Vector2 lo = m_contentBounds.min + delta;
    const core::Vector2 hi = m_contentBounds.max + delta;
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        const float viewLo = Axis(m_viewBounds.min, axis);
        const float viewHi = Axis(m_viewBounds.max, axis);
        // The content box is at least as large as the view, so a gap on one side means there is
        // none on the other and one branch is enough. Inside the tolerance the result stays
        // exactly 0, which Step and OnDrag test for.
        if (Axis(lo, axis) > viewLo + kTolerance) {
            Axis(offset, axis) = viewLo - Axis(lo, axis);
        } else if (Axis(hi, axis) < viewHi - kTolerance) {
            Axis(offset, axis) = viewHi - Axis(hi, axis);
        }
    }
    return offset;
}

// The way drags, the wheel and Step move the content. A disabled axis keeps its present value, a
// position that is not finite is dropped whole, and the boxes are measured again after a move so
// that they match the new place.
void ScrollRect::SetContentAnchoredPosition(core::Vector2 position) {
    RectTransform* content = m_content.Get();
    if (content == nullptr || !Finite(position)) return;
    const core::Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

// Has to run before UpdateBounds, or the boxes would be taken from sizes that are out of date.
// Content that is inactive in the hierarchy is left alone.
void ScrollRect::EnsureLayoutHasRebuilt() const {
    RectTransform* content = m_content.Get();
    if (content == nullptr || content->gameObject() == nullptr) return;
    if (!content->gameObject()->activeInHierarchy()) return;
    const core::Transform* parent = content->parent();
    WalkCanvasHierarchy(*content->gameObject(),
                        parent ? parent->localToWorldMatrix() : core::Matrix4x4::Identity(),
                        nullptr, false);
}

float ScrollRect::NormalizedPositionOnAxis(int axis) const {
    Bounds view;
    Bounds content;
    ComputeBounds(view, content);
    const float hidden = Axis(content.size(), axis) - Axis(view.size(), axis);
    const float beforeView = Axis(view.min, axis) - Axis(content.min, axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just one end or the
    // other.
    if (hidden <= kTolerance) return beforeView > kTolerance ? 1.0f : 0.0f;
    // With a view of 0 to 100 and content of -50 to 250, 50 of the 200 hidden units lie before the
    // view: 0.25. Past an edge the result leaves 0..1.
    return beforeView / hidden;
}

core::Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedPositionOnAxis(0), NormalizedPositionOnAxis(1)};
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPositionOnAxis(0); }

float ScrollRect::verticalNormalizedPosition() const { return NormalizedPositionOnAxis(1); }

// The axes are set one after the other, each with its own measurement, so the second starts from
// where the first left the content.
void ScrollRect::SetNormalizedPosition(core::Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPositionOnAxis(value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPositionOnAxis(value, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = m_content.Get();
    if (content == nullptr) return;
    if (!std::isfinite(value)) {
        core::Log::Error("ScrollRect: ignored a normalized position that is not a number");
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = Axis(m_contentBounds.size(), axis) - Axis(m_viewBounds.size(), axis);
    // The inverse of NormalizedPositionOnAxis: 0.25 with 200 units hidden puts the content's lower
    // edge 50 below the view's. With nothing hidden, value has no effect and the content goes to
    // its resting place.
    const float targetMin = Axis(m_viewBounds.min, axis) - value * hidden;
    const float delta = targetMin - Axis(m_contentBounds.min, axis);
    if (std::fabs(delta) <= kTolerance) return;
    core::Vector2 position = content->anchoredPosition();
    Axis(position, axis) += delta;
    // Set directly, since SetContentAnchoredPosition would put a disabled axis back.
    content->SetAnchoredPosition(position);
    Axis(m_velocity, axis) = 0.0f;
    UpdateBounds();
}

// Uses the camera the press was made with, and falls back to the root canvas's event camera when
// the event has none.
bool ScrollRect::ScreenToViewPoint(const PointerEventData& eventData, core::Vector2& local) const {
    const RectTransform* view = viewRect();
    if (view == nullptr) return false;
    const render::Camera* camera = eventData.pressEventCamera();
    if (camera == nullptr) {
        if (const Canvas* canvas = view->gameObject()->GetComponentInParent<Canvas>()) {
            camera = canvas->rootCanvas()->eventCamera();
        }
    }
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.position,
                                                                    camera, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // A finger on a coasting list stops it.
    m_velocity = {};
}

// Records where the pointer and the content are, which OnDrag measures from. If the point cannot
// be mapped, m_dragging stays false and the moves that follow are ignored.
void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || m_content.Get() == nullptr) return;
    UpdateBounds();
    core::Vector2 local;
    if (!ScreenToViewPoint(eventData, local)) return;
    m_pointerStartLocal = local;
    m_contentStartPosition = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || m_content.Get() == nullptr) return;
    core::Vector2 local;
    if (!ScreenToViewPoint(eventData, local)) return;
    UpdateBounds();
    // Counted from the start of the drag, not from the last event, so the resistance past an edge
    // does not add up and the content returns under the same point of the pointer.
    core::Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    // Where the content would have to be to stay within its edges, then (elastic) let it out
    // again by the damped overshoot.
    const core::Vector2 offset = CalculateOffset(position - m_content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const core::Vector2 viewSize = m_viewBounds.size();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

// Leaves m_velocity alone; the speed Step gathered during the drag is what the content coasts
// with.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || m_content.Get() == nullptr) return;
    if (!Finite(eventData.scrollDelta)) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Rolling the wheel away from the user shows what lies above: the content moves down.
    core::Vector2 delta = eventData.scrollDelta;
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel still
        // scrolls a vertical list: a delta of (3, 1) becomes (0, 3).
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) m_scrolling = true;
    const core::Vector2 current = m_content->anchoredPosition();
    core::Vector2 position = current + delta * scrollSensitivity;
    // Only Clamped is held at the edge here. Elastic content may go past it, and the next Step
    // starts pulling it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
}

// Takes the present state as the baseline, so that Step reports only what changes after enabling.
void ScrollRect::OnEnable() {
    UpdateBounds();
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_scrolling = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate() { Step(core::Time::unscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
    RectTransform* content = m_content.Get();
    if (content == nullptr) return;
    // A bad frame time counts as zero: no motion, but the check for changes below still runs.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Step can be called before OnEnable has set a baseline; without one the first comparison
    // would be against zeros.
    if (!m_hasPrevData) UpdatePrevData();

    core::Vector2 offset = CalculateOffset({});
    if (!m_dragging && dt > 0.0f && (!IsNone(offset) || !IsNone(m_velocity))) {
        core::Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // A reference into m_velocity, so the spring and the coasting below leave their speed
            // there for the next frame.
            float& speed = Axis(m_velocity, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                const float smoothTime = m_scrolling ? elasticity * kWheelSmoothFactor : elasticity;
                const float from = Axis(position, axis);
                const float edge = from + Axis(offset, axis);
                Axis(position, axis) = SmoothDamp(from, edge, speed, smoothTime, dt);
                // The spring keeps its speed until it is there: stopping it early would leave
                // the content creeping towards the edge for a second or more. The last fraction
                // of a unit is closed at once.
                if (std::fabs(speed) < kStopSpeed &&
                    std::fabs(edge - Axis(position, axis)) < kSnapDistance) {
                    Axis(position, axis) = edge;
                    speed = 0.0f;
                }
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, half a second keeps about 0.37 of the speed, whether in one step or in
                // thirty.
                speed *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::fabs(speed) < kStopSpeed) speed = 0.0f;
                Axis(position, axis) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        // Stops coasting at the edge. It also brings content that already lies outside back in a
        // single step, even with inertia off.
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }

    // Blends a tenth of a second's worth of movement into the velocity: at dt 0.02 a fifth of the
    // new speed is taken. One jerky frame thus counts for little, and a pointer held still before
    // release lets the speed die away. It needs the old m_prevPosition, so it must come before
    // UpdatePrevData.
    if (m_dragging && inertia && dt > 0.0f) {
        const core::Vector2 moved = (content->anchoredPosition() - m_prevPosition) / dt;
        m_velocity = core::Vector2::Lerp(m_velocity, moved, std::min(1.0f, dt * 10.0f));
    }

    const bool changed = !(m_viewBounds == m_prevViewBounds) ||
                         !(m_contentBounds == m_prevContentBounds) ||
                         !(content->anchoredPosition() == m_prevPosition);
    // Cleared before the early return, so the softer wheel spring applies only to the Step that
    // follows a wheel event.
    m_scrolling = false;
    if (!changed) return;
    // The baseline is stored before listeners run; if one of them moves the content, the next Step
    // still sees that as a change.
    UpdatePrevData();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::UpdatePrevData() {
    RectTransform* content = m_content.Get();
    m_prevPosition = content ? content->anchoredPosition() : core::Vector2{};
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_hasPrevData = true;
}

}  // namespace engine::ui
