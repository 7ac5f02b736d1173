/*
 * Runs the glow scene's move from title to gallery to painter and builds the gallery. Start shows
 * the balance, reads the unlocked list and then starts LoadImages, which builds one album page at
 * a time from the catalog and sets the pages side by side under PagesParent for LoadAlbum to slide
 * between. Play and ShowPaintPanel switch panels from a callback that Spaw_Effect runs after its
 * press animation, with m_obj marking the animation in progress. Those callbacks hold a Ref to the
 * manager and give up if it is gone.
 */
#include "glow/GlowGameManager.h"

#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/CrossPromoFeed.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "glow/GlowImageFiles.h"
#include "glow/GlowImageManager.h"
#include "glow/GlowPromo.h"
#include "glow/GlowSelectImage.h"
#include "glow/Painter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/io/File.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood::glow {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::tween::TweenManager;

Ref<GlowGameManager> GlowGameManager::instance;

void GlowGameManager::Awake() {
    instance = Ref<GlowGameManager>(this);
    // Paired with Remove in OnDestroy; the registry is given a plain pointer, which must not
    // outlive this object.
    ScoreDisplays::Add(this);
}

void GlowGameManager::OnDestroy() {
    ScoreDisplays::Remove(this);
    if (instance.Get() == this) instance = {};
}

void GlowGameManager::Start() {
    // A saved Score wins, even a 0; without the key the coin manager's StarScore stands in, or 0
    // when there is no manager.
    const int balance = engine::prefs::Prefs::HasKey("Score")
                            ? engine::prefs::Prefs::GetInt("Score")
                            : (CoinsManager::instance ? CoinsManager::instance->StarScore : 0);
    UpdateScore(balance);
    ResizeArea();
    // LoadImages looks pictures up in UnlockedList, so the list must be read first.
    InitialImage();
    StartCoroutine(LoadImages());
}

void GlowGameManager::UpdateScore(int num) {
    if (Score) Score->SetText(std::to_string(num));
}

void GlowGameManager::OpenCoinsPanel() {
    SoundManager::Play(Sound::Click);
    DisablePanel::OpenBehindGate(
        [] {
            if (CoinsManager::instance) CoinsManager::instance->ShowCoinsPanel();
        },
        "the coin panel");
}

void GlowGameManager::RateUS() {
    SoundManager::Play(Sound::Click);
    engine::plugins::Application::OpenURL("market://details?id=" +
                                          engine::plugins::Application::identifier());
}

void GlowGameManager::ResizeArea() {
    for (const Ref<engine::ui::RectTransform>& panel : mSafeArea) {
        if (panel) scenekit::FitSafeArea(panel.Get());
    }
}

void GlowGameManager::InitialImage() {
    if (!engine::prefs::Prefs::HasKey("GlowUnlockedList")) return;
    UnlockedList = UnlockRegistry::LoadAndLog("GlowUnlockedList", "Glow Unlocked Image : ");
}

void GlowGameManager::StopLoading() {
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

// Both ways out call StopLoading, so the loading panel is dismissed even when there is nothing to
// build, but m_loaded is set only by a full run.
engine::core::Routine GlowGameManager::LoadImages() {
    GlowImageManager* catalog = GlowImageManager::instance.Get();
    if (!catalog || !PagesParent || !ContentTemplate || !ImageTemplate) {
        Log::Error("Glow gallery: no catalog or no templates; nothing to show");
        StopLoading();
        co_return;
    }
    for (std::size_t i = 0; i < catalog->AlbumList.size(); ++i) {
        const int album = static_cast<int>(i);
        GameObject* page = ContentTemplate(PagesParent.Get(), album);
        if (auto* rect = page->GetComponent<engine::ui::RectTransform>()) {
            // Pages stand in a row: at a width of 1080 album 2 sits at x 2160.
            rect->SetAnchoredPosition({PageWidth * static_cast<float>(i), rect->anchoredPosition().y});
        }
        page->SetActive(i == 0);
        m_pages.push_back(Ref<GameObject>(page));
        const auto& pictures = catalog->AlbumList[i].coloringImage;
        for (std::size_t j = 0; j < pictures.size(); ++j) {
            const int image = static_cast<int>(j);
            const auto& picture = pictures[j];
            GlowSelectImage* tile = ImageTemplate(page, album, image);
            if (!tile) continue;
            tile->_Albumid = album;
            const std::string path = GlowImageFiles::SavedPath(album, image);
            // A saved painting comes first: its tile gets no lock or price, even if the picture is
            // marked LockedByIcon. After it come the coin lock, the link and the plain picture, in
            // that order.
            if (engine::io::File::Exists(path)) {
                Log::Info("Loading File : " + path);
                // Decoded and shrunk to the tile, so the gallery keeps no full canvases.
                if (auto thumbnail =
                        GlowImageFiles::LoadThumbnail(album, image, GlowSelectImage::kTileWidth)) {
                    tile->SetImage(image, thumbnail, false, "", false, 0);
                } else {
                    Log::Info("File Not Loaded");
                    // A file that exists but gives no thumbnail falls back to OriginImage, still
                    // without a lock.
                    tile->SetImage(image, picture.OriginImage.Get(), false, "", false, 0);
                }
            } else if (picture.LockedByIcon) {
                // The entry is made from the picture's number without its album, so one purchase
                // frees that number on each page, as UnlockEverywhere does.
                const bool bought =
                    UnlockRegistry::Contains(UnlockedList, UnlockRegistry::GlowEntry(image));
                tile->SetImage(image, picture.OriginImage.Get(), false, "", !bought, picture.Price);
            } else if (picture.IsLink) {
                tile->SetImage(image, picture.OriginImage.Get(), true, picture.URL, false, 0);
            } else {
                tile->SetImage(image, picture.OriginImage.Get(), false, "", false, 0);
            }
        }
        // Added after the pictures because the positions are worked out from the page's child
        // count.
        AddPromotionTiles(page, album);
        // Gives the frame back after each album, so a large catalog does not stall the scene in
        // one go.
        co_await engine::core::WaitForEndOfFrame{};
    }
    m_loaded = true;
    StopLoading();
}

void GlowGameManager::AddPromotionTiles(GameObject* page, int album) {
    // The feed's parser has already left out entries whose ids or packages are not well formed.
    const std::vector<CrossPromoFeed::Entry> apps = CrossPromoFeed::OtherApps(
        Globale::crossPromoFeed.value_or(""), engine::plugins::Application::identifier());
    const std::vector<int> positions =
        GlowPromo::Positions(page->childCount(), static_cast<int>(apps.size()));
    for (std::size_t k = 0; k < positions.size(); ++k) {
        GlowSelectImage* tile = ImageTemplate(page, album, -1);
        if (!tile) continue;
        tile->gameObject()->SetName("Album" + std::to_string(album) + "_Promo" + apps[k].id);
        tile->SetImage(-1, nullptr, true, *GlowPromo::StoreUrl(apps[k].packageId), false, 0);
        tile->gameObject()->SetSiblingIndex(positions[k]);
    }
}

// Slides PagesParent the opposite way to the page's own offset: a page at x 2160 brings the parent
// to -2160. An index without a page, as while the gallery is still being built, is ignored.
void GlowGameManager::LoadAlbum(int f) {
    if (f < 0 || f >= static_cast<int>(m_pages.size()) || !PagesParent) return;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]) m_pages[i]->SetActive(static_cast<int>(i) == f);
    }
    auto* rect = PagesParent->GetComponent<engine::ui::RectTransform>();
    GameObject* page = m_pages[static_cast<std::size_t>(f)].Get();
    auto* pageRect = page ? page->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !pageRect) return;
    const Ref<engine::ui::RectTransform> guard(rect);
    // An earlier slide still running would write the same x and fight this one. SetTarget below is
    // what lets it be found.
    TweenManager::Main().KillByTarget(rect);
    TweenManager::Main()
        .To([guard] { return guard ? guard->anchoredPosition().x : 0.0f; },
            [guard](float v) {
                // y is read afresh at each step, so a change made to it during the slide is kept.
                if (guard) guard->SetAnchoredPosition({v, guard->anchoredPosition().y});
            },
            -pageRect->anchoredPosition().x, 0.3f)
        .SetEase(engine::tween::Ease::OutBack)
        .SetTarget(rect)
        .SetGuard([guard] { return static_cast<bool>(guard); });
}

// m_obj is the lock: it is set here and emptied after the callback, about 0.5 s later (0.3 of
// shaking, 0.2 of waiting). A call while it is set, or with a null obj, drops its callback without
// running it.
void GlowGameManager::Spaw_Effect(GameObject* obj, std::function<void()> callback) {
    if (m_obj || !obj) return;
    m_obj = Ref<GameObject>(obj);
    const Ref<GameObject> guard(obj);
    const engine::core::Vector3 scale = obj->transform()->localScale();
    const Ref<GlowGameManager> self(this);
    TweenManager::Main()
        .Shake([guard, scale] { return guard ? guard->transform()->localScale() : scale; },
               [guard](engine::core::Vector3 v) {
                   if (guard) guard->transform()->SetLocalScale(v);
               },
               0.3f, 0.2f, 10, 90.0f, true)
        .SetTarget(obj->transform())
        .SetGuard([guard] { return static_cast<bool>(guard); })
        .OnComplete([guard, scale, self, callback = std::move(callback)] {
            // Puts back the exact scale taken before the shake, so repeated presses cannot add up
            // to a drift.
            if (guard) guard->transform()->SetLocalScale(scale);
            if (!self) return;
            self->Invoke("PressDone", 0.2f, [self, callback] {
                if (!self) return;
                // The callback runs before the lock is emptied, so an animation it tried to start
                // itself would be ignored.
                if (callback) callback();
                self->m_obj = {};
            });
        });
}

void GlowGameManager::Play() {
    SoundManager::Play(Sound::Click);
    const Ref<GlowGameManager> self(this);
    Spaw_Effect(TitlePanel.Get(), [self] {
        if (!self) return;
        if (self->TitlePanel) self->TitlePanel->SetActive(false);
        if (self->PagesPanel) self->PagesPanel->SetActive(true);
        if (self->PsEffect) self->PsEffect->SetActive(false);
    });
}

void GlowGameManager::ShowPaintPanel() {
    // Tested before the click sound, so a second tap during the animation is silent.
    if (m_obj) return;
    SoundManager::Play(Sound::Click);
    // Without a chosen tile the whole pages panel is shaken, as Spaw_Effect needs an object to run
    // the callback.
    GameObject* pressed = SelectedImage ? SelectedImage->gameObject() : PagesPanel.Get();
    const Ref<GlowGameManager> self(this);
    Spaw_Effect(pressed, [self] {
        if (!self) return;
        GlowImageManager* catalog = GlowImageManager::instance.Get();
        if (self->PagesPanel) self->PagesPanel->SetActive(false);
        if (self->PaintPanel) self->PaintPanel->SetActive(true);
        if (self->PsEffect) self->PsEffect->SetActive(false);
        Painter* painter = Painter::instance.Get();
        if (!painter || !catalog) return;
        // Read when the animation has ended, so the selection at that moment counts.
        const int album = self->AlbumIdSelected;
        const int image = self->ImageIdSelected;
        if (album >= 0 && album < static_cast<int>(catalog->AlbumList.size()) && image >= 0 &&
            image < static_cast<int>(catalog->AlbumList[album].coloringImage.size())) {
            painter->OriginImage = catalog->AlbumList[album].coloringImage[image].OriginImage.Get();
        }
        painter->Play();
    });
}

void GlowGameManager::BackToPages() {
    SoundManager::Play(Sound::Click);
    if (PaintPanel) PaintPanel->SetActive(false);
    if (PsEffect) PsEffect->SetActive(true);
    if (PagesPanel) PagesPanel->SetActive(true);
}

void GlowGameManager::ShowSharePanel(std::shared_ptr<engine::render::Texture2D> texture) {
    SoundManager::Play(Sound::Click);
    if (ShareImage) ShareImage->SetTexture(std::move(texture));
    if (SharePanel) SharePanel->SetActive(true);
}

void GlowGameManager::CloseSharePanel() {
    SoundManager::Play(Sound::Click);
    if (SharePanel) SharePanel->SetActive(false);
    // Dropping the texture here gives up the panel's share of it, rather than holding the picture
    // until the next one is shown.
    if (ShareImage) ShareImage->SetTexture(nullptr);
}

void GlowGameManager::BackToMain() {
    SoundManager::Play(Sound::Click);
    SwitchScene("Game", true);
}

// Pages that LoadImages has still to build find the purchase in the list; tiles already built are
// changed in place by the loop.
void GlowGameManager::UnlockEverywhere(int image) {
    UnlockedList.push_back(UnlockRegistry::GlowEntry(image));
    for (const Ref<GameObject>& page : m_pages) {
        if (!page) continue;
        for (int c = 0; c < page->childCount(); ++c) {
            auto* tile = page->GetChild(c)->GetComponent<GlowSelectImage>();
            if (tile && tile->_Imageid == image && tile->LockedByCoins) {
                tile->LockedByCoins = false;
                if (tile->CoinIcon) tile->CoinIcon->SetActive(false);
            }
        }
    }
}

}  // namespace colorwood::glow
