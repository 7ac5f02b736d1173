/*
 * Drives one rebuild of a layout container: it gathers the children to place, lets a subclass
 * total their sizes, then lets it position them, first along x and then along y. Setters and
 * enabling only raise the dirty flag; the work waits for RunLayout, which also compares a snapshot
 * of the children with the last one to notice edits that marked nothing. Subclasses report totals
 * through SetLayoutInputForAxis and place through GetStartOffset and SetChildAlongAxis, so
 * padding, alignment and anchoring are handled here alone.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

using core::Vector2;

void LayoutGroup::SetPadding(RectOffset padding) {
    if (padding == m_padding) return;
    m_padding = padding;
    SetLayoutDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment == m_childAlignment) return;
    m_childAlignment = alignment;
    SetLayoutDirty();
}

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void LayoutGroup::OnEnable() {
    SetLayoutDirty();
    // The parent's layout may size this group by its preferred size.
    if (RectTransform* parent = rectTransform() ? rectTransform()->parentRectTransform() : nullptr) {
        LayoutRebuilder::MarkLayoutForRebuild(parent);
    }
}

void LayoutGroup::OnDisable() {
    if (RectTransform* parent = rectTransform() ? rectTransform()->parentRectTransform() : nullptr) {
        LayoutRebuilder::MarkLayoutForRebuild(parent);
    }
}

// The list holds raw, non-owning pointers and is refilled on every pass, so it is only as current
// as the last call. Sibling order is kept.
void LayoutGroup::CollectChildren() {
    m_rectChildren.clear();
    const core::GameObject* object = gameObject();
    if (object == nullptr) return;
    for (int i = 0; i < object->childCount(); ++i) {
        const core::GameObject* child = object->GetChild(i);
        if (!child->activeSelf()) continue;
        auto* rect = dynamic_cast<RectTransform*>(child->transform());
        if (rect == nullptr || LayoutUtility::IsIgnored(rect)) continue;
        m_rectChildren.push_back(rect);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0);
}

void LayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    CalcAlongAxis(1);
}

// Leaves the current state in m_scratch, which RunLayout swaps into m_lastChildren. Ignored
// children are recorded too, and the comparison follows sibling order, so reordering alone counts
// as a change.
bool LayoutGroup::ChildrenChanged() {
    m_scratch.clear();
    const core::GameObject* object = gameObject();
    for (int i = 0; object != nullptr && i < object->childCount(); ++i) {
        const core::GameObject* child = object->GetChild(i);
        if (!child->activeSelf()) continue;
        auto* rect = dynamic_cast<RectTransform*>(child->transform());
        if (rect == nullptr) continue;
        m_scratch.push_back({rect, rect->sizeDelta(), rect->pivot()});
    }
    return m_scratch != m_lastChildren;
}

// Widths are applied before the vertical totals are computed, so a height that depends on width
// sees the final one. The flag is cleared first so that a mark made during the pass survives to
// the next run.
void LayoutGroup::RunLayout(bool force) {
    if (!force && !m_layoutDirty && !ChildrenChanged()) return;
    m_layoutDirty = false;
    CalculateLayoutInputHorizontal();
    SetChildrenAlongAxis(0);
    CalculateLayoutInputVertical();
    SetChildrenAlongAxis(1);
    // Remember the children as placed, so the next walk sees only later changes.
    ChildrenChanged();
    std::swap(m_lastChildren, m_scratch);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
    if (axis == 0) {
        m_totalMin.x = totalMin;
        m_totalPreferred.x = totalPreferred;
        m_totalFlexible.x = totalFlexible;
    } else {
        m_totalMin.y = totalMin;
        m_totalPreferred.y = totalPreferred;
        m_totalFlexible.y = totalFlexible;
    }
}

// Relies on TextAnchor counting row by row, three to a row from the upper left. Value 5 gives 5 %
// 3 = 2, so 1 on x, and 5 / 3 = 1 in integer division, so 0.5 on y.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(m_childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

core::Vector2 LayoutGroup::rectSize() const {
    const RectTransform* rt = rectTransform();
    return rt ? Vector2{rt->rect().width, rt->rect().height} : Vector2{};
}

// With a width of 200, 10 of padding on each side and 100 needed, the surplus is 80; centred, the
// block starts at 10 + 40 = 50. A negative surplus is not clamped, so centred content that is too
// long spills over both ends.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const float available = axis == 0 ? rectSize().x : rectSize().y;
    const float surplus = available - required;
    return (axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (child == nullptr) return;
    Vector2 delta = child->sizeDelta();
    (axis == 0 ? delta.x : delta.y) = size;
    // The size must be stored before the position, because the overload called next reads
    // sizeDelta back to find the pivot.
    child->SetSizeDelta(delta);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    if (child == nullptr) return;
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the child's
    // real size.
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Vector2 position = child->anchoredPosition();
    const Vector2 size = child->sizeDelta();
    if (axis == 0) {
        position.x = pos + size.x * child->pivot().x;
    } else {
        // Local y grows upwards, hence the negation. A pos of 10, height 40 and pivot 0.5 give -10
        // - 20 = -30.
        position.y = -pos - size.y * (1.0f - child->pivot().y);
    }
    child->SetAnchoredPosition(position);
}

}  // namespace engine::ui
