#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

// A control the child taps: a press and a release on the same button (the event system's click)
// fires onClick, once, while the button is interactable and active. Other mouse buttons and
// presses that turned into drags do nothing.
class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;

    Button() = default;

    // The listeners run in the order they were added; see UIEvent.
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;

    // Fires onClick as a tap would, when the button is active and interactable; for scripts and
    // for other controls that forward a tap.
    void Press();
};

}  // namespace engine::ui
