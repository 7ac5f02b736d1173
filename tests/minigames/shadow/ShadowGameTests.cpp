/*
 * Plays the shadow-matching game in its real scene on a headless backend, with taps and pointer
 * drags, and checks wrong and right drops, coins, the end of a level and leaving in the middle of
 * one. StartLevel picks a category and waits for the first picture, and DragTo carries a picture
 * to a shadow. Pictures come one after another, so a test that drags several waits between them. A
 * picture and its shadow share an ID but not a slot number, hence the lookup in ShadowFor. The
 * silhouette test stands apart and needs no scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "minigames/shadow/DragGame2.h"
#include "minigames/shadow/DropGame2.h"
#include "minigames/shadow/ManagerGame2.h"
#include "minigames/shadow/ShadowScene.h"
#include "minigames/shadow/SilhouetteMaterial.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::prefs::Prefs;

// The shadow game on a small portrait screen with the app's sound manager and wallet, as the
// launch leaves them, and a fresh data folder.
class ShadowGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("colorwood-shadow-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::RuntimeSettings settings;
        settings.width = 360;
        settings.height = 640;
        settings.seed = 5;
        settings.dataDir = dir.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        // Written before the wallet is created, which starts from this value. The totals of 21 and
        // 24 in the tests count from these 20 coins.
        Prefs::SetInt("Score", 20);
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        CoinsManager::Create();
        engine::core::SceneManager::Register("Game 2", BuildShadowScene);
        // An empty scene for BackToHome to land in.
        engine::core::SceneManager::Register("Game", [](engine::core::Scene&) {});
        engine::core::SceneManager::LoadScene("Game 2");
        backend->RunFrames(3);
        ASSERT_TRUE(ManagerGame2::instance);
        game = ManagerGame2::instance.Get();
    }
    void TearDown() override {
        // The backend is shut down before its data folder is deleted; game is not valid after
        // this.
        backend.reset();
        std::filesystem::remove_all(dir);
    }

    // Picks fruits and waits until the first picture is presented.
    void StartLevel() {
        // The 4.5 seconds cover the level's opening, until picture slot 0 is active. An ASSERT
        // that fails here leaves only this helper, not the test that called it.
        ASSERT_TRUE(backend->Tap("FruitsButton"));
        backend->RunSeconds(4.5);
        ASSERT_TRUE(game->ColoredImages[0]->gameObject()->activeSelf());
    }
    DragGame2* Drag(int i) { return game->ColoredImages[i]->gameObject()->GetComponent<DragGame2>(); }
    // The drop component sits on an ancestor of the shadow image, while the drag component sits on
    // the picture's own object.
    DropGame2* DropOf(int d) {
        return game->ShadowImages[d]->gameObject()->GetComponentInParent<DropGame2>();
    }
    // The shadow slot whose picture is picture slot i's.
    int ShadowFor(int i) {
        for (int d = 0; d < ManagerGame2::kSlots; ++d)
            if (DropOf(d)->ID == Drag(i)->ID) return d;
        // No shadow carries the picture's ID. A level that is set up properly does not get here.
        return -1;
    }
    // The path must name an object that is on the screen, because the result is dereferenced at
    // once.
    engine::core::Vector2 Centre(const std::string& path) { return *backend->ScreenCentreOf(path); }
    // Drags picture slot i to shadow slot d with the pointer, as a finger would.
    void DragTo(int i, int d) {
        // Both ends are read before the pointer goes down, since the picture moves with it from
        // then on.
        const auto from = Centre("PictureSlot" + std::to_string(i) + "/Picture");
        const auto to = Centre("ShadowSlot" + std::to_string(d));
        backend->PointerDown(from);
        backend->RunFrames(1);
        // Ten equal steps with a frame each, so the game sees a moving drag and not a jump. Step 5
        // is halfway and step 10 lies exactly on the target.
        for (int step = 1; step <= 10; ++step) {
            backend->PointerMove(from + (to - from) * (step / 10.0f));
            backend->RunFrames(1);
        }
        backend->PointerUp(to);
        backend->RunFrames(1);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
    ManagerGame2* game = nullptr;
    engine::core::LogCapture log;
};

TEST(Silhouette, KeepsThePicturesOutlineInOneInk) {
    // One opaque and one fully clear pixel, both with a color of their own. The clear one must
    // stay clear although it is green, so the outline comes from alpha and not from color.
    engine::render::Texture2D picture(2, 1);
    picture.SetPixel32(0, 0, {255, 0, 0, 255});
    picture.SetPixel32(1, 0, {0, 200, 0, 0});
    const auto silhouette = SilhouetteMaterial::Of(&picture);
    ASSERT_TRUE(silhouette);
    const auto ink = silhouette->GetPixel32(0, 0);
    EXPECT_GT(ink.a, 150) << "the shape stays";
    EXPECT_EQ(silhouette->GetPixel32(1, 0).a, 0) << "the outside stays clear";
    EXPECT_NE(ink.r, 255) << "the colors go";
    EXPECT_EQ(SilhouetteMaterial::Of(nullptr), nullptr);
}

TEST_F(ShadowGame, ALevelShowsFourDifferentPicturesOnAllFourShadows) {
    StartLevel();
    // Sets drop duplicates, so a size of 4 means four different pictures, and equal sets mean that
    // each has its shadow, in whatever order.
    std::set<int> pictures, shadows;
    for (int i = 0; i < ManagerGame2::kSlots; ++i) {
        pictures.insert(Drag(i)->ID);
        shadows.insert(DropOf(i)->ID);
        EXPECT_FLOAT_EQ(game->ShadowImages[i]->transform()->localScale().x, game->StarScale);
        EXPECT_TRUE(game->ShadowImages[i]->material()) << "a silhouette until matched";
        EXPECT_EQ(game->ShadowImages[i]->mainTexture(), nullptr) << "it shows the silhouette";
    }
    EXPECT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures, shadows) << "every picture has its shadow";
    // Only the first picture is presented.
    for (int i = 1; i < ManagerGame2::kSlots; ++i)
        EXPECT_FALSE(game->ColoredImages[i]->gameObject()->activeSelf());
}

TEST_F(ShadowGame, AWrongDropSlidesBackAndARightOnePaysOneCoinAndColorsTheShadow) {
    StartLevel();
    const int right = ShadowFor(0);
    // The next slot, wrapping round, is a valid slot other than the right one: with four slots, 3
    // becomes 0.
    const int wrong = (right + 1) % ManagerGame2::kSlots;
    const auto home = Drag(0)->starPosition;
    // Taking the sounds empties the list, so the next take holds only those started by the drop.
    backend->TakeStartedSounds();
    DragTo(0, wrong);
    const auto heard = backend->TakeStartedSounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "WroungAnswer"), heard.end());
    // Gives the picture time to slide home before its position and scale are compared.
    backend->RunSeconds(0.3);
    auto* rect = game->ColoredImages[0]->gameObject()->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), home);
    EXPECT_FLOAT_EQ(game->ColoredImages[0]->transform()->localScale().x, game->StarScale)
        << "the press shrink does not outlive the return";
    EXPECT_EQ(CoinsManager::instance->CurrentScore, 20);

    DragTo(0, right);
    EXPECT_EQ(CoinsManager::instance->CurrentScore, 21);
    EXPECT_EQ(Prefs::GetInt("Score"), 21);
    EXPECT_FALSE(game->ShadowImages[right]->material()) << "the shadow shows the picture";
    EXPECT_EQ(game->ShadowImages[right]->mainTexture(), game->ColoredImages[0]->mainTexture());
    EXPECT_TRUE(Drag(0)->isComplete);
    backend->RunSeconds(1.0);
    EXPECT_TRUE(game->ColoredImages[1]->gameObject()->activeSelf()) << "the next picture comes";
}

TEST_F(ShadowGame, FourRightDropsWinTheLevelWithFourCoins) {
    StartLevel();
    for (int i = 0; i < ManagerGame2::kSlots; ++i) {
        DragTo(i, ShadowFor(i));
        // The next picture must be presented before it can be grabbed in the next round.
        backend->RunSeconds(1.0);
    }
    EXPECT_TRUE(log.Contains("GameOver"));
    EXPECT_TRUE(game->GameOverPanel->activeSelf());
    EXPECT_EQ(CoinsManager::instance->CurrentScore, 24);
    // Replay draws a new level from scratch.
    ASSERT_TRUE(backend->Tap("ReplayButton"));
    backend->RunSeconds(4.5);
    EXPECT_FALSE(game->GameOverPanel->activeSelf());
    EXPECT_FALSE(Drag(0)->isComplete);
    EXPECT_TRUE(game->ColoredImages[0]->gameObject()->activeSelf());
}

TEST_F(ShadowGame, UnknownCategoriesAndTooFewPicturesChangeNothing) {
    game->SetCategory(3);
    EXPECT_TRUE(game->HomeScreen->activeSelf());
    // Three pictures are one short of the four slots. The home screen staying open shows that the
    // category was refused before a level began.
    game->VegetablesImages.resize(3);
    game->SetCategory(2);
    EXPECT_TRUE(game->HomeScreen->activeSelf());
    EXPECT_TRUE(log.Contains("a level needs 4"));
    // A fresh index over too few choices refuses instead of drawing for ever.
    EXPECT_EQ(game->RandomExcept(3), -1);
}

TEST_F(ShadowGame, LeavingRightAfterACoinLetsTheWalletsCoinArrive) {
    StartLevel();
    DragTo(0, ShadowFor(0));
    // The coin has to be in flight at the moment of leaving, or the test would show nothing. It
    // hangs below CoinsManager and not in the scene, so it can go on flying after the change.
    ASSERT_NE(GameObject::FindIncludingInactive("CoinsManager/Coin"), nullptr) << "a coin flies";
    game->BackToHome();
    backend->RunSeconds(1.5);
    EXPECT_EQ(engine::core::SceneManager::GetActiveScene().name(), "Game");
    EXPECT_EQ(GameObject::FindIncludingInactive("CoinsManager/Coin"), nullptr)
        << "the coin finished its flight on the next screen";
    EXPECT_EQ(CoinsManager::instance->CurrentScore, 21);
}

TEST_F(ShadowGame, BackToCategoriesMidLevelStopsTheGameButNotTheWalletsCoins) {
    StartLevel();
    DragTo(0, ShadowFor(0));
    ASSERT_NE(GameObject::FindIncludingInactive("CoinsManager/Coin"), nullptr) << "a coin flies";
    ASSERT_TRUE(backend->Tap("CategoriesButton"));
    backend->RunSeconds(1.0);
    EXPECT_TRUE(game->HomeScreen->activeSelf());
    EXPECT_EQ(GameObject::FindIncludingInactive("CoinsManager/Coin"), nullptr)
        << "the wallet's coin finished its flight";
    // A full second has passed, so an animation left running from the old level would have moved
    // these scales away from 0 by now.
    for (int i = 0; i < ManagerGame2::kSlots; ++i) {
        EXPECT_FLOAT_EQ(game->ColoredImages[i]->transform()->localScale().x, 0.0f);
        EXPECT_FLOAT_EQ(game->ShadowImages[i]->transform()->localScale().x, 0.0f);
    }
    // A new category starts a clean level.
    StartLevel();
    EXPECT_FALSE(Drag(0)->isComplete);
}

}  // namespace
}  // namespace colorwood
