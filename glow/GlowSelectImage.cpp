/*
 * Fills one gallery tile and decides what a tap on it does. SetImage turns the caller's flags into
 * one of three states (link, on sale or plain), and _ImageClick reads the same fields back to
 * choose between opening the address, showing the coin dialog and opening the painter. The painter
 * path runs through the gallery manager, which is told the picture's id and tile before the panel
 * is shown. A paid unlock is recorded first, then passed to the manager, then shown with a shake.
 */
#include "glow/GlowSelectImage.h"

#include <cstdlib>

#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "glow/GlowGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/plugins/Application.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood::glow {

using engine::core::Ref;

void GlowSelectImage::SetImage(int id, std::shared_ptr<engine::render::Texture2D> texture,
                               bool isLink, const std::string& url, bool isLockedByCoin,
                               int price) {
    _Imageid = id;
    if (_Image) _Image->SetTexture(std::move(texture));
    _GameUrl = url;
    // The link flag is tested first, so a tile that is both a link and locked by coins becomes a
    // plain link without a price.
    if (isLink) {
        _isPromo = true;
        LockedByCoins = false;
        if (_PromoImage) _PromoImage->SetActive(true);
        if (CoinIcon) CoinIcon->SetActive(false);
    } else if (isLockedByCoin) {
        _isPromo = false;
        LockedByCoins = true;
        if (CoinIcon) CoinIcon->SetActive(true);
        if (_PromoImage) _PromoImage->SetActive(false);
        // _ImageClick parses this label to learn the price, so it must hold the bare number with
        // no currency sign or words before it.
        if (Price) Price->SetText(std::to_string(price));
    } else {
        _isPromo = false;
        LockedByCoins = false;
        if (CoinIcon) CoinIcon->SetActive(false);
        if (_PromoImage) _PromoImage->SetActive(false);
    }
    UpdateSize();
}

void GlowSelectImage::UpdateImage(std::shared_ptr<engine::render::Texture2D> texture) {
    if (_Image) _Image->SetTexture(std::move(texture));
    UpdateSize();
}

void GlowSelectImage::UpdateSize() {
    engine::ui::RawImage* image = _Image.Get();
    // A width of zero would divide by zero in the scale below.
    if (!image || !image->texture() || image->texture()->width() <= 0) return;
    auto* rect = image->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const auto& texture = image->texture();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
    // The rect takes the texture's own size and one scale shrinks or grows both sides, so the
    // shape is kept: a 480 x 600 texture gets 240 / 480 = 0.5 and shows as 240 x 300.
    const float scale = static_cast<float>(kTileWidth) / static_cast<float>(texture->width());
    rect->SetLocalScale({scale, scale, scale});
}

void GlowSelectImage::_ImageClick() {
    SoundManager::Play(Sound::Click);
    GlowGameManager* gallery = GlowGameManager::instance.Get();
    if (LockedByCoins) {
        if (!CoinsManager::instance) return;
        // A missing label or text that is not a number counts as 0, and a negative number is
        // raised to 0.
        const int price = Price ? std::max(0, std::atoi(Price->text().c_str())) : 0;
        const Ref<GlowSelectImage> self(this);
        CoinsManager::instance->Show(price, [self] {
            if (self) self->UnlockByCoins();
        });
        return;
    }
    if (_isPromo) {
        engine::plugins::Application::OpenURL(_GameUrl);
        return;
    }
    // A second tap while the first one's press animation runs must not change the picture the
    // painter is about to open.
    if (!gallery || gallery->IsAnimating()) return;
    gallery->ImageIdSelected = _Imageid;
    gallery->SelectedImage = Ref<GlowSelectImage>(this);
    gallery->ShowPaintPanel();
}

void GlowSelectImage::UnlockByCoins() {
    UnlockRegistry::Append("GlowUnlockedList", UnlockRegistry::GlowEntry(_Imageid));
    if (_PromoImage) _PromoImage->SetActive(false);
    if (CoinIcon) CoinIcon->SetActive(false);
    _isPromo = false;
    LockedByCoins = false;
    // The picture unlocks in every album: the entry names the picture's place only.
    if (GlowGameManager::instance) GlowGameManager::instance->UnlockEverywhere(_Imageid);
    engine::core::Transform* tile = gameObject()->transform();
    const Ref<engine::core::GameObject> guard(gameObject());
    engine::tween::TweenManager::Main()
        .Shake([guard] { return guard ? guard->transform()->localScale() : engine::core::Vector3(1, 1, 1); },
               [guard](engine::core::Vector3 v) {
                   if (guard) guard->transform()->SetLocalScale(v);
               },
               0.3f, 0.4f, 10, 90.0f, true)
        .SetDelay(0.2f)
        .SetTarget(tile)
        .SetGuard([guard] { return static_cast<bool>(guard); })
        .OnComplete([guard] {
            // Sets the scale to exactly 1, wherever the shake's last step left it.
            if (guard) guard->transform()->SetLocalScale({1, 1, 1});
        });
}

}  // namespace colorwood::glow
