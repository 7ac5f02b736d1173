#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventHandlers.h"

namespace colorwood {

// A picture slot of the shadow game that the child drags onto a shadow. ID is the picture it
// shows (its index in the category's list); isComplete once it has been matched. Pressing it
// shrinks it a little and lets the shadow under the finger see the pointer; releasing it asks
// the game to judge the drop.
class DragGame2 : public engine::core::Component,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IPointerUpHandler {
public:
    int ID = 0;
    // Its anchored position at scene start, where it returns (canvas units; anchored, so the
    // safe-area fit of its parents does not move it).
    engine::core::Vector2 starPosition;
    bool isComplete = false;

    static constexpr float kMoveSeconds = 0.2f;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    // Back to its slot in kMoveSeconds at the resting scale, ready to be dragged again.
    void ResetPosition();
    // Matched: back in its slot at once, at the resting scale, never dragged again.
    void ValidItem();

protected:
    void Start() override;

private:
    void SetTakesHits(bool takes);
};

}  // namespace colorwood
