#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app_shell/services/ImageManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class Image;
class RawImage;
class Text;
}  // namespace engine::ui

namespace colorwood {

// One cell of the home screen's coloring-page grid. It shows a page's line-art thumbnail (with
// a coin lock and price while the page is for sale), the thumbnail of the child's saved picture
// of the page (read through LoadManager's queue), or it is a promotion tile for another app of
// the maker. A tap opens the page, sells it, or opens the promoted app's store page.
class SetImage : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    int ImageID = 0;
    // The picture area.
    engine::core::Ref<engine::ui::RawImage> image;
    bool LockedByCoins = false;
    // The loading indicator; its first child carries the LoadingAnimator ("play").
    engine::core::Ref<engine::core::GameObject> Loading;
    bool IsPromo = false;
    engine::core::Ref<engine::core::GameObject> PromoIcon;
    engine::core::Ref<engine::ui::Image> CoinsIcon;
    engine::core::Ref<engine::ui::Text> CoinsText;
    // Saved-picture thumbnail name, or the promotion icon's file name.
    std::string FileName;
    // A promotion icon has been shown; it is not fetched again.
    bool isLoading = false;
    // Package id of the promoted app.
    std::string url;
    // The cell shows a saved picture.
    bool isModify = false;
    // The cell's picture is in place.
    bool isloaded = false;

    // The price in coins.
    int coins() const { return m_coins; }
    void SetCoins(int value) { m_coins = value; }
    // Category id of the page.
    int CategoryID() const { return m_categoryId; }
    void SetCategoryID(int value) { m_categoryId = value; }

    // Shows a page thumbnail; isLockedByCoins and price (coins) give the coin lock.
    void ChargeOrigineImage(std::shared_ptr<engine::render::Texture2D> texture,
                            bool isLockedByCoins, int price);
    // The same with the catalog's picture of the page, decoded off the main thread: the lock
    // shows at once, the picture a few frames later (unless the cell shows something else by
    // then). Building a grid of many cells thus decodes nothing on the main thread.
    void ChargeOrigineImage(const ImageManager::Texture& art, bool isLockedByCoins, int price);
    // Shows the saved picture whose thumbnail file (in the artwork folder) is fileName, queued
    // with LoadManager.
    void ChargeImage(const std::string& fileName);
    // Turns the cell into a promotion tile for package with the icon file fileName; nothing
    // when isPromoTile is false.
    void ChargeImage(bool isPromoTile, const std::string& package, const std::string& fileName);
    // A promotion icon is in place: shows it, fading in over kIconFade seconds. A plain
    // picture (the icon could not be had) is shown the same way, but the tile tries again
    // the next time it becomes active.
    void ShowPromoIcon(std::shared_ptr<engine::render::Texture2D> texture, bool plain = false);
    // A saved-picture thumbnail has loaded: shows it, scaled to the cell.
    void OnImageLoaded(std::shared_ptr<engine::render::Texture2D> texture);
    // What a saved-picture cell shows when its thumbnail cannot be read: the page's own picture
    // with its lock, as ChargeOrigineImage takes them.
    void SetPageArt(const ImageManager::Texture& art, bool isLockedByCoins, int price);
    // The saved-picture thumbnail cannot be read: shows the page art instead.
    void OnImageFailed();
    // The catalog cannot describe the page (no picture, or a price that cannot be read): the
    // cell shows its lock without a price and a tap neither opens nor sells it.
    void SetUnavailable();
    bool IsUnavailable() const { return m_unavailable; }
    // The coin wallet sold the page: appends its registry entry and lifts the lock.
    void UnlockByCoins();
    // The visible window of the grid: hides or shows the picture area (promotion tiles keep it).
    void OnScroll(bool visible);
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    static constexpr float kIconFade = 0.1f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Shake();
    void SetLoadingPlay(bool play);
    engine::core::Routine LoadPromoIcon();

    int m_coins = 0;
    int m_categoryId = 0;
    bool m_unavailable = false;
    std::optional<ImageManager::Texture> m_pageArt;
    // The read of the page's picture under way, if any; dropped with the cell.
    std::shared_ptr<engine::io::WebRequest> m_artRequest;
    bool m_pageLocked = false;
    int m_pagePrice = 0;
};

}  // namespace colorwood
