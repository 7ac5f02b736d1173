/*
 * Runs the home screen in two stages: Start places panels and buttons from the return flags in
 * Globale, then SetupRoutine, a frame later, builds the grids and reopens the pages if a flag asks
 * for it. The coloring grid and the glow grid share one scroll view; LoadCategory points
 * ImageParent at the chosen category's grid, and ShowContent swaps which of the two is scrolled
 * and visible. Opening either book slides the pages group in first and swaps the content when the
 * slide ends. Globale carries the selected category, the return flags and the scroll position
 * across scene changes.
 */
#include "home/GameManager.h"

#include <utility>

#include "app_shell/gate/AppLinks.h"
#include "app_shell/gate/InfoPanels.h"
#include "app_shell/keys/PrefKeys.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/CrossPromoFeed.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "app_shell/services/Lockdown.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "cross_promo/MoreGame.h"
#include "cross_promo/MoreGameManager.h"
#include "home/LoadManager.h"
#include "home/SetCategory.h"
#include "home/SetImage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/io/File.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::prefs::Prefs;
using engine::tween::TweenManager;
using engine::ui::RectTransform;

Ref<GameManager> GameManager::instance;

namespace {

// Gives null for an empty reference as well as for an object without a RectTransform, so one test
// in the caller covers both.
RectTransform* RectOf(const Ref<GameObject>& object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

void PlaceAt(const Ref<GameObject>& object, Vector2 position) {
    if (RectTransform* rect = RectOf(object)) rect->SetAnchoredPosition(position);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Registers before Start runs, so balance changes can reach this screen while its set-up is still
// waiting for the next frame.
void GameManager::Awake() {
    instance = Ref<GameManager>(this);
    ScoreDisplays::Add(this);
}

void GameManager::Update() {
    if (!Lockdown::kiosk() || !engine::input::Input::GetKeyDown(engine::input::KeyCode::Escape))
        return;
    // While the pages' back button is visible, Escape belongs to the pages group, so the quit
    // question is left to the main screen.
    if (PagesBack && PagesBack->activeInHierarchy()) return;
    Lockdown::AskToQuit();
}

void GameManager::OnDestroy() {
    ScoreDisplays::Remove(this);
    // Clears instance only if it still names this object; a newer home screen may have registered
    // itself before the old one is destroyed.
    if (instance.Get() == this) instance = nullptr;
}

// This width is also the distance the pages group is parked to the right of the main screen;
// without a canvas, 1080 units stand in for it.
float GameManager::CanvasWidth() const { return MainCanvas ? MainCanvas->rect().width : 1080.0f; }

// Puts the panels in place before the first wait, so a return from a mode starts on the pages
// instead of sliding there. The flags are only read here; SetupRoutine needs them again and clears
// them.
void GameManager::Start() {
    if (Globale::isColoring) {
        ShowHomeButton(false, true);
        PlaceAt(GroupImagePanel, {0, 0});
        SetShown(CategoriesPanel, true);
    } else if (Globale::isGlow) {
        // Both copies go to 0: SetupRoutine builds the grid from the one in Globale, so a return
        // from the glow pages has the first category ready behind them.
        Globale::SelectedCategoryID = 0;
        SelectedCategoryID = 0;
        ShowHomeButton(false, true);
        PlaceAt(GroupImagePanel, {0, 0});
        PlaceAt(GlowImageParent, {0, 0});
    } else {
        // Parks the pages group one canvas width to the right, out of view, where SlideGroup later
        // fetches it.
        PlaceAt(GroupImagePanel, {CanvasWidth(), 0});
        ShowHomeButton(true, false);
    }
    if (SoundManager::instance) SoundManager::instance->Setup(SoundButton.Get());
    // Only the key's presence counts, not its value; ValiderPrivacyPolicy writes it when the panel
    // is accepted.
    if (!Prefs::HasKey(PrefKeys::WelcomeParent)) SetShown(WelcomeParentPanel, true);
    StartCoroutine(SetupRoutine());
    if (CoinsManager::instance) CoinsManager::instance->ShowScorePanel(false);
    // Without a wallet object the balance comes from storage, so the score is filled in either
    // way.
    UpdateScore(CoinsManager::instance ? CoinsManager::instance->CurrentScore
                                       : CoinsManager::StoredBalance());
}

// The order matters: the promotion list and the unlocked list must be read before LoadCategory,
// which uses both for its cells, and the glow tiles must exist before ReadMoreGamesData, which
// places its extra tiles by counting them.
Routine GameManager::SetupRoutine() {
    co_await engine::core::NextFrame();
    ResizeArea();
    if (ImageManager::instance) {
        CrossPromo = CrossPromoFeed::OtherApps(Globale::crossPromoFeed.value_or(""),
                                               engine::plugins::Application::identifier());
        InitialImage();
        // Built hidden; ReturneToColoringPage or ColorBook shows it later through ShowContent.
        LoadCategory(Globale::SelectedCategoryID, false);
        LoadGlowImage();
        ReadMoreGamesData();
    } else {
        Log::Info("Home: no catalog yet, starting from the launch scene");
        engine::core::SceneManager::LoadScene(0);
    }
    // Each return flag works once: it is cleared before its page is reopened, so the next start of
    // the home screen opens on the main screen unless a flag has been set again.
    if (Globale::isGlow) {
        Globale::isGlow = false;
        ReturneToGlowPage();
    }
    if (Globale::isColoring) {
        Globale::isColoring = false;
        ReturneToColoringPage();
    }
    // The loading cover is lifted only at the end of the frame in which the grids were built and
    // the page reopened.
    co_await engine::core::WaitForEndOfFrame();
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

void GameManager::InitialImage() {
    // With no stored list UnlockedList stays empty, so the pages locked by coins are built as
    // locked.
    if (!Prefs::HasKey(PrefKeys::UnlockedList)) return;
    UnlockedList = UnlockRegistry::LoadAndLog(PrefKeys::UnlockedList, "Unlocked Image : ");
}

// Converts the safe area from screen pixels to canvas units by dividing by the screen height and
// multiplying by the canvas height, then adds the fixed margins. With a screen 2400 high, a canvas
// 1920 high and a safe area from 60 to 2280, the bottom offset is 290 + 48 = 338 and the top
// offset is 1824 - 1920 - 142 = -238.
void GameManager::ResizeArea() {
    const engine::core::Rect safe = engine::input::Screen::safeArea();
    const float H = static_cast<float>(engine::input::Screen::height());
    // A screen height of zero would make the divisions below meaningless, so the layout is left as
    // it is.
    if (H <= 0.0f) return;
    for (const auto& panel : mSafeArea) scenekit::FitSafeArea(panel.Get());
    if (CustomSize && MainCanvas) {
        const float C = MainCanvas->rect().height;
        CustomSize->SetOffsetMin({CustomSize->offsetMin().x, kPagesBottom + safe.y / H * C});
        CustomSize->SetOffsetMax(
            {CustomSize->offsetMax().x, (safe.y + safe.height) / H * C - C - kPagesTop});
    }
}

void GameManager::DisableAllButton() {
    for (const Ref<GameObject>* button : {&MoreGameButton, &SettingButton, &PagesBack}) {
        if (!*button) continue;
        // The growth tween has to stop first, or it would go on writing the scale after it is set
        // to zero. ShowHomeButton gives its tweens the same transform as target, which is how they
        // are found here.
        TweenManager::Main().KillByTarget((*button)->transform());
        (*button)->transform()->SetLocalScale({0, 0, 0});
        (*button)->SetActive(false);
    }
}

// Hides all three buttons first, so the ones chosen grow from scale zero. When both arguments are
// true, set wins; when both are false, no button is left showing.
void GameManager::ShowHomeButton(bool set, bool pag) {
    DisableAllButton();
    auto grow = [](const Ref<GameObject>& button) {
        if (!button) return;
        button->SetActive(true);
        engine::core::Transform* t = button->transform();
        // OutBack carries the scale a little past 1 before it settles. The guard ties the tween to
        // the button, whose transform the two lambdas hold as a plain pointer.
        TweenManager::Main()
            .To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                Vector3{1, 1, 1}, kSlideSeconds)
            .SetEase(engine::tween::Ease::OutBack)
            .SetTarget(t)
            .SetGuard(button);
    };
    if (set) {
        grow(SettingButton);
        grow(MoreGameButton);
    } else if (pag) {
        grow(PagesBack);
    }
}

// Checks everything it needs before changing any state, so a refused call leaves the current grid
// and SelectedCategoryID as they were.
void GameManager::LoadCategory(int categoryId, bool show) {
    ImageManager* catalog = ImageManager::instance.Get();
    if (!catalog || categoryId < 0 || categoryId >= static_cast<int>(catalog->Categories.size())) {
        Log::Error("Home: no category " + std::to_string(categoryId) + " in the catalog");
        return;
    }
    if (!scrollImages || !scrollImages->viewport() || !CategoryTemplate || !ImageTemplate) {
        Log::Error("Home: the page grid is not set up");
        return;
    }
    SelectedCategoryID = categoryId;
    const ImageManager::Category& category = catalog->Categories[categoryId];
    GameObject* viewport = scrollImages->viewport()->gameObject();
    // Each category's grid is found by the category's position in the catalog, never by its
    // name: two categories may share a name, or have none, or one may be named like another
    // object of the screen.
    if (m_grids.size() < catalog->Categories.size()) m_grids.resize(catalog->Categories.size());
    GameObject* container = m_grids[static_cast<std::size_t>(categoryId)].Get();
    // Hides the previous grid while ImageParent still names it; afterwards the reference moves to
    // the new one.
    SetShown(ImageParent, false);
    if (!container) {
        container = CategoryTemplate(viewport);
        container->SetActive(false);
        container->SetName("Category " + std::to_string(categoryId));
        container->SetAsFirstSibling();
        m_grids[static_cast<std::size_t>(categoryId)] = Ref<GameObject>(container);
    }
    ImageParent = Ref<GameObject>(container);
    auto* containerRect = container->GetComponent<RectTransform>();
    if (containerRect) {
        containerRect->SetAnchoredPosition({0, 0});
        scrollImages->SetContent(containerRect);
    }

    // Cells are made only while the grid is empty. A later call for the same category reuses them,
    // so the lock and thumbnail choices below are those of the first build.
    if (container->childCount() == 0) {
        const std::string prefix = std::to_string(categoryId);
        const std::string folder = LoadManager::ArtworkFolder();
        for (std::size_t i = 0; i < category.imageInfos.size(); ++i) {
            const ImageManager::imageInfo& page = category.imageInfos[i];
            const std::string id = std::to_string(i);
            GameObject* cellObject = ImageTemplate(container);
            auto* cell = cellObject->GetComponent<SetImage>();
            // Page 3 of category 2 is named "2_Image 3" and its thumbnail file is
            // "2_display_3.png".
            cellObject->SetName(prefix + "_Image " + id);
            if (!cell) continue;
            cell->ImageID = static_cast<int>(i);
            cell->SetCategoryID(categoryId);
            const std::string entry = UnlockRegistry::PageEntry(categoryId, static_cast<int>(i));
            // A page that costs coins counts as unlocked once its entry is in UnlockedList. The
            // same entry is also the base name of the saved page file tested below.
            const bool locked =
                page.LockedByCoins && !UnlockRegistry::Contains(UnlockedList, entry);
            const std::string thumbnail = prefix + "_display_" + id + ".png";
            // A picture whose thumbnail is missing (or was set aside as unreadable) shows the
            // page until the coloring book saves a new one.
            if (page.Unavailable) {
                // An unavailable page is passed as locked at a price of 0, whatever its own price,
                // and is then marked unavailable.
                cell->ChargeOrigineImage(page.DisplayImage, true, 0);
                cell->SetUnavailable();
            } else if (engine::io::File::Exists(folder + entry + ".png") &&
                       engine::io::File::Exists(folder + thumbnail)) {
                // Used only when both the saved page and its thumbnail are on disk. The price goes
                // along only while the page is locked: a page of 50 coins passes 50, and 0 once it
                // is unlocked.
                cell->SetPageArt(page.DisplayImage, locked, locked ? page.Coins : 0);
                cell->ChargeImage(thumbnail);
            } else {
                cell->ChargeOrigineImage(page.DisplayImage, locked, locked ? page.Coins : 0);
            }
        }
        // Promotion tiles are inserted after the pages are in, since their places depend on the
        // number of cells. With 20 pages, place 5 is below 20 - 7 and is taken; place 11 is below
        // 21 - 7 and is taken; place 17 is not below 22 - 7, so the remaining apps get no tile
        // here.
        int position = kFirstPromo;
        for (const CrossPromoFeed::Entry& app : CrossPromo) {
            if (SkipPromoTiles) break;
            if (position < container->childCount() - kPromoFreeTail) {
                GameObject* tileObject = ImageTemplate(container);
                tileObject->SetName(prefix + "_Promo " + app.id);
                if (auto* tile = tileObject->GetComponent<SetImage>()) {
                    tile->SetCategoryID(categoryId);
                    tile->ChargeImage(true, app.packageId, app.id + ".png");
                }
                // The new tile is made at the end of the grid and then moved, which pushes the
                // later pages back by one; the pages keep their ImageID.
                tileObject->SetSiblingIndex(position);
            }
            position += kPromoStep;
        }
    }
    // The queue worked is always the one of the grid now chosen.
    if (LoadManager::instance) LoadManager::instance->StartLoading(categoryId);
    container->SetActive(show);
}

void GameManager::LoadGlowImage() {
    // Returns without tiles when a template, the parent or the catalog is absent.
    if (!GlowImageParent || !GlowImageTemplate || !ImageManager::instance) return;
    if (GlowImageParent->childCount() == 0) {
        const auto& glow = ImageManager::instance->_GlowImages;
        for (std::size_t i = 0; i < glow.size(); ++i) {
            GameObject* tile = GlowImageTemplate(GlowImageParent.Get());
            tile->SetName("GlowImage " + std::to_string(i));
        }
    }
    // Left hidden even when tiles were just made; Glowbook or ReturneToGlowPage shows it through
    // ShowContent.
    GlowImageParent->SetActive(false);
}

// The hidden grid goes first and goes even if there is nothing to show in its place, so the two
// grids are not left visible over each other.
void GameManager::ShowContent(GameObject* shown, GameObject* hidden) {
    if (hidden) hidden->SetActive(false);
    if (!shown || !scrollImages) return;
    auto* rect = shown->GetComponent<RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition({0, 0});
    scrollImages->SetContent(rect);
    shown->SetActive(true);
    rect->SetAnchoredPosition({0, 0});
}

void GameManager::StartThumbnails() {
    // The grid on screen, which is not always the category of the page opened last.
    if (LoadManager::instance) LoadManager::instance->StartLoading(SelectedCategoryID);
}

// Moves only x; y is read afresh at each step and written back. Without the panel nothing slides
// and done is not called.
void GameManager::SlideGroup(float x, std::function<void()> done) {
    RectTransform* rect = RectOf(GroupImagePanel);
    if (!rect) return;
    // Stops a slide still under way, so a quick change of direction does not leave two tweens
    // pulling the panel to different places.
    TweenManager::Main().KillByTarget(rect);
    const Ref<GameObject> guard = GroupImagePanel;
    TweenManager::Main()
        .To([rect] { return rect->anchoredPosition().x; },
            [rect](float v) {
                rect->SetAnchoredPosition({v, rect->anchoredPosition().y});
            },
            x, kSlideSeconds)
        .SetTarget(rect)
        .SetGuard(guard)
        .OnComplete(std::move(done));
}

void GameManager::ColorBook() {
    SetShown(CategoriesPanel, true);
    SoundManager::Play(Sound::OpenCategory);
    ShowHomeButton(false, true);
    const Ref<GameManager> self(this);
    // The grids are swapped after the slide, and thumbnails start loading only then. The reference
    // is tested because the home screen may be gone when the slide ends.
    SlideGroup(0.0f, [self] {
        if (!self) return;
        self->ShowContent(self->ImageParent.Get(), self->GlowImageParent.Get());
        self->StartThumbnails();
    });
}

void GameManager::Glowbook() {
    SetShown(CategoriesPanel, false);
    SoundManager::Play(Sound::Click);
    ShowHomeButton(false, true);
    const Ref<GameManager> self(this);
    // Starts no thumbnails, since that queue serves the coloring grid.
    SlideGroup(0.0f, [self] {
        if (self) self->ShowContent(self->GlowImageParent.Get(), self->ImageParent.Get());
    });
}

void GameManager::Back_From_Pages() {
    SetShown(CategoriesPanel, false);
    SoundManager::Play(Sound::Close);
    ShowHomeButton(true, false);
    const Ref<GameManager> self(this);
    // The content stays visible until the group is off screen. Going through the scroll view's
    // content hides whichever grid was open, coloring or glow.
    SlideGroup(CanvasWidth(), [self] {
        if (!self) return;
        if (self->scrollImages && self->scrollImages->content())
            self->scrollImages->content()->gameObject()->SetActive(false);
        if (InfoPanels::instance) InfoPanels::instance->ShowPanel();
    });
}

// Nothing has to follow this slide, so it runs its own tween without a callback instead of going
// through SlideGroup.
void GameManager::Go_To_ModePage() {
    if (RectTransform* rect = RectOf(ModePanel)) {
        TweenManager::Main()
            .To([rect] { return rect->anchoredPosition().x; },
                [rect](float v) {
                    rect->SetAnchoredPosition({v, rect->anchoredPosition().y});
                },
                0.0f, kSlideSeconds)
            .SetTarget(rect)
            .SetGuard(ModePanel);
    }
    ShowHomeButton(true, false);
}

// Restores the view in steps: tab, panels, content and last the scroll position, which has meaning
// only once the right grid is the scroll view's content.
void GameManager::ReturneToColoringPage() {
    if (CategoriesPanel) {
        for (int i = 0; i < CategoriesPanel->childCount(); ++i) {
            auto* tab = CategoriesPanel->GetChild(i)->GetComponent<SetCategory>();
            // Tabs are matched by their CategoryID, not by their place in the panel, so their
            // order may differ from the catalog's.
            if (tab && tab->CategoryID == Globale::SelectedCategoryID && tab->Toggle())
                tab->Toggle()->SetIsOn(true);
        }
    }
    ShowHomeButton(false, true);
    PlaceAt(GroupImagePanel, {0, 0});
    PlaceAt(ImageParent, {0, 0});
    ShowContent(ImageParent.Get(), GlowImageParent.Get());
    StartThumbnails();
    if (!scrollImages) return;
    engine::ui::ScrollRect* scroll = scrollImages.Get();
    // ScrollValue was stored by Play before the scene changed; the view glides to it over
    // kSlideSeconds.
    TweenManager::Main()
        .To([scroll] { return scroll->verticalNormalizedPosition(); },
            [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, Globale::ScrollValue,
            kSlideSeconds)
        .SetTarget(scroll)
        .SetGuard(scrollImages);
}

void GameManager::ReturneToGlowPage() {
    ShowHomeButton(false, true);
    PlaceAt(GroupImagePanel, {0, 0});
    PlaceAt(GlowImageParent, {0, 0});
    ShowContent(GlowImageParent.Get(), ImageParent.Get());
}

void GameManager::UpdateScore(int coins) {
    if (Score) Score->SetText(std::to_string(coins));
}

void GameManager::OpenSettingsPanel() {
    SoundManager::Play(Sound::Click);
    // The callback holds its own reference to the panel instead of this object, so it can run
    // later without touching the manager.
    const Ref<GameObject> panel = SettingsPanel;
    DisablePanel::OpenBehindGate([panel] { SetShown(panel, true); }, "the settings");
}

// Adds tiles on every call without looking for earlier ones, so it should run once per home
// screen, after CrossPromo is filled and LoadGlowImage has made the glow tiles.
void GameManager::ReadMoreGamesData() {
    GameObject* content =
        ScrollMoreGame && ScrollMoreGame->content() && MoreGameTemplate
            ? ScrollMoreGame->content()->gameObject()
            : nullptr;
    int position = kFirstPromo;
    for (const CrossPromoFeed::Entry& app : CrossPromo) {
        const std::string fileName = CrossPromoFeed::IconFileName(app);
        if (content) {
            GameObject* tileObject = MoreGameTemplate(content);
            tileObject->SetName("MoreGame " + app.id);
            if (auto* tile = tileObject->GetComponent<MoreGame>())
                tile->SetGame(fileName, app.packageId);
        }
        if (moreGame) moreGame->SetGame(fileName);
        if (SkipPromoTiles) continue;
        // One more glow tile for this app among the glow pages, every kPromoStep places from
        // kFirstPromo on, never among the last kPromoStep tiles.
        if (GlowImageParent && GlowImageTemplate &&
            position < GlowImageParent->childCount() - kPromoStep) {
            GameObject* glowTile = GlowImageTemplate(GlowImageParent.Get());
            glowTile->SetName("GlowPromo " + app.id);
            if (auto* tile = glowTile->GetComponent<MoreGame>())
                tile->SetGame(fileName, app.packageId);
            glowTile->SetSiblingIndex(position);
        }
        position += kPromoStep;
    }
    // Runs after the loop, when the rotating icon has received the icon names of all the apps.
    if (moreGame && moreGame->gameObject()->activeInHierarchy()) moreGame->InitGames();
}

void GameManager::OpenMoreGames() {
    SoundManager::Play(Sound::Click);
    const Ref<GameObject> panel = MoreGamePanel;
    DisablePanel::OpenBehindGate([panel] { SetShown(panel, true); }, "the more-games panel");
}

void GameManager::OpenCoinsPanel() {
    DisablePanel::OpenBehindGate(
        [] {
            // The wallet is looked up when the gate opens, not when the button is pressed, so one
            // that has gone by then is simply skipped.
            if (CoinsManager::instance) CoinsManager::instance->ShowCoinsPanel();
        },
        "the coin panel");
}

void GameManager::RateUs() {
    engine::plugins::Application::OpenURL("market://details?id=" +
                                          engine::plugins::Application::identifier());
    Prefs::SetInt(PrefKeys::RateUs, 0);
}

void GameManager::ContactUs() {
    SoundManager::Play(Sound::Click);
    // The query is joined with "?", so the mail link must not carry a query of its own.
    engine::plugins::Application::OpenURL(AppLinks::ContactMailLink() +
                                          "?subject=Subject&body=Message");
}

void GameManager::PrivacyPolicy() {
    engine::plugins::Application::OpenURL(AppLinks::PrivacyPolicyUrl());
}

void GameManager::ValiderPrivacyPolicy() {
    SetShown(WelcomeParentPanel, false);
    // Storing the key is what keeps Start from showing the welcome panel again.
    Prefs::SetInt(PrefKeys::WelcomeParent, 1);
}

void GameManager::Play() {
    // Has to come before the scene switch, while this scene's scroll view still exists;
    // ReturneToColoringPage reads the value on the way back.
    if (scrollImages) Globale::ScrollValue = scrollImages->verticalNormalizedPosition();
    SwitchScene(SceneNames::Coloring);
}
// Stores no scroll position, as ReturneToGlowPage restores none.
void GameManager::Glow() {
    SoundManager::Play(Sound::Click);
    SwitchScene(SceneNames::Glow);
}
void GameManager::ColorByNumber() {
    SoundManager::Play(Sound::Click);
    SwitchScene(SceneNames::ByNumberGallery);
}
void GameManager::PlayShadow() {
    SoundManager::Play(Sound::OpenCategory);
    SwitchScene(SceneNames::Shadow);
}
void GameManager::PlayHappyMonkey() {
    SoundManager::Play(Sound::OpenCategory);
    SwitchScene(SceneNames::Jumping);
}
void GameManager::PlayFruitConnect() {
    SoundManager::Play(Sound::OpenCategory);
    SwitchScene(SceneNames::ConnectFruit);
}
void GameManager::PlayFireWorks() {
    SoundManager::Play(Sound::OpenCategory);
    SwitchScene(SceneNames::Fireworks);
}

}  // namespace colorwood
