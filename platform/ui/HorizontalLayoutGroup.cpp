/*
 * Lays children out in a row by measuring them first and then sharing out the width received.
 * Measuring adds the children's sizes along the row and takes the largest across it, and the
 * totals are reported through the base class. Placing along the row reads those totals back, so
 * the horizontal measurement must come first. It then picks one factor between minimum and
 * preferred size and one share of spare width, and applies both to each child. Both stages get
 * child sizes from the same helper, which keeps the reported totals in step with the placement.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void HorizontalLayoutGroup::SetSpacing(float spacing) {
    m_spacing = spacing;
    SetLayoutDirty();
}
void HorizontalLayoutGroup::SetChildControlWidth(bool control) {
    m_controlWidth = control;
    SetLayoutDirty();
}
void HorizontalLayoutGroup::SetChildControlHeight(bool control) {
    m_controlHeight = control;
    SetLayoutDirty();
}
void HorizontalLayoutGroup::SetChildForceExpandWidth(bool expand) {
    m_expandWidth = expand;
    SetLayoutDirty();
}
void HorizontalLayoutGroup::SetChildForceExpandHeight(bool expand) {
    m_expandHeight = expand;
    SetLayoutDirty();
}

HorizontalLayoutGroup::Sizes HorizontalLayoutGroup::ChildSizes(const RectTransform* child,
                                                               int axis) const {
    const bool control = axis == 0 ? m_controlWidth : m_controlHeight;
    const bool expand = axis == 0 ? m_expandWidth : m_expandHeight;
    Sizes s{};
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size is not controlled reports its current size as both minimum and
        // preferred, so it has no range to shrink over.
        s.min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        s.preferred = s.min;
        s.flexible = 0.0f;
    }
    // Expansion raises a flexible size below 1 to 1 but keeps a larger one, so a child asking for
    // 3 still gets three times the share.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalLayoutGroup::CalcAlongAxis(int axis) {
    const RectOffset pad = padding();
    const float combinedPadding = axis == 0 ? pad.horizontal() : pad.vertical();
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    const auto& children = rectChildren();
    for (const RectTransform* child : children) {
        const Sizes s = ChildSizes(child, axis);
        if (axis == 0) {
            totalMin += s.min + m_spacing;
            totalPreferred += s.preferred + m_spacing;
            totalFlexible += s.flexible;
        } else {
            totalMin = std::max(totalMin, s.min + combinedPadding);
            totalPreferred = std::max(totalPreferred, s.preferred + combinedPadding);
            totalFlexible = std::max(totalFlexible, s.flexible);
        }
    }
    // The loop adds a spacing after each child, and the last one has no gap behind it. Without
    // children the totals stay at the padding alone.
    if (axis == 0 && !children.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const RectOffset pad = padding();
    const float size = axis == 0 ? rectSize().x : rectSize().y;
    const bool control = axis == 0 ? m_controlWidth : m_controlHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const auto& children = rectChildren();
    if (axis == 1) {
        const float inner = size - pad.vertical();
        for (RectTransform* child : children) {
            const Sizes s = ChildSizes(child, 1);
            // With inner height 80, minimum 20 and preferred 50, an inflexible child gets 50 and a
            // flexible one 80.
            const float space = std::clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            const float start = GetStartOffset(1, space);
            if (control) {
                SetChildAlongAxis(child, 1, start, space);
            } else {
                // The child keeps its own height and is aligned inside its space: a height of 30
                // in 80 at alignment 0.5 starts 25 further in.
                SetChildAlongAxis(child, 1, start + (space - child->sizeDelta().y) * alignment);
            }
        }
        return;
    }
    const float totalMin = minWidth();
    const float totalPreferred = preferredWidth();
    const float totalFlexible = flexibleWidth();
    float pos = static_cast<float>(pad.left);
    float flexibleShare = 0.0f;
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            // The totals include padding, while the start offset is asked for the content alone,
            // so the padding is taken off.
            pos = GetStartOffset(0, totalPreferred - pad.horizontal());
        } else {
            // Spare width per unit of flexibility: 60 spare over a total of 3 gives 20, so a child
            // with flexible 2 grows by 40.
            flexibleShare = surplus / totalFlexible;
        }
    }
    // Between the minimum and the preferred total, children shrink in proportion.
    float toward = 0.0f;
    // Equal totals leave nothing to interpolate and would make the divisor zero.
    if (totalMin != totalPreferred) {
        // Totals of 100 and 200 in a width of 150 give 0.5, so each child ends halfway between its
        // minimum and preferred size.
        toward = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        const Sizes s = ChildSizes(child, 0);
        float childSize = s.min + (s.preferred - s.min) * toward;
        childSize += s.flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(child, 0, pos, childSize);
        } else {
            SetChildAlongAxis(child, 0, pos + (childSize - child->sizeDelta().x) * alignment);
        }
        // Advances by the share given, not by the child's own width, so a child that keeps its
        // size still occupies its full slot.
        pos += childSize + m_spacing;
    }
}

}  // namespace engine::ui
