#pragma once

#include "platform/ui/GridLayoutGroup.h"

namespace colorwood {

// The fruit puzzle's row grid: the toolkit's grid with square cells as large as the rectangle
// allows for its column count and children (UpdateCellSize), and the last, incomplete row
// centred (CenterLastRow). The cell size is changed only when it differs, so the grid settles
// after one pass instead of laying itself out again every frame.
class CustomGridLayoutGroup : public engine::ui::GridLayoutGroup {
public:
    // side = min((width - padding - spacing x (cols - 1)) / cols,
    //            (height - padding - spacing y x (rows - 1)) / rows), rows = ceil(children / cols).
    // Nothing with no children, no rectangle yet or no room (a side of 0 or less).
    void UpdateCellSize();
    // Moves the children of an incomplete last row right by half the missing cells.
    void CenterLastRow();

protected:
    void SetChildrenAlongAxis(int axis) override;
};

}  // namespace colorwood
