/*
 * Runs a grid cell through its possible contents: page art with an optional coin lock, a saved
 * picture, or a promotion tile. The Charge methods set the cell's flags, pictures not yet at hand
 * arrive later through callbacks, and OnPointerClick picks its action from those flags. Page art
 * is also the fallback when a saved picture cannot be read. OnEnable and OnDisable drive the
 * pop-in animation and restart a promotion load that was cut short.
 */
#include "home/SetImage.h"

#include <string>

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/kit/LoadingAnimator.h"
#include "app_shell/kit/PictureTexture.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "cross_promo/PromoImage.h"
#include "home/GameManager.h"
#include "home/LoadManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/io/web/WebRequest.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Vector3;
using engine::tween::TweenManager;

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void SetImage::SetLoadingPlay(bool play) {
    if (!Loading || Loading->childCount() == 0) return;
    if (auto* animator = Loading->GetChild(0)->GetComponent<LoadingAnimator>())
        animator->SetBool("play", play);
}

// A null texture still sets isloaded and hides the loading indicator; the overload below relies on
// this to show the lock before its art is decoded. The price text is written even when the lock
// icon is off.
void SetImage::ChargeOrigineImage(std::shared_ptr<engine::render::Texture2D> texture,
                                  bool isLockedByCoins, int price) {
    isModify = false;
    if (image) image->SetTexture(std::move(texture));
    SetShown(PromoIcon, false);
    if (CoinsIcon) CoinsIcon->gameObject()->SetActive(isLockedByCoins);
    if (CoinsText) CoinsText->SetText(std::to_string(price));
    IsPromo = false;
    isloaded = true;
    LockedByCoins = isLockedByCoins;
    m_coins = price;
    SetShown(Loading, false);
}

void SetImage::ChargeOrigineImage(const ImageManager::Texture& art, bool isLockedByCoins,
                                  int price) {
    // Clears isModify and IsPromo before the request starts, so a callback that finds either one
    // set knows the cell was given other content since.
    ChargeOrigineImage(nullptr, isLockedByCoins, price);
    const Ref<SetImage> self(this);
    m_artRequest = art.GetAsync([self](std::shared_ptr<engine::render::Texture2D> texture) {
        // A saved picture or a promotion icon that came in the meantime stays.
        if (!self || self->isModify || self->IsPromo || !self->image) return;
        self->image->SetTexture(std::move(texture));
    });
}

void SetImage::ChargeImage(const std::string& fileName) {
    isModify = true;
    FileName = fileName;
    SetShown(PromoIcon, false);
    IsPromo = false;
    isloaded = false;
    SetShown(Loading, true);
    if (LoadManager::instance) {
        // The queue gets the category id held at this moment, so SetCategoryID has to come first.
        LoadManager::instance->AddImage(m_categoryId, FileName, this);
    } else {
        Log::Error("Home: no thumbnail queue for " + FileName);
    }
}

void SetImage::ChargeImage(bool isPromoTile, const std::string& package,
                           const std::string& fileName) {
    if (!isPromoTile) return;
    if (image) {
        // Fully transparent until ShowPromoIcon fades the icon in.
        image->SetColor({1, 1, 1, 0});
        auto* fitter = image->gameObject()->GetComponent<engine::ui::AspectRatioFitter>();
        if (!fitter) fitter = image->gameObject()->AddComponent<engine::ui::AspectRatioFitter>();
        fitter->SetEnabled(true);
        fitter->SetAspectMode(engine::ui::AspectRatioFitter::AspectMode::EnvelopeParent);
        fitter->SetAspectRatio(0.9f);
    }
    IsPromo = true;
    SetShown(PromoIcon, true);
    SetShown(Loading, true);
    url = package;
    FileName = fileName;
    isloaded = false;
    // A cell that is already active gets no new OnEnable, so it is called by hand to start the
    // icon load; an inactive one starts when it is activated. The fields above must be set by
    // then, since OnEnable tests them.
    if (gameObject()->activeInHierarchy()) OnEnable();
}

void SetImage::OnEnable() {
    engine::core::Transform* self = transform();
    const Ref<GameObject> owner(gameObject());
    TweenManager& tweens = TweenManager::Main();
    // Leftover tweens on this transform would fight the two started below.
    tweens.KillByTarget(self);
    self->SetLocalEulerZ(static_cast<float>(engine::core::Random::Range(-180, 181)));
    tweens
        .To([self] { return self->localEulerZ(); }, [self](float v) { self->SetLocalEulerZ(v); },
            0.0f, 0.3f)
        .SetTarget(self)
        .SetGuard(owner);
    // OnDisable leaves the scale at zero, so a returning cell grows from nothing. Even with the
    // longest delay it is done after 0.2 + 0.2 = 0.4 seconds.
    tweens
        .To([self] { return self->localScale(); }, [self](Vector3 v) { self->SetLocalScale(v); },
            Vector3{1.0f, 1.0f, 1.0f}, 0.2f)
        .SetEase(engine::tween::Ease::OutBack)
        .SetDelay(engine::core::Random::Range(0.01f, 0.2f))
        .SetTarget(self)
        .SetGuard(owner);
    if (!isloaded) SetLoadingPlay(true);
    if (IsPromo && !FileName.empty() && !isLoading && !isloaded) StartCoroutine(LoadPromoIcon());
}

void SetImage::OnDisable() {
    TweenManager::Main().KillByTarget(transform());
    transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    // A promotion load stopped here has not yet set isLoading or isloaded, so the next OnEnable
    // starts it again.
    StopAllCoroutines();
}

Routine SetImage::LoadPromoIcon() {
    // Tiles enabled together start their loads at slightly different moments.
    co_await engine::core::WaitForSeconds(engine::core::Random::Range(0.01f, 0.1f));
    const Ref<SetImage> self(this);
    // The routine is this cell's, so it ends with the cell; the guard is for the callback.
    // Named, not temporaries of the co_await: the compiler mishandles those across a suspension.
    PromoImage::Show show = [self](std::shared_ptr<engine::render::Texture2D> icon,
                                   PromoImage::Outcome outcome) {
        if (self) self->ShowPromoIcon(std::move(icon), outcome == PromoImage::Outcome::Plain);
    };
    Routine load = PromoImage::GetPromoImage(FileName, url, std::move(show));
    co_await load;
}

void SetImage::ShowPromoIcon(std::shared_ptr<engine::render::Texture2D> texture, bool plain) {
    PromoImage::FadeIn(image, std::move(texture), kIconFade);
    SetLoadingPlay(false);
    SetShown(Loading, false);
    // A plain picture leaves both flags false, the state in which OnEnable fetches again; a real
    // icon sets both and ends the fetching.
    isLoading = !plain;
    isloaded = !plain;
}

void SetImage::OnImageLoaded(std::shared_ptr<engine::render::Texture2D> texture) {
    if (!texture || !image) return;
    const float textureWidth = static_cast<float>(texture->width());
    const float textureHeight = static_cast<float>(texture->height());
    image->SetTexture(texture);
    SetLoadingPlay(false);
    SetShown(Loading, false);
    isloaded = true;

    // Left on, the promotion tile's fitter would override the size set below.
    if (auto* fitter = image->gameObject()->GetComponent<engine::ui::AspectRatioFitter>())
        fitter->SetEnabled(false);
    auto* cell = gameObject()->GetComponent<engine::ui::RectTransform>();
    auto* picture = image->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!cell || !picture || textureWidth <= 0.0f || textureHeight <= 0.0f) return;
    const engine::core::Rect r = cell->rect();
    // A texture wider than the cell is fitted by width: 600 by 400 in a 300 by 300 cell gives 0.5,
    // so 300 by 200 on screen. Otherwise the heights decide: 200 by 200 in the same cell gives
    // 1.5.
    const float s = r.width < textureWidth ? r.width / textureWidth : r.height / textureHeight;
    picture->SetLocalScale({s, s, 1.0f});
    picture->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    picture->SetAnchoredPosition({0.0f, 0.0f});
    picture->SetSizeDelta({textureWidth, textureHeight});
}

void SetImage::SetPageArt(const ImageManager::Texture& art, bool isLockedByCoins, int price) {
    m_pageArt = art;
    m_pageLocked = isLockedByCoins;
    m_pagePrice = price;
}

void SetImage::OnImageFailed() {
    SetLoadingPlay(false);
    if (m_pageArt) {
        ChargeOrigineImage(*m_pageArt, m_pageLocked, m_pagePrice);
    } else {
        // Without an earlier SetPageArt the defaults apply: no picture, no lock, price 0.
        ChargeOrigineImage(nullptr, m_pageLocked, m_pagePrice);
    }
}

// Call this after ChargeOrigineImage, which would write the price over the question mark.
void SetImage::SetUnavailable() {
    m_unavailable = true;
    if (CoinsText) CoinsText->SetText("?");
}

void SetImage::Shake() {
    engine::core::Transform* self = transform();
    const Ref<GameObject> owner(gameObject());
    TweenManager::Main()
        .Shake([self] { return self->localScale(); }, [self](Vector3 v) { self->SetLocalScale(v); },
               0.3f, 0.4f, 10, 90.0f, true)
        .SetTarget(self)
        .SetGuard(owner)
        .OnComplete([owner] {
            // A shake begun while an earlier one runs may start from a distorted scale; ending on
            // exactly 1 keeps that from lasting.
            if (owner) owner->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        });
}

void SetImage::OnPointerClick(engine::ui::PointerEventData&) {
    Shake();
    // The order of the tests matters: an unavailable page may also be flagged as locked, and has
    // to return before the coin sale is offered.
    if (m_unavailable) {
        SoundManager::PlayClip(&SoundManager::ClickButton);
        return;
    }
    if (LockedByCoins) {
        SoundManager::PlayClip(&SoundManager::ClickButton);
        const Ref<SetImage> self(this);
        if (CoinsManager::instance) {
            CoinsManager::instance->Show(m_coins, [self] {
                // The wallet may answer after the cell is gone.
                if (self) self->UnlockByCoins();
            });
        } else {
            Log::Error("Home: no coin wallet, page " + std::to_string(ImageID) + " stays locked");
        }
        return;
    }
    if (IsPromo) {
        SoundManager::PlayClip(&SoundManager::onClickSound);
        // A store page leads out of the app: a grown-up answers the gate first.
        const std::string link = "market://details?id=" + url;
        DisablePanel::OpenBehindGate([link] { engine::plugins::Application::OpenURL(link); },
                                     "the store page");
        return;
    }
    SoundManager::PlayClip(&SoundManager::onClickSound3);
    // Play takes no arguments, so the choice of page is stored in these globals before the call.
    Globale::SelectedImageID = ImageID;
    Globale::SelectedCategoryID = m_categoryId;
    if (GameManager::instance) GameManager::instance->Play();
}

void SetImage::UnlockByCoins() {
    // The entry names the page the cell shows: its own category, whatever tab is selected.
    UnlockRegistry::Append(PrefKeys::UnlockedList,
                           UnlockRegistry::PageEntry(m_categoryId, ImageID));
    SetShown(PromoIcon, false);
    if (CoinsIcon) CoinsIcon->gameObject()->SetActive(false);
    LockedByCoins = false;
    IsPromo = false;
    Invoke("UnlockShake", 0.2f, [this] { Shake(); });
}

void SetImage::OnScroll(bool visible) {
    if (IsPromo || !image) return;
    // Only the picture's object is switched. The cell itself stays active, so it keeps its place
    // in the layout and its OnDisable does not run.
    image->gameObject()->SetActive(visible);
}

}  // namespace colorwood
