#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app_shell/services/DisablePanel.h"
#include "app_shell/gate/InfoPanels.h"
#include "home/GameManager.h"
#include "app_shell/services/ImageManager.h"
#include "app_shell/sound/SoundManager.h"
#include "app_shell/launch/SplashManager.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/io/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::SceneManager;
using testing_spine::SpineTest;

using LaunchScene = SpineTest;

TEST_F(LaunchScene, FillsTheBarAndOpensTheHomeSceneWithTheBarAtExactlyOne) {
    SceneManager::LoadScene(LaunchSceneName());
    backend->RunFrames(1);
    ASSERT_EQ(Active(), "Splash");
    ASSERT_TRUE(SplashManager::instance);
    const Ref<engine::ui::Image> fill = SplashManager::instance->fill;
    ASSERT_TRUE(fill);
    EXPECT_EQ(engine::input::Screen::sleepTimeout(), engine::input::Screen::NeverSleep);
    EXPECT_TRUE(SplashManager::instance->ProgressBar->activeSelf());

    // Record the bar frame by frame until the home scene replaces the launch scene.
    std::vector<float> amounts;
    bool feedWhenCatalogAppeared = false, sawCatalog = false;
    for (int i = 0; i < 60 * 20 && Active() == "Splash"; ++i) {
        amounts.push_back(fill->fillAmount());
        backend->RunFrames(1);
        if (!sawCatalog && ImageManager::instance) {
            sawCatalog = true;
            // The version check runs right after the catalog, in the same frame: no waiting.
            feedWhenCatalogAppeared = Globale::crossPromoFeed.has_value();
        }
    }
    ASSERT_EQ(Active(), "Game");
    ASSERT_GE(amounts.size(), 30u);
    EXPECT_TRUE(sawCatalog);
    EXPECT_TRUE(feedWhenCatalogAppeared);
    // Exactly 1 just before the home scene shows, and for the half second before it.
    EXPECT_EQ(amounts.back(), 1.0f);
    int full = 0;
    for (auto it = amounts.rbegin(); it != amounts.rend() && *it == 1.0f; ++it) ++full;
    EXPECT_NEAR(full, 30, 2);
    // Before that the 12 s tween had only begun: rising and far from 0.9.
    const float beforeCut = amounts[amounts.size() - full - 1];
    EXPECT_GT(beforeCut, 0.0f);
    EXPECT_LT(beforeCut, 0.5f);
    for (std::size_t i = 1; i + full < amounts.size(); ++i) EXPECT_GE(amounts[i], amounts[i - 1]);

    EXPECT_TRUE(Logged("Launch: catalog of"));
    EXPECT_TRUE(Logged("Launch: home scene loaded, progress bar full"));
    // The launch scene's controller is gone with its scene.
    EXPECT_FALSE(SplashManager::instance);
    ASSERT_TRUE(GameManager::instance);
    // The overlay was hidden by the home screen once it was set up.
    backend->RunFrames(3);
    EXPECT_FALSE(DisablePanel::instance->LoadingPanel->activeSelf());
}

TEST_F(LaunchScene, SetsTheBuiltInFeedWithoutAContentHost) {
    ASSERT_TRUE(SplashManager::ContentHost().empty());
    Launch();
    ASSERT_TRUE(Globale::crossPromoFeed.has_value());
    EXPECT_EQ(*Globale::crossPromoFeed, SplashManager::kFallbackFeed);
    // Entries of a number, "|" and a package id, separated by ";".
    EXPECT_EQ(Globale::crossPromoFeed->find("1|org.colorwood."), 0u);
    EXPECT_TRUE(Logged("Cross promo: built-in feed"));
}

TEST_F(LaunchScene, BuildsTheParentalGateAndOnePromotionPanelPerFeedEntryIntoTheOverlay) {
    Launch();
    ASSERT_TRUE(DisablePanel::instance);
    ASSERT_TRUE(DisablePanel::instance->parental);
    EXPECT_FALSE(DisablePanel::instance->parental->activeSelf());
    EXPECT_TRUE(static_cast<bool>(DisablePanel::instance->ShowPanel));
    ASSERT_TRUE(InfoPanels::instance);
    // The built-in feed names four apps of ours, none of them this app.
    EXPECT_EQ(InfoPanels::instance->PromoPanels.size(), 4u);
    // They live on the overlay, so they survive the switch to the home scene.
    EXPECT_TRUE(engine::core::GameObject::FindIncludingInactive("DisablePanel/ParentalGate"));
}

TEST_F(LaunchScene, StaysOnTheLaunchScreenWithoutTheTemplate) {
    const auto empty = dir / "no-resources";
    std::filesystem::create_directories(empty);
    engine::io::Resources::SetRoot(empty.string());
    SceneManager::LoadScene(LaunchSceneName());
    backend->RunSeconds(3.0);
    const float early = SplashManager::instance->fill->fillAmount();
    backend->RunSeconds(3.0);
    EXPECT_EQ(Active(), "Splash");
    EXPECT_FALSE(ImageManager::instance);
    EXPECT_TRUE(Logged("Launch: the ImageManager template is missing"));
    // The bar keeps filling towards 0.9 and never jumps to 1.
    EXPECT_GT(SplashManager::instance->fill->fillAmount(), early);
    EXPECT_LT(SplashManager::instance->fill->fillAmount(), 0.9f);
    engine::io::Resources::SetRoot("");
}

TEST_F(LaunchScene, TheFirstHomeStartStoresSoundOnAndASecondLaunchKeepsTheSwitch) {
    Launch();
    EXPECT_EQ(engine::prefs::Prefs::GetString("SoundStatut"), "False");
    EXPECT_FALSE(SoundManager::instance->Muet);
    ASSERT_TRUE(backend->Tap("SoundButton"));
    backend->RunFrames(2);
    EXPECT_EQ(engine::prefs::Prefs::GetString("SoundStatut"), "True");
    EXPECT_TRUE(SoundManager::instance->Muet);

    // A new process with the same data folder starts muted.
    backend.reset();
    Globale::Reset();
    engine::RuntimeSettings settings;
    settings.width = 540;
    settings.height = 960;
    settings.dataDir = dir.string();
    backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
    RegisterAppScenes();
    Launch();
    EXPECT_TRUE(SoundManager::instance->Muet);
    EXPECT_EQ(engine::prefs::Prefs::GetString("SoundStatut"), "True");
}

using AppLifetime = SpineTest;

TEST_F(AppLifetime, SecondCopiesDestroyThemselvesAndTheFirstKeepItsState) {
    Launch();
    const Ref<ImageManager> catalog = ImageManager::instance;
    const Ref<SoundManager> sound = SoundManager::instance;
    const Ref<DisablePanel> panel = DisablePanel::instance;
    ASSERT_TRUE(catalog && sound && panel);
    const std::size_t categories = catalog->Categories.size();
    sound->Muet = true;
    sound->RateBetweenSound = 1;
    panel->SceneName = "kept";

    // The home scene carrying its own copy of the template, as an authored scene might.
    ImageManager::Catalog empty;
    const Ref<GameObject> copy(ImageManager::InstantiateTemplate(empty));
    const Ref<GameObject> soundCopy(GameObject::Find("SoundManager"));
    backend->RunFrames(1);

    EXPECT_FALSE(copy);
    EXPECT_FALSE(soundCopy) << "the template's sound manager copy is gone";
    EXPECT_EQ(ImageManager::instance, catalog);
    EXPECT_EQ(SoundManager::instance, sound);
    EXPECT_EQ(DisablePanel::instance, panel);
    EXPECT_EQ(catalog->Categories.size(), categories);
    EXPECT_TRUE(sound->Muet);
    EXPECT_EQ(sound->RateBetweenSound, 1);
    EXPECT_EQ(panel->SceneName, "kept");
    // One of each is left, all in the persistent scene.
    for (const char* name : {"ImageManager", "SoundManager", "DisablePanel"}) {
        int count = 0;
        for (engine::core::Scene* scene : {&SceneManager::GetActiveScene(), sound->gameObject()->scene()})
            for (GameObject* root : scene->GetRootGameObjects()) count += root->name() == name;
        EXPECT_EQ(count, 1) << name;
    }
    EXPECT_EQ(sound->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

TEST_F(AppLifetime, TheHomeSceneWithoutACatalogGoesThroughTheLaunch) {
    SceneManager::LoadScene("Game");
    backend->RunFrames(5);
    EXPECT_TRUE(Logged("Home: no catalog yet"));
    EXPECT_TRUE(RunUntilScene("Game"));
    EXPECT_TRUE(ImageManager::instance);
}

// Every scene of the table, how the home screen opens it, and where its back button leads.
struct Route {
    const char* scene;
    const char* from;    // the scene whose button opens it
    const char* button;  // that button
    const char* backTo;
    bool promoOnBack;  // games and the glow gallery return home with an info panel
    const char* page = nullptr;  // a cell the button's screen shows, tapped to open the scene
};

class SceneTable : public SpineTest, public ::testing::WithParamInterface<Route> {};

TEST_P(SceneTable, IsReachableThroughTheSwitchAndItsBackButtonReturns) {
    const Route route = GetParam();
    Launch();
    int promos = 0;
    DisablePanel::instance->ShowPanel = [&promos] { ++promos; };
    if (std::string(route.from) != "Game") {
        ASSERT_TRUE(backend->Tap("ColorByNumberButton"));
        ASSERT_TRUE(RunUntilScene(route.from));
        backend->RunFrames(3);
    }
    const Ref<GameObject> loading = DisablePanel::instance->LoadingPanel;
    ASSERT_FALSE(loading->activeSelf());
    ASSERT_TRUE(backend->Tap(route.button));
    if (route.page != nullptr) {
        // The coloring book's button slides the page grid in; a page opens the book. The
        // parents' welcome card of a first start sits over the top row: it is read first.
        backend->RunSeconds(1.0);
        ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
        backend->RunSeconds(0.5);
        ASSERT_TRUE(backend->Tap(route.page));
    }
    backend->RunSeconds(0.5);
    EXPECT_TRUE(loading->activeSelf()) << "the overlay covers the switch";
    ASSERT_TRUE(RunUntilScene(route.scene));
    backend->RunFrames(3);
    // A mode that reads its picture on a worker (the by-number board) hides the overlay once
    // the picture is in, however long a busy machine takes to read it.
    for (int i = 0; i < 600 && loading->activeSelf(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        backend->RunFrames(1);
    }
    EXPECT_FALSE(loading->activeSelf()) << route.scene << " hid the overlay";
    EXPECT_EQ(promos, 0) << "the home screen opens modes without an info panel";

    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene(route.backTo));
    backend->RunFrames(3);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(promos, route.promoOnBack ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, SceneTable,
    ::testing::Values(Route{"Coloring", "Game", "ColorBookButton", "Game", false, "0_Image 0"},
                      Route{"HomeColoringNumber", "Game", "ColorByNumberButton", "Game", false},
                      Route{"MiniColoringNumber", "HomeColoringNumber", "Animals-L01",
                            "HomeColoringNumber", false},
                      Route{"GlowGame", "Game", "GlowButton", "Game", true},
                      Route{"Game 2", "Game", "PlayShadowButton", "Game", true},
                      Route{"Zadid Ororid", "Game", "PlayHappyMonkeyButton", "Game", true},
                      Route{"ConnectFruit", "Game", "PlayFruitConnectButton", "Game", true},
                      Route{"FireWorks", "Game", "PlayFireWorksButton", "Game", true}),
    [](const ::testing::TestParamInfo<Route>& info) {
        std::string name = info.param.scene;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

TEST(SceneTableOrder, StartsWithTheLaunchSceneAndTheHomeScene) {
    engine::RuntimeSettings settings;
    settings.width = 54;
    settings.height = 96;
    settings.dataDir = (std::filesystem::temp_directory_path() /
                        ("colorwood-spine-order-" + std::to_string(::getpid()))).string();
    engine::headless::HeadlessBackend backend(settings);
    RegisterAppScenes();
    EXPECT_EQ(SceneManager::GetBuildIndex(LaunchSceneName()), 0);
    EXPECT_EQ(SceneManager::GetBuildIndex("Game"), 1);
    const char* modes[] = {"Coloring", "HomeColoringNumber", "MiniColoringNumber", "GlowGame",
                           "Game 2", "Zadid Ororid", "ConnectFruit", "FireWorks", "Showcase"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(SceneManager::GetBuildIndex(modes[i]), i + 2) << modes[i];
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 11);
    std::filesystem::remove_all(settings.dataDir);
}

using SceneSwitch = SpineTest;

TEST_F(SceneSwitch, ASecondRequestDuringASwitchIsIgnored) {
    Launch();
    ASSERT_TRUE(backend->Tap("PlayShadowButton"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(DisablePanel::instance->isSwitching());
    // The overlay takes the second tap; a request from code is refused by the switch itself.
    EXPECT_FALSE(backend->Tap("PlayFireWorksButton") && Active() == "FireWorks");
    GameManager::instance->PlayFireWorks();
    ASSERT_TRUE(RunUntilScene("Game 2"));
    backend->RunSeconds(3.0);
    EXPECT_EQ(Active(), "Game 2");
    EXPECT_TRUE(Logged("Scene switch to FireWorks ignored"));
    EXPECT_FALSE(DisablePanel::instance->isSwitching());
    // Once the switch is over the next one runs.
    ASSERT_TRUE(backend->Tap("BackButton"));
    EXPECT_TRUE(RunUntilScene("Game"));
}

TEST_F(SceneSwitch, TheOverlayStaysUntilTheDestinationStopsLoading) {
    SceneManager::Register("Quiet", [](engine::core::Scene&) { GameObject::Create("Nothing"); });
    Launch();
    DisablePanel::instance->LoadScene("Quiet", false);
    ASSERT_TRUE(RunUntilScene("Quiet"));
    backend->RunSeconds(3.0);
    EXPECT_TRUE(DisablePanel::instance->LoadingPanel->activeSelf());
    EXPECT_TRUE(GameObject::Find("DisablePanel/LoadingPanel/Loading"));
    DisablePanel::instance->StopLoading();
    backend->RunFrames(1);
    EXPECT_FALSE(DisablePanel::instance->LoadingPanel->activeSelf());
}

TEST_F(SceneSwitch, HideLoadingPanelHidesAndStarLoadingSceneUsesTheSceneName) {
    Launch();
    DisablePanel& panel = *DisablePanel::instance;
    panel.SceneName = "Coloring";
    panel.StartCoroutine(panel.StarLoadingScene(false));
    backend->RunFrames(1);
    EXPECT_TRUE(panel.LoadingPanel->activeSelf());
    // A later caller writing SceneName does not redirect the switch under way.
    panel.SceneName = "FireWorks";
    ASSERT_TRUE(RunUntilScene("Coloring"));
    backend->RunSeconds(2.0);
    EXPECT_EQ(Active(), "Coloring");
    panel.LoadingPanel->SetActive(true);
    panel.HideLoadingPanel();
    EXPECT_FALSE(panel.LoadingPanel->activeSelf());
}

TEST_F(SceneSwitch, AnUnknownSceneUncoversTheScreenAndFreesTheSwitch) {
    Launch();
    DisablePanel::instance->LoadScene("Nowhere", false);
    backend->RunSeconds(1.5);
    EXPECT_EQ(Active(), "Game");
    EXPECT_FALSE(DisablePanel::instance->LoadingPanel->activeSelf());
    EXPECT_FALSE(DisablePanel::instance->isSwitching());
    EXPECT_TRUE(Logged("Scene switch: no scene named Nowhere"));
    ASSERT_TRUE(backend->Tap("GlowButton"));
    EXPECT_TRUE(RunUntilScene("GlowGame"));
}

TEST_F(SceneSwitch, TheSpinnerIsSizedToLoadingSize) {
    Launch();
    auto* rect = DisablePanel::instance->Loading->gameObject()->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta().x, 400.0f);
    EXPECT_EQ(rect->sizeDelta().y, 400.0f);
}

}  // namespace
}  // namespace colorwood
