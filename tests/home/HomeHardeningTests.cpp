#include <filesystem>
#include <string>

#include "app_shell/gate/ParentalGate.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "app_shell/services/MyWorks.h"
#include "coins/CoinsManager.h"
#include "home/GameManager.h"
#include "home/SetImage.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::prefs::Prefs;

// The home screen after a launch, for the faults a demanding child or a bad file finds.
class HomeHardening : public testing_spine::SpineTest {
protected:
    SetImage* Cell(const std::string& name) {
        const auto object = GameObject::FindIncludingInactive(name);
        return object ? object->GetComponent<SetImage>() : nullptr;
    }
    void OpenPages() {
        GameManager::instance->ValiderPrivacyPolicy();
        GameManager::instance->ColorBook();
        backend->RunSeconds(0.5);
    }
    static std::string Png(int w, int h) {
        engine::io::Image picture{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 200)};
        const auto png = engine::io::PngCodec::Encode(picture);
        return std::string(png->begin(), png->end());
    }
    static void Write(const std::string& folder, const std::string& name,
                      const std::string& bytes) {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(engine::io::File::WriteAllText(folder + name, bytes));
    }
    // Saved pictures of pages first..last of category, in the saved-data folder.
    void SavePictures(int category, int first, int last) {
        for (int page = first; page <= last; ++page) {
            const std::string id = std::to_string(category);
            Write(MyWorks::Folder(), id + "_image_" + std::to_string(page) + ".png", Png(40, 40));
            Write(MyWorks::Folder(), id + "_display_" + std::to_string(page) + ".png", Png(20, 20));
        }
    }
    int BrokenFilesIn(const std::string& folder) {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".broken-") != std::string::npos) ++count;
        return count;
    }
};

TEST_F(HomeHardening, TheSoundButtonTurnsSoundBackOnAfterMuting) {
    Launch();
    GameManager::instance->ValiderPrivacyPolicy();
    ASSERT_TRUE(backend->Tap("SoundButton"));
    backend->RunFrames(2);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "True");
    ASSERT_TRUE(backend->Tap("SoundButton"));
    backend->RunFrames(2);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "False") << "a muted switch still takes the tap";
}

// Categories are told apart by position: the same name twice, or the name of another object of
// the screen, still gives every category its own grid, and a page bought under a tab unlocks
// that very page.
TEST_F(HomeHardening, EveryCategoryHasItsOwnGridWhateverItsName) {
    Prefs::SetInt("Score", 100);
    Launch();
    OpenPages();
    auto& categories = ImageManager::instance->Categories;
    categories[1].CategoryName = categories[0].CategoryName;
    categories[2].CategoryName = "GlowImageParent";
    GameObject* first = GameManager::instance->ImageParent.Get();
    GameManager::instance->LoadCategory(1, true);
    backend->RunFrames(2);
    GameObject* second = GameManager::instance->ImageParent.Get();
    EXPECT_NE(second, first);
    GameManager::instance->LoadCategory(2, true);
    backend->RunFrames(2);
    EXPECT_NE(GameManager::instance->ImageParent.Get(),
              GameManager::instance->GlowImageParent.Get());
    EXPECT_NE(GameManager::instance->ImageParent.Get(), first);

    GameManager::instance->LoadCategory(1, true);
    backend->RunFrames(2);
    EXPECT_EQ(GameManager::instance->ImageParent.Get(), second) << "a grid built once is reused";
    SetImage* cell = Cell("1_Image 7");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->LockedByCoins);
    engine::ui::PointerEventData click;
    cell->OnPointerClick(click);
    backend->RunSeconds(0.5);
    EXPECT_FALSE(cell->LockedByCoins);
    EXPECT_EQ(Prefs::GetString("UnlockedList"), "1_image_7|");
    EXPECT_TRUE(Cell("0_Image 7")->LockedByCoins) << "the other category's page stays for sale";
}

// A thumbnail that cannot be read is asked for once: one log line, the file set aside, the
// cell showing the page; a later visit does not read it again.
TEST_F(HomeHardening, AnUnreadableThumbnailIsReadOnceAndSetAside) {
    SavePictures(0, 2, 2);
    Write(MyWorks::Folder(), "0_image_3.png", Png(40, 40));
    Write(MyWorks::Folder(), "0_display_3.png", "not a picture at all");
    Launch();
    OpenPages();
    backend->RunSeconds(2.0);
    EXPECT_EQ(log.Count("thumbnail 0_display_3.png cannot be read"), 1u);
    EXPECT_FALSE(engine::io::File::Exists(MyWorks::Folder() + "0_display_3.png"));
    EXPECT_TRUE(engine::io::File::Exists(MyWorks::Folder() + "0_image_3.png"))
        << "the child's picture itself stays";
    EXPECT_EQ(BrokenFilesIn(MyWorks::Folder()), 1);
    SetImage* bad = Cell("0_Image 3");
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->Loading->activeSelf());
    EXPECT_TRUE(bad->isloaded);
    ASSERT_TRUE(bad->image->texture());
    EXPECT_NE(bad->image->texture()->width(), 20);
    EXPECT_EQ(Cell("0_Image 2")->image->texture()->width(), 20) << "the good one loaded";

    GameManager::instance->PlayShadow();
    ASSERT_TRUE(RunUntilScene("Game 2"));
    backend->RunSeconds(0.5);
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    OpenPages();
    backend->RunSeconds(1.0);
    EXPECT_EQ(log.Count("thumbnail 0_display_3.png cannot be read"), 1u);
    EXPECT_FALSE(Cell("0_Image 3")->Loading->activeSelf());
}

// Back on the pages after a tab change, the queue worked is the one of the grid on screen,
// not the one of the page opened last.
TEST_F(HomeHardening, TheThumbnailsOfTheGridOnScreenAllLoad) {
    SavePictures(1, 0, 14);
    Launch();
    OpenPages();
    Globale::SelectedCategoryID = 0;  // the category of the page opened last
    GameManager::instance->LoadCategory(1, true);
    backend->RunFrames(1);
    GameManager::instance->Back_From_Pages();
    GameManager::instance->ColorBook();
    backend->RunSeconds(3.0);
    for (int page = 0; page <= 14; ++page) {
        SetImage* cell = Cell("1_Image " + std::to_string(page));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isloaded) << "page " << page;
        EXPECT_FALSE(cell->Loading->activeSelf()) << "page " << page;
    }
}

TEST_F(HomeHardening, TwoQuickTapsOnAButtonActOnce) {
    Launch();
    engine::plugins::Application::ClearOpenedUrls();
    ASSERT_TRUE(backend->Tap("PrivacyPolicyButton"));
    backend->RunFrames(2);
    ASSERT_TRUE(backend->Tap("PrivacyPolicyButton"));
    backend->RunSeconds(0.5);
    EXPECT_EQ(engine::plugins::Application::OpenedUrls().size(), 1u);
    ASSERT_TRUE(backend->Tap("PrivacyPolicyButton"));
    backend->RunSeconds(0.5);
    EXPECT_EQ(engine::plugins::Application::OpenedUrls().size(), 2u) << "a later tap acts again";
}

// The gate does not outlive its scene: a switch hides it and forgets its action.
TEST_F(HomeHardening, ASceneSwitchHidesTheParentalGate) {
    Launch();
    GameManager::instance->ValiderPrivacyPolicy();
    ASSERT_TRUE(backend->Tap("SettingButton"));
    backend->RunSeconds(0.5);
    auto gate = GameObject::FindIncludingInactive("ParentalGate");
    ASSERT_TRUE(gate && gate->activeInHierarchy());
    GameManager::instance->PlayShadow();
    ASSERT_TRUE(RunUntilScene("Game 2"));
    backend->RunSeconds(0.5);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_FALSE(gate->GetComponent<ParentalGate>()->action);
}

// With the gate switched off, each gated button runs its own action.
TEST_F(HomeHardening, WithoutTheGateEachButtonOpensItsOwnPanel) {
    Launch();
    GameManager::instance->ValiderPrivacyPolicy();
    auto gate = GameObject::FindIncludingInactive("ParentalGate");
    ASSERT_TRUE(gate);
    gate->GetComponent<ParentalGate>()->DisbaleParentGate = true;
    ASSERT_TRUE(backend->Tap("SettingButton"));
    backend->RunSeconds(0.5);
    EXPECT_TRUE(GameManager::instance->SettingsPanel->activeSelf());
    EXPECT_FALSE(GameManager::instance->MoreGamePanel->activeSelf());
    GameManager::instance->SettingsPanel->SetActive(false);
    ASSERT_TRUE(backend->Tap("MoreGameButton"));
    backend->RunSeconds(0.5);
    EXPECT_TRUE(GameManager::instance->MoreGamePanel->activeSelf());
    EXPECT_FALSE(GameManager::instance->SettingsPanel->activeSelf());
}

// A page the catalog could not describe keeps its place: it shows locked, a tap neither opens
// nor sells it, and the pages after it keep their ids and prices.
TEST_F(HomeHardening, AnUnavailablePageKeepsItsPlaceAndNeitherOpensNorSells) {
    Prefs::SetInt("Score", 100);
    Launch();
    OpenPages();
    auto& page = ImageManager::instance->Categories[1].imageInfos[2];
    page.Unavailable = true;
    page.LockedByCoins = true;
    GameManager::instance->LoadCategory(1, true);
    backend->RunFrames(2);
    SetImage* bad = Cell("1_Image 2");
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->IsUnavailable());
    EXPECT_TRUE(bad->CoinsIcon->gameObject()->activeSelf());
    engine::ui::PointerEventData click;
    bad->OnPointerClick(click);
    backend->RunSeconds(1.5);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(CoinsManager::instance->CurrentScore, 100);
    SetImage* sold = Cell("1_Image 7");
    ASSERT_NE(sold, nullptr);
    EXPECT_EQ(sold->coins(), 30);
    sold->OnPointerClick(click);
    backend->RunSeconds(0.5);
    EXPECT_EQ(Prefs::GetString("UnlockedList"), "1_image_7|");
}

// Pictures saved by an earlier version in the cache folder move to the saved-data folder at
// the first start, and show as before.
TEST_F(HomeHardening, PicturesInTheCacheFolderMoveToTheSavedDataFolder) {
    const std::string old = engine::io::Paths::TemporaryCache() + "/My Works/";
    Write(old, "0_image_2.png", Png(40, 40));
    Write(old, "0_display_2.png", Png(30, 20));
    Launch();
    OpenPages();
    backend->RunSeconds(1.0);
    const std::string saved = engine::io::Paths::PersistentData() + "/My Works/";
    EXPECT_TRUE(engine::io::File::Exists(saved + "0_image_2.png"));
    EXPECT_TRUE(engine::io::File::Exists(saved + "0_display_2.png"));
    EXPECT_TRUE(engine::io::Directory::ListFiles(old).value_or(std::vector<std::string>{}).empty());
    SetImage* cell = Cell("0_Image 2");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->image->texture());
    EXPECT_EQ(cell->image->texture()->width(), 30);
    EXPECT_TRUE(log.Contains("My Works: moved 2 pictures"));
}

}  // namespace
}  // namespace colorwood
