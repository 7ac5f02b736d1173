#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

// Space kept free inside a layout's rectangle, canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// The base of the layout groups: places the active children of its object (those with a
// RectTransform and not ignoring layout) and reports the size the arrangement needs. It rebuilds
// when dirty: a setting changed, its rectangle changed size, or a child was added, removed,
// activated, deactivated, resized or re-pivoted since the last rebuild. Children it places are
// anchored to its upper-left corner; positions along y are measured downwards from the top.
class LayoutGroup : public UIBehaviour, public ILayoutElement {
public:
    RectOffset padding() const { return m_padding; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    RectTransform* rectTransform() const;
    // The children placed at the last rebuild, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return m_rectChildren; }

    void SetLayoutDirty() { SetLayoutDirtyFlag(); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return m_totalMin.x; }
    float preferredWidth() const override { return m_totalPreferred.x; }
    float flexibleWidth() const override { return m_totalFlexible.x; }
    float minHeight() const override { return m_totalMin.y; }
    float preferredHeight() const override { return m_totalPreferred.y; }
    float flexibleHeight() const override { return m_totalFlexible.y; }

    void RunLayout(bool force) override;

protected:
    LayoutGroup() : UIBehaviour(kLayoutGroup) {}

    // Computes the totals of one axis (0 horizontal, 1 vertical) with SetLayoutInputForAxis.
    virtual void CalcAlongAxis(int axis) = 0;
    // Places the children along one axis.
    virtual void SetChildrenAlongAxis(int axis) = 0;

    void OnRectTransformDimensionsChange() override { SetLayoutDirtyFlag(); }
    void OnEnable() override;
    void OnDisable() override;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0, 0.5 or 1: where childAlignment puts surplus space on an axis (x: left to right, y: top
    // to bottom).
    float GetAlignmentOnAxis(int axis) const;
    // The offset from the left or top edge of a block requiredSpaceWithoutPadding long.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors child to the upper-left corner and puts its near edge pos from the left or top
    // edge, sized size (the second form keeps the child's size).
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    core::Vector2 rectSize() const;
    // Refreshes rectChildren from the object's children.
    void CollectChildren();

private:
    struct ChildState {
        RectTransform* rect;
        core::Vector2 sizeDelta;
        core::Vector2 pivot;
        bool operator==(const ChildState&) const = default;
    };
    // True when the children or their sizes differ from the last rebuild.
    bool ChildrenChanged();

    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> m_rectChildren;
    std::vector<ChildState> m_lastChildren;
    std::vector<ChildState> m_scratch;
    core::Vector2 m_totalMin;
    core::Vector2 m_totalPreferred;
    core::Vector2 m_totalFlexible;
};

}  // namespace engine::ui
