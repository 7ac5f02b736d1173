/*
 * Turns a tap on the board into a picture pixel and passes it to ColoringManager::TapAt, which
 * decides whether a shape gets filled. Drags, the end of a pinch and taps before a level is loaded
 * are dropped first.
 */
#include "color_by_number/mode/ClickEvent.h"

#include "color_by_number/board/BoardMapping.h"
#include "color_by_number/board/CustomImage.h"
#include "color_by_number/board/PanZoom.h"
#include "color_by_number/mode/ColoringManager.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace colorwood::bynumber {

void ClickEvent::OnPointerClick(engine::ui::PointerEventData& eventData) {
    CustomImage* layer = image.Get();
    ColoringManager* board = manager.Get();
    if (layer == nullptr || board == nullptr || inProcces || eventData.dragging) return;
    // A finger that stayed down through a pinch lifts without coloring what is under it.
    if (board->panZoom && board->panZoom->pinchedSinceLift()) return;
    const std::shared_ptr<const ShapesData>& level = layer->level();
    if (!level || level->shapes.empty()) return;
    // Blocks a second tap from entering while this one is handled. It is cleared at the single
    // exit below, so an early return added in between would leave the board deaf to taps.
    inProcces = true;
    engine::core::Vector2 local;
    engine::ui::RectTransform* rect = layer->rectTransform();
    if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            rect, eventData.position, eventData.pressEventCamera(), local)) {
        const engine::core::Rect r = rect->rect();
        const BoardMapping mapping(*level, {r.width, r.height}, rect->pivot());
        int x = 0, y = 0;
        mapping.ToPicture(local, x, y);
        board->TapAt(x, y);
    }
    inProcces = false;
}

}  // namespace colorwood::bynumber
