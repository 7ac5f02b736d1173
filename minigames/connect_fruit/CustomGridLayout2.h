#pragma once

#include "platform/ui/GridLayoutGroup.h"

namespace colorwood {

// A grid that fills column by column, with square cells (UpdateCellSize, the rule of
// CustomGridLayoutGroup) and its last, incomplete column centred vertically (CenterLastColumn);
// SpaceY spreads a last column of exactly three a little further apart.
class CustomGridLayout2 : public engine::ui::GridLayoutGroup {
public:
    float SpaceY = 0.0f;

    void UpdateCellSize();
    // Moves the last (children mod rows) children down by half the height they leave free.
    void CenterLastColumn();
    // As CustomGridLayoutGroup::CenterLastRow.
    void CenterLastRow();

protected:
    void SetChildrenAlongAxis(int axis) override;
};

}  // namespace colorwood
