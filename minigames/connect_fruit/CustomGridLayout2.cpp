/*
 * Lays children out in square cells and then shifts the last column to the middle of the height.
 * Each layout pass goes through SetChildrenAlongAxis, which sizes the cells, lets the toolkit
 * place the children and, on the vertical axis, corrects the last column. The correction adds to
 * positions already set, so it depends on running after the toolkit's placement.
 */
#include "minigames/connect_fruit/CustomGridLayout2.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::Vector2;

void CustomGridLayout2::UpdateCellSize() {
    const engine::ui::RectTransform* rect = rectTransform();
    const int children = static_cast<int>(rectChildren().size());
    if (rect == nullptr || children == 0) return;
    const int cols = std::max(1, constraintCount());
    // Rounds up, so 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = (children + cols - 1) / cols;
    const engine::ui::RectOffset pad = padding();
    const float width = (rect->rect().width - pad.horizontal() - spacing().x * (cols - 1)) / cols;
    const float height = (rect->rect().height - pad.vertical() - spacing().y * (rows - 1)) / rows;
    const float side = std::floor(std::min(width, height));
    if (!(side > 0.0f)) return;
    if (cellSize() != Vector2{side, side}) SetCellSize({side, side});
}

void CustomGridLayout2::CenterLastRow() {
    const int children = static_cast<int>(rectChildren().size());
    if (children == 0) return;
    const int count = std::max(1, constraintCount());
    // With other constraints count is taken as the number of rows: 8 children in 3 rows give (8 +
    // 2) / 3 = 3 columns.
    const int cols =
        constraint() == Constraint::FixedColumnCount ? count : (children + count - 1) / count;
    const int inLastRow = children % cols;
    if (inLastRow == 0) return;
    const float shift = (cellSize().x + spacing().x) * static_cast<float>(cols - inLastRow) * 0.5f;
    for (int i = children - inLastRow; i < children; ++i) {
        engine::ui::RectTransform* child = rectChildren()[static_cast<std::size_t>(i)];
        child->SetAnchoredPosition(child->anchoredPosition() + Vector2{shift, 0.0f});
    }
}

void CustomGridLayout2::CenterLastColumn() {
    const engine::ui::RectTransform* rect = rectTransform();
    const int children = static_cast<int>(rectChildren().size());
    if (rect == nullptr || children == 0) return;
    const float height = rect->rect().height;
    const float step = spacing().y + cellSize().y;
    if (!(step > 0.0f)) return;
    // One spacing is added because n cells have n - 1 gaps: height 430, cell 100 and spacing 10
    // give 440 / 110 = 4 rows.
    const int rows = static_cast<int>(std::floor((height + spacing().y) / step));
    if (rows <= 0) return;
    // A full last column counts as rows, not 0. With those 4 rows and 10 children b is 2, and the
    // drop below is (430 - 210) / 2 = 110.
    const int b = children % rows == 0 ? rows : children % rows;
    const float drop = (height - (cellSize().y * b + spacing().y * (b - 1))) * 0.5f;
    for (int i = children - b; i < children; ++i) {
        engine::ui::RectTransform* child = rectChildren()[static_cast<std::size_t>(i)];
        child->SetAnchoredPosition(child->anchoredPosition() - Vector2{0.0f, drop});
    }
    if (b == 3) {
        engine::ui::RectTransform* first = rectChildren()[static_cast<std::size_t>(children - 3)];
        engine::ui::RectTransform* last = rectChildren()[static_cast<std::size_t>(children - 1)];
        first->SetAnchoredPosition(first->anchoredPosition() - Vector2{0.0f, SpaceY * 0.5f});
        last->SetAnchoredPosition(last->anchoredPosition() + Vector2{0.0f, SpaceY * 0.5f});
    }
}

void CustomGridLayout2::SetChildrenAlongAxis(int axis) {
    UpdateCellSize();
    engine::ui::GridLayoutGroup::SetChildrenAlongAxis(axis);
    if (axis == 1) CenterLastColumn();
}

}  // namespace colorwood
