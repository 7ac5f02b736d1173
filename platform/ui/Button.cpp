/*
 * Fires onClick for a left-button click or a direct Press call, provided the button is active and
 * interactable.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (gameObject() == nullptr || !IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
