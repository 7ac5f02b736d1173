/*
 * Sizes and places children on a grid of equal cells, in two stages. The sizing stage turns the
 * child count and the constraint into a column or row count, and that into the width and height
 * reported for the group. The placing stage derives the counts again from the rectangle actually
 * received, works out the block of occupied cells, aligns it and gives each child its cell. The
 * width must be settled before the vertical sizing, because a flexible grid derives its rows from
 * the columns that fit that width. Setters only store a value and mark the layout dirty.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::SetCellSize(core::Vector2 size) {
    m_cellSize = size;
    SetLayoutDirty();
}
void GridLayoutGroup::SetSpacing(core::Vector2 spacing) {
    m_spacing = spacing;
    SetLayoutDirty();
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
    m_startCorner = corner;
    SetLayoutDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
    m_startAxis = axis;
    SetLayoutDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
    m_constraint = constraint;
    SetLayoutDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    // A count of 0 would reach the placing code as the line length, where child indices are
    // divided by it.
    m_constraintCount = std::max(1, count);
    SetLayoutDirty();
}

namespace {

// Rounds up so that a partly filled line still counts: 7 children at 3 per line give (7 + 2) / 3 =
// 3 lines.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// How many cells of size cell with spacing fit in length (at least 1).
int CellsThatFit(float length, float cell, float spacing) {
    if (cell + spacing <= 0.0f) return INT_MAX;
    // The small tolerance keeps an exact fit from being lost to rounding.
    const float fit = std::floor((length + spacing + 0.001f) / (cell + spacing));
    // The cap comes before the cast because converting a float beyond int's range is undefined.
    // The floor of 1 covers a length smaller than one cell. With length 320, cell 100 and spacing
    // 10, 330.001 / 110 gives 3.
    return std::max(1, static_cast<int>(std::min(fit, 1.0e9f)));
}

}  // namespace

void GridLayoutGroup::CalcAlongAxis(int axis) {
    const int count = static_cast<int>(rectChildren().size());
    const RectOffset pad = padding();
    if (axis == 0) {
        int minColumns = 1;
        int preferredColumns = 1;
        if (m_constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = m_constraintCount;
        } else if (m_constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, m_constraintCount);
        } else {
            // A flexible grid can shrink to one column but prefers a roughly square shape: 10
            // children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // A row of n cells has n - 1 gaps, so one spacing comes off: 3 columns of 100 with spacing
        // 10 need 330 - 10 = 320 plus padding.
        SetLayoutInputForAxis(pad.horizontal() + (m_cellSize.x + m_spacing.x) * minColumns - m_spacing.x,
                              pad.horizontal() + (m_cellSize.x + m_spacing.x) * preferredColumns - m_spacing.x,
                              -1.0f, 0);
        return;
    }
    int rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, m_constraintCount);
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
    } else {
        const int columns = CellsThatFit(rectSize().x - pad.horizontal(), m_cellSize.x, m_spacing.x);
        rows = CeilDiv(count, columns);
    }
    const float height = pad.vertical() + (m_cellSize.y + m_spacing.y) * rows - m_spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetChildrenAlongAxis(int axis) {
    // Cells need both axes' counts, so everything is placed in the vertical pass.
    if (axis == 0) return;
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    // The clamps below use the child count as upper bound with 1 as lower, and std::clamp requires
    // the bounds to be in order.
    if (count == 0) return;
    const RectOffset pad = padding();
    const core::Vector2 size = rectSize();
    int columns = 1;
    int rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        columns = m_constraintCount;
        rows = CeilDiv(count, columns);
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
        columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(size.x - pad.horizontal(), m_cellSize.x, m_spacing.x);
        rows = CellsThatFit(size.y - pad.vertical(), m_cellSize.y, m_spacing.y);
    }
    const int perLine = m_startAxis == Axis::Horizontal ? columns : rows;
    int usedColumns = 0;
    int usedRows = 0;
    if (m_startAxis == Axis::Horizontal) {
        // Only occupied cells count for alignment: 2 children in a grid of 5 columns form a block
        // 2 wide and 1 high, which is then centred or pushed to a side as such.
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    const float needX = usedColumns * m_cellSize.x + (usedColumns - 1) * m_spacing.x;
    const float needY = usedRows * m_cellSize.y + (usedRows - 1) * m_spacing.y;
    const float startX = GetStartOffset(0, needX);
    const float startY = GetStartOffset(1, needY);
    const bool fromRight = m_startCorner == Corner::UpperRight || m_startCorner == Corner::LowerRight;
    const bool fromBottom = m_startCorner == Corner::LowerLeft || m_startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // The index splits into a position in the line and the line's number. With 3 per line,
        // child 4 lands at x 1, y 1 when filling by rows.
        int x = m_startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = m_startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirroring within the occupied block leaves the block where alignment put it: with 3 used
        // columns, x 0 becomes 2.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(children[i], 0, startX + (m_cellSize.x + m_spacing.x) * x, m_cellSize.x);
        SetChildAlongAxis(children[i], 1, startY + (m_cellSize.y + m_spacing.y) * y, m_cellSize.y);
    }
}

}  // namespace engine::ui
