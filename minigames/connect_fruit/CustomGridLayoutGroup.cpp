/*
 * Sizes a grid's cells as squares and centres what is left over in the last row.
 * SetChildrenAlongAxis drives both steps around the toolkit's own placement: UpdateCellSize before
 * it, CenterLastRow after the vertical pass. Both start from constraintCount raised to at least 1,
 * so a count of 0 cannot cause a division by zero.
 */
#include "minigames/connect_fruit/CustomGridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::Vector2;

namespace {

int ChildCount(const engine::ui::LayoutGroup& grid) {
    return static_cast<int>(grid.rectChildren().size());
}

}  // namespace

void CustomGridLayoutGroup::UpdateCellSize() {
    const engine::ui::RectTransform* rect = rectTransform();
    const int children = ChildCount(*this);
    if (rect == nullptr || children == 0) return;
    const int cols = std::max(1, constraintCount());
    const int rows = (children + cols - 1) / cols;
    const engine::ui::RectOffset pad = padding();
    const Vector2 size{rect->rect().width, rect->rect().height};
    const float width = (size.x - pad.horizontal() - spacing().x * (cols - 1)) / cols;
    const float height = (size.y - pad.vertical() - spacing().y * (rows - 1)) / rows;
    // Rounded down to whole units. For 640 x 500 without padding, spacing 10, 4 columns and 10
    // children, the width allows 152.5 and the height 160, so side is 152.
    const float side = std::floor(std::min(width, height));
    if (!(side > 0.0f)) return;  // before the first layout, or no room at all
    if (cellSize() != Vector2{side, side}) SetCellSize({side, side});
}

void CustomGridLayoutGroup::CenterLastRow() {
    const int children = ChildCount(*this);
    if (children == 0) return;
    const int cols =
        constraint() == Constraint::FixedColumnCount
            ? std::max(1, constraintCount())
            : (children + std::max(1, constraintCount()) - 1) / std::max(1, constraintCount());
    const int inLastRow = children % cols;
    if (inLastRow == 0) return;
    // 10 children in 4 columns leave 2 in the last row: with cell 152 and spacing 10 they move
    // right by (152 + 10) x 2 x 0.5 = 162.
    const float shift = (cellSize().x + spacing().x) * static_cast<float>(cols - inLastRow) * 0.5f;
    const auto& rects = rectChildren();
    for (int i = children - inLastRow; i < children; ++i) {
        engine::ui::RectTransform* child = rects[static_cast<std::size_t>(i)];
        child->SetAnchoredPosition(child->anchoredPosition() + Vector2{shift, 0.0f});
    }
}

void CustomGridLayoutGroup::SetChildrenAlongAxis(int axis) {
    // The cells are sized before the toolkit places them, so one pass places them at their
    // final size.
    UpdateCellSize();
    engine::ui::GridLayoutGroup::SetChildrenAlongAxis(axis);
    if (axis == 1) CenterLastRow();
}

}  // namespace colorwood
