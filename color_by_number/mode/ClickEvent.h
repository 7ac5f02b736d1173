#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace colorwood::bynumber {

class ColoringManager;
class CustomImage;

// The touch handler of the board: on the base picture layer, whose rectangle is the picture.
// A tap (not the end of a drag) becomes a picture pixel, the board's tap rule finds the shape
// under it, and an empty shape of the selected number is filled.
class ClickEvent : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    engine::core::Ref<CustomImage> image;
    engine::core::Ref<ColoringManager> manager;
    bool inProcces = false;

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};

}  // namespace colorwood::bynumber
