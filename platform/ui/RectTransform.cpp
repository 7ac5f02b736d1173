/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle and a local
 * position. Setters store their values and call Recalculate, which updates this object through
 * RecalculateSelf and, if the rectangle changed, notifies its UI components and descends to the
 * children. Each step reads the parent's stored rectangle, so parents have to be recomputed before
 * their children. Setting the local position runs the same sum backwards to recover the anchored
 * position.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

using core::Rect;
using core::Vector2;
using core::Vector3;

namespace {

// Returns a reference into v, so callers can assign to one axis and leave the other as it was.
float& AxisRef(Vector2& v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}

}  // namespace

RectTransform* RectTransform::Create(std::string name, core::GameObject* parent) {
    core::GameObject* object = core::GameObject::Create(std::move(name), parent);
    return object->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == m_anchorMin) return;
    m_anchorMin = value;
    Recalculate();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == m_anchorMax) return;
    m_anchorMax = value;
    Recalculate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == m_anchorMin && max == m_anchorMax) return;
    m_anchorMin = min;
    m_anchorMax = max;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (value == m_anchoredPosition) return;
    m_anchoredPosition = value;
    Recalculate();
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {m_anchoredPosition.x, m_anchoredPosition.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    m_anchoredPosition = value.XY();
    const Vector3 local = localPosition();
    // Stores z through the base class, since the override here would derive a new anchored
    // position from the old x and y. Recalculate then replaces x and y and keeps this z.
    Transform::SetLocalPosition({local.x, local.y, value.z});
    Recalculate();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == m_sizeDelta) return;
    m_sizeDelta = value;
    Recalculate();
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == m_pivot) return;
    m_pivot = value;
    Recalculate();
}

// An anchored position of 10 with a sizeDelta of 100 and a pivot of 0.5 gives -40 here and 60 for
// offsetMax.
Vector2 RectTransform::offsetMin() const {
    return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::offsetMax() const {
    return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2{1.0f, 1.0f} - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Moving the lower-left corner by d grows the size by -d; the pivot point moves by the part
    // of d that the pivot does not sit on, so the upper-right corner stays put.
    const Vector2 d = value - offsetMin();
    m_sizeDelta -= d;
    m_anchoredPosition += Vector2::Scale(d, Vector2{1.0f, 1.0f} - m_pivot);
    Recalculate();
}

// Mirror of SetOffsetMin, holding the lower-left corner still. With size 100, pivot 0.5 and
// position 0, raising the offset from 50 to 70 gives size 120 and position 10, and offsetMin stays
// -50.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 d = value - offsetMax();
    m_sizeDelta += d;
    m_anchoredPosition += Vector2::Scale(d, m_pivot);
    Recalculate();
}

// Inverts the sum in RecalculateSelf, where local position is the anchor reference plus the
// anchored position. The base call comes before Recalculate because that reads z back from the
// transform.
void RectTransform::SetLocalPosition(Vector3 position) {
    m_anchoredPosition = position.XY() - AnchorReference();
    Transform::SetLocalPosition(position);
    Recalculate();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = m_rect;
    return {Vector3{r.x, r.y, 0.0f}, Vector3{r.x, r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.y, 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const core::Matrix4x4 world = localToWorldMatrix();
    for (Vector3& c : corners) c = world.MultiplyPoint(c);
    return corners;
}

Rect RectTransform::GetScreenRect() const {
    const Canvas* canvas = gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
    const render::Camera* camera = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    // The bounds start inverted so that the first corner replaces all four. Taking the extremes of
    // every corner keeps the box right for a rotated rectangle.
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (const Vector3& corner : GetWorldCorners()) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, corner);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// In a parent 400 wide, anchors at 0.25 and 0.75 already span 200, so asking for 300 stores a
// sizeDelta of 100. With no parent RectTransform the span is zero and sizeDelta becomes the size
// itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRectTransform();
    const Vector2 parentSize = parent ? Vector2{parent->m_rect.width, parent->m_rect.height} : Vector2{};
    Vector2 delta = m_sizeDelta;
    const Vector2 spread = Vector2::Scale(m_anchorMax - m_anchorMin, parentSize);
    AxisRef(delta, axis) = size - (axis == Axis::Horizontal ? spread.x : spread.y);
    SetSizeDelta(delta);
}

// For the right edge with inset 10, size 100 and pivot 0.5, both x anchors become 1 and the
// position -10 - 50 = -60; the left edge would give 0 and 60. The other axis keeps its values.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = (edge == Edge::Top || edge == Edge::Bottom) ? Axis::Vertical : Axis::Horizontal;
    const bool fromMax = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromMax ? 1.0f : 0.0f;
    Vector2 min = m_anchorMin, max = m_anchorMax, delta = m_sizeDelta, position = m_anchoredPosition;
    AxisRef(min, axis) = anchor;
    AxisRef(max, axis) = anchor;
    AxisRef(delta, axis) = size;
    const float pivot = axis == Axis::Horizontal ? m_pivot.x : m_pivot.y;
    AxisRef(position, axis) = fromMax ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    // Assigned directly rather than through the setters, so listeners and children see one
    // recomputation instead of several half-finished placements.
    m_anchorMin = min;
    m_anchorMax = max;
    m_sizeDelta = delta;
    m_anchoredPosition = position;
    Recalculate();
}

RectTransform* RectTransform::parentRectTransform() const {
    return dynamic_cast<RectTransform*>(parent());
}

void RectTransform::ForceUpdateRectTransforms() { Recalculate(true); }

void RectTransform::Awake() {
    // Children created before this transform replaced a plain one measured a zero-sized parent.
    Recalculate(true);
}

// The local position is refreshed even if the rectangle keeps its size, but children are visited
// only when it changed.
void RectTransform::OnParentChanged() { Recalculate(); }

void RectTransform::CopyPlacementFrom(const core::Transform& other) {
    Transform::CopyPlacementFrom(other);
    m_anchoredPosition = other.localPosition().XY();
    // The object still lists the old transform, so the children are left to Awake.
    RecalculateSelf();
}

// For a parent rectangle starting at x = -200 and 400 wide, anchors 0.25 and 0.75 lie at -100 and
// 100, and a pivot of 0.5 picks 0. An object not yet attached is measured against an empty
// rectangle.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = gameObject() ? parentRectTransform() : nullptr;
    const Rect p = parent ? parent->m_rect : Rect{};
    const Vector2 size{p.width, p.height};
    const Vector2 lo = Vector2{p.x, p.y} + Vector2::Scale(m_anchorMin, size);
    const Vector2 hi = Vector2{p.x, p.y} + Vector2::Scale(m_anchorMax, size);
    return lo + Vector2::Scale(hi - lo, m_pivot);
}

// The result covers the rectangle only, not the position. A width of 100 with pivot 0.5 starts at
// x = -50, which keeps the pivot at the local origin.
bool RectTransform::RecalculateSelf() {
    const RectTransform* parent = gameObject() ? parentRectTransform() : nullptr;
    const Rect p = parent ? parent->m_rect : Rect{};
    const Vector2 parentSize{p.width, p.height};
    const Vector2 size = Vector2::Scale(m_anchorMax - m_anchorMin, parentSize) + m_sizeDelta;
    const Rect next{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    const Vector2 local = AnchorReference() + m_anchoredPosition;
    Transform::SetLocalPosition({local.x, local.y, localPosition().z});
    const bool changed = !(next == m_rect);
    m_rect = next;
    return changed;
}

void RectTransform::Recalculate(bool force) {
    const bool changed = RecalculateSelf();
    core::GameObject* object = gameObject();
    // A pure move ends here: children are placed relative to this rectangle in local coordinates,
    // so theirs stay valid.
    if ((!changed && !force) || object == nullptr) return;
    // Components are told before the children are recomputed, so a handler sees this object's new
    // rectangle but still the children's old ones.
    for (int i = 0; i < object->componentCount(); ++i) {
        if (auto* behaviour = dynamic_cast<UIBehaviour*>(object->GetComponentAt(i))) {
            behaviour->OnRectTransformDimensionsChange();
        }
    }
    for (int i = 0; i < object->childCount(); ++i) {
        // A child with a plain Transform ends the descent, because whatever lies below it measures
        // against an empty parent rectangle and not this one.
        if (auto* child = dynamic_cast<RectTransform*>(object->GetChild(i)->transform())) {
            child->Recalculate(force);
        }
    }
}

}  // namespace engine::ui
