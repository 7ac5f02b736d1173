/*
 * Holds what one gallery tile shows and decides what a tap on it does. The isPromo and
 * LockedByCoins flags choose between three routes: a store page, a coin sale or the coloring
 * board. The gallery sets the flags through LockImage and SetPromo, and a finished sale clears
 * them. Icon loading, sales and tweens finish later than the call that starts them, so their
 * callbacks hold a Ref and check it before touching the tile.
 */
#include "color_by_number/mode/ByNumberImageInfo.h"

#include <charconv>

#include "app_shell/services/CrossPromoFeed.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "cross_promo/PromoImage.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "color_by_number/mode/InstanceInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/plugins/Application.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace colorwood::bynumber {

using engine::core::Log;

namespace {

void Show(engine::core::Ref<engine::core::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// Makes this an ordinary picture tile. The lock is not touched here; LockImage sets it separately.
void ByNumberImageInfo::SetImage(std::shared_ptr<engine::render::Texture2D> texture,
                                 const std::string& catName, const std::string& imgName) {
    CategoryName = catName;
    ImageName = imgName;
    UpdateImage(std::move(texture));
    isPromo = false;
    Show(Loading, false);
    Show(PromoIcon, false);
}

void ByNumberImageInfo::UpdateImage(std::shared_ptr<engine::render::Texture2D> texture) {
    if (image) image->SetTexture(std::move(texture));
}

// Flag and badge change together, so what the tile shows agrees with the route OnPointerClick
// takes.
void ByNumberImageInfo::LockImage(bool flag) {
    LockedByCoins = flag;
    Show(CoinIcon, flag);
}

// With on false the tile is left as it is. The app id and file name are stored before the routine
// starts, because LoadPromoIcon reads them from the fields. The coin lock is cleared, as a
// promotion is not for sale.
void ByNumberImageInfo::SetPromo(bool on, const std::string& appId, const std::string& fileName) {
    if (!on) return;
    Show(Loading, true);
    Show(PromoIcon, true);
    isPromo = true;
    _GameUrl = appId;
    FileName = fileName;
    Show(CoinIcon, false);
    LockedByCoins = false;
    // A tile under a hidden page does not start its routine here; m_iconAsked stays false and
    // OnEnable asks for the icon later.
    if (gameObject()->activeInHierarchy()) {
        m_iconAsked = true;
        StartCoroutine(LoadPromoIcon());
    }
}

void ByNumberImageInfo::OnEnable() {
    // A tile made while hidden asks for its icon when it shows; the routine is the tile's, so it
    // ends with it.
    if (isPromo && !m_iconAsked) {
        // Set before the routine starts, so hiding and showing the page again does not ask a
        // second time.
        m_iconAsked = true;
        StartCoroutine(LoadPromoIcon());
    }
}

engine::core::Routine ByNumberImageInfo::LoadPromoIcon() {
    const engine::core::Ref<ByNumberImageInfo> self(this);
    // Named, not temporaries of the co_await: the compiler mishandles those across a suspension.
    PromoImage::Show show = [self](std::shared_ptr<engine::render::Texture2D> icon, PromoImage::Outcome) {
        if (!self) return;
        self->UpdateImage(std::move(icon));
        Show(self->Loading, false);
    };
    engine::core::Routine load = PromoImage::GetPromoImage(FileName, _GameUrl, std::move(show));
    co_await load;
}

// The whole text must be a number: "120" gives 120, while "", "120 ", "+5", "-5" and a number too
// large for int give nothing. Zero is accepted as a price.
std::optional<int> ByNumberImageInfo::PriceValue() const {
    if (!Price) return std::nullopt;
    const std::string& text = Price->text();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The promotion test comes first, then the lock; a tile with neither flag opens the board.
void ByNumberImageInfo::OnPointerClick(engine::ui::PointerEventData&) {
    if (isPromo) {
        SoundManager::Play(Sound::Click);
        // Leaving the app is for grown-ups: the store page opens behind the parental gate, and
        // only for a well-formed package id.
        if (!CrossPromoFeed::IsValidPackage(_GameUrl)) {
            Log::Error("By number: promotion tile with an unusable app id");
            return;
        }
        // Built after the id check and captured by value, since the gate runs the callback later.
        const std::string url = "market://details?id=" + _GameUrl;
        DisablePanel::OpenBehindGate([url] { engine::plugins::Application::OpenURL(url); },
                                     "store page");
        return;
    }
    if (LockedByCoins) {
        SoundManager::Play(Sound::Click);
        const std::optional<int> price = PriceValue();
        // Without a readable price the tile stays locked instead of being given away.
        if (!price) {
            Log::Error("By number: " + CategoryName + "-" + ImageName +
                       " has no usable price; it stays locked");
            return;
        }
        if (!CoinsManager::instance) {
            Log::Error("By number: no coin wallet; " + ImageName + " stays locked");
            return;
        }
        const engine::core::Ref<ByNumberImageInfo> self(this);
        CoinsManager::instance->Show(*price, [self] {
            if (self) self->UnlockByCoins();
        });
        return;
    }
    SoundManager::Play(Sound::OpenCategory);
    // The tile's own category goes with it, so the board saves under the picture's category.
    InstanceInfo::CategoryName = CategoryName;
    // InstanceInfo carries the choice to the next scene. Both names must be set before
    // SwitchScene, because the board copies them in its Awake.
    InstanceInfo::ImageName = ImageName;
    SwitchScene(SceneNames::ByNumberBoard);
}

// The entry is built from the same category and image name that UpdateImages looks up, so the next
// visit to the gallery finds the picture unlocked. The board is not opened here; with both flags
// cleared, the next tap does that.
void ByNumberImageInfo::UnlockByCoins() {
    UnlockRegistry::Append("ByNumberUnlockedList",
                           UnlockRegistry::ByNumberEntry(CategoryName, ImageName));
    Show(PromoIcon, false);
    Show(CoinIcon, false);
    isPromo = false;
    LockedByCoins = false;
    const engine::core::Ref<engine::core::Transform> target(transform());
    // The tween changes the live scale, so OnComplete puts it back to exactly 1. SetTarget ties it
    // to this tile, which lets OnDestroy stop it.
    engine::tween::TweenManager::Main()
        .Shake([target] { return target ? target->localScale() : engine::core::Vector3{1, 1, 1}; },
               [target](engine::core::Vector3 v) {
                   if (target) target->SetLocalScale(v);
               },
               0.3f, 0.4f, 10, 90.0f, true)
        .SetDelay(0.2f)
        .SetTarget(this)
        .SetGuard(target)
        .OnComplete([target] {
            if (target) target->SetLocalScale({1, 1, 1});
        });
}

void ByNumberImageInfo::OnDestroy() { engine::tween::TweenManager::Main().KillByTarget(this); }

}  // namespace colorwood::bynumber
