/*
 * Passes a left-button click on to onTap, ignoring other buttons and an unset callback.
 */
#include "coloring_book/ToolToggleTap.h"

#include "platform/ui/EventData.h"

namespace colorwood {

void ToolToggleTap::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (eventData.button != engine::ui::PointerEventData::InputButton::Left) return;
    if (onTap) onTap();
}

}  // namespace colorwood
