#pragma once

#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace engine::ui {

// Places children in a grid of equal cells: cellSize each, spacing between them, filled row by
// row (startAxis Horizontal) or column by column from startCorner. The number of columns is
// fixed (FixedColumnCount), the number of rows is fixed (FixedRowCount), or as many columns fit
// the width (Flexible). The block of cells is placed in the padded area by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    core::Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(core::Vector2 size);
    core::Vector2 spacing() const { return m_spacing; }
    void SetSpacing(core::Vector2 spacing);
    Corner startCorner() const { return m_startCorner; }
    void SetStartCorner(Corner corner);
    Axis startAxis() const { return m_startAxis; }
    void SetStartAxis(Axis axis);
    Constraint constraint() const { return m_constraint; }
    void SetConstraint(Constraint constraint);
    // Columns or rows for the fixed constraints; at least 1.
    int constraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count);

protected:
    void CalcAlongAxis(int axis) override;
    void SetChildrenAlongAxis(int axis) override;

private:
    core::Vector2 m_cellSize{100.0f, 100.0f};
    core::Vector2 m_spacing{};
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

}  // namespace engine::ui
