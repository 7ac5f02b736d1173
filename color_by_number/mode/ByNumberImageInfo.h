#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
class Text;
}  // namespace engine::ui

namespace colorwood::bynumber {

// One tile of the by-number gallery: a picture (its authored outline, or the child's
// thumbnail once it is in progress), a coin badge with its price while it must be bought, or,
// for a promotion tile, another app's icon with a spinner until the icon is there.
class ByNumberImageInfo : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    engine::core::Ref<engine::ui::RawImage> image;
    std::string CategoryName;
    std::string ImageName;
    std::string _GameUrl;
    bool isPromo = false;
    std::string FileName;
    engine::core::Ref<engine::core::GameObject> Loading;
    engine::core::Ref<engine::core::GameObject> PromoIcon;
    engine::core::Ref<engine::core::GameObject> CoinIcon;
    engine::core::Ref<engine::ui::Text> Price;
    bool LockedByCoins = false;

    void SetImage(std::shared_ptr<engine::render::Texture2D> texture, const std::string& catName,
                  const std::string& imgName);
    void UpdateImage(std::shared_ptr<engine::render::Texture2D> texture);
    void LockImage(bool flag);
    void SetPromo(bool on, const std::string& appId, const std::string& fileName);
    // The tile's price: the integer in Price's text, or nothing when it is not one.
    std::optional<int> PriceValue() const;

    // Promotion: the app's store page (behind the parental gate); coin-locked: the wallet's
    // sale; else the board for this picture.
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    // Called by the wallet after the sale: the picture joins the unlock registry and the tile
    // shakes.
    void UnlockByCoins();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The app's icon through the cross-promotion icon cache (or the plain picture), once.
    engine::core::Routine LoadPromoIcon();
    bool m_iconAsked = false;
};

}  // namespace colorwood::bynumber
