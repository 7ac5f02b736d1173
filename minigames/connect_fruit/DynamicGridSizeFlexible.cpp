/*
 * Runs one cell sizing at start, on the grid set beforehand or else the one found on the same
 * object; without either it does nothing.
 */
#include "minigames/connect_fruit/DynamicGridSizeFlexible.h"

#include "minigames/connect_fruit/CustomGridLayoutGroup.h"
#include "platform/core/GameObject.h"

namespace colorwood {

void DynamicGridSizeFlexible::Start() {
    if (!gridLayoutGroup) {
        gridLayoutGroup = engine::core::Ref<CustomGridLayoutGroup>(
            gameObject()->GetComponent<CustomGridLayoutGroup>());
    }
    if (gridLayoutGroup) gridLayoutGroup->UpdateCellSize();
}

}  // namespace colorwood
