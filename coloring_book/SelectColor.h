#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::core {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace colorwood {

// A color or glitter button of the tool list (also a toggle of the colors' group). A tap
// picks the color for the canvas, or opens the coin panel when the color is for sale; once
// paid, it is free for good and picked.
class SelectColor : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    engine::core::Ref<engine::ui::Image> _image;
    engine::core::Color _color{1, 1, 1, 1};
    bool isGlitter = false;
    int ID = 0;
    bool LockedByCoin = false;
    int Price = 0;
    engine::core::Ref<engine::core::GameObject> CoinsIcon;
    engine::core::Ref<engine::ui::Text> PriceText;
    engine::core::Ref<engine::ui::Toggle> toggle;

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    // Picks the color with its click sound; Set does it silently and keeps the tool.
    void OnClick();
    void Set();
    void SetColor(engine::core::Color color, bool glitter, int id);
    void Unlock();
    void UnlockByCoins();

private:
    void Pick();
};

}  // namespace colorwood
