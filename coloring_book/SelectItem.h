#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::core {
class GameObject;
}
namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
class Text;
class Toggle;
}  // namespace engine::ui

namespace colorwood {

// What a pattern button and a sticker button share: the picture it lays, its id, its coin lock
// and price, and the tap that picks it or, while it is for sale, opens the coin panel. Once
// paid it is free for good (its registry entry is appended).
class SelectItem : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    std::shared_ptr<engine::render::Texture2D> texture;
    int ID = 0;
    bool LockedByCoin = false;
    int Price = 0;
    engine::core::Ref<engine::ui::RawImage> rawImage;
    engine::core::Ref<engine::core::GameObject> CoinsIcon;
    engine::core::Ref<engine::ui::Text> PriceText;
    engine::core::Ref<engine::ui::Toggle> toggle;

    // Configures the button; a locked item whose entry is in the registry starts free.
    void SetImage(std::shared_ptr<engine::render::Texture2D> picture, int id, bool coinLock, int price);
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    virtual void OnClick(bool withSound) = 0;
    virtual void UnlockByCoins();

protected:
    // "Pattern_4", "Sticker_7".
    virtual std::string Entry() const = 0;
    // Records this button as the last tapped of its kind.
    virtual void Remember() = 0;
    void Free();
};

}  // namespace colorwood
