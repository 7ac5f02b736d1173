/*
 * Boots the home scene through the test harness and checks what a player meets there: the welcome
 * panel, the grid of pages with its thumbnails, coin locks and promotion tiles, and the tab and
 * scroll position kept across scenes. Files and prefs that a case depends on are written before
 * Launch, so the scene starts with them. After that a test acts by taps or by direct calls on
 * GameManager, and runs frames before it looks, since slides, picture loads and the parental gate
 * take time. Cells are found by name, "0_Image 7" for page 7 of category 0 and "5_Promo 2" for
 * feed entry 2 in category 5.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "app_shell/services/ImageManager.h"
#include "app_shell/services/SceneSwitch.h"
#include "coins/CoinsManager.h"
#include "cross_promo/ContentHost.h"
#include "home/GameManager.h"
#include "home/SetImage.h"
#include "platform/core/Transform.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/io/web/WebRequests.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::prefs::Prefs;

// The home screen after a fresh launch, its welcome panel accepted unless a case needs it.
class HomeScreen : public testing_spine::SpineTest {
protected:
    // Finds cells of a hidden grid as well, so a test may load a category without opening the
    // pages. Returns null when no such object exists or it has no SetImage; callers assert on that
    // before they use the cell.
    SetImage* Cell(const std::string& name) {
        const auto object = GameObject::FindIncludingInactive(name);
        return object ? object->GetComponent<SetImage>() : nullptr;
    }

    // Opens the coloring-book pages and lets the slide end.
    void OpenPages() {
        GameManager::instance->ValiderPrivacyPolicy();
        GameManager::instance->ColorBook();
        backend->RunSeconds(0.5);
    }

    // Writes a w x h picture as the artwork file name.
    void WriteArtwork(const std::string& name, int w, int h) {
        // Four bytes per pixel, all set to 200: 40 x 20 gives 3200 bytes.
        engine::io::Image picture;
        picture.width = w;
        picture.height = h;
        picture.rgba.assign(static_cast<std::size_t>(w * h * 4), 200);
        const auto png = engine::io::PngCodec::Encode(picture);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test then
        // goes on without the file.
        ASSERT_TRUE(png);
        const std::string folder = engine::io::Paths::PersistentData() + "/My Works/";
        // Does nothing when the folder is already there, which the second picture of a test relies
        // on.
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(engine::io::File::WriteAllBytes(folder + name, *png));
    }

    // Adds a category of pages pages to the catalog and returns its id.
    int AddCategory(int pages) {
        // The new category is a copy of the first one, cut or filled up to the wanted count with
        // copies of that category's first page. It is appended last, so its id is the new size
        // minus one and the ids of the existing categories do not move.
        auto& categories = ImageManager::instance->Categories;
        ImageManager::Category category = categories[0];
        category.CategoryName = "Extra" + std::to_string(pages);
        category.imageInfos.resize(static_cast<std::size_t>(pages), categories[0].imageInfos[0]);
        categories.push_back(category);
        return static_cast<int>(categories.size()) - 1;
    }

    // Child indexes of the promotion tiles, counted over pages and tiles together. No grid gives
    // an empty list. Each tile must also carry the id of the category just loaded, so a tile left
    // over from another category fails here.
    std::vector<int> PromoPositions(int categoryId) {
        std::vector<int> positions;
        GameObject* grid = GameManager::instance->ImageParent.Get();
        for (int i = 0; grid && i < grid->childCount(); ++i) {
            auto* cell = grid->GetChild(i)->GetComponent<SetImage>();
            if (cell && cell->IsPromo) {
                positions.push_back(i);
                EXPECT_EQ(cell->CategoryID(), categoryId);
            }
        }
        return positions;
    }
};

TEST_F(HomeScreen, TheWelcomePanelShowsOnceAndNeverAfterItIsAccepted) {
    Launch();
    ASSERT_TRUE(GameManager::instance->WelcomeParentPanel->activeSelf());
    ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
    backend->RunSeconds(0.3);
    EXPECT_FALSE(GameManager::instance->WelcomeParentPanel->activeSelf());
    // The acceptance has to be stored as well as shown, because the panel object itself is gone
    // once the scene changes.
    EXPECT_EQ(Prefs::GetInt("WelcomeParent"), 1);
    // Back from a mode: the home scene starts again without the panel.
    GameManager::instance->PlayShadow();
    ASSERT_TRUE(RunUntilScene("Game 2"));
    backend->RunSeconds(0.5);
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    // instance now stands for the manager of the newly built scene; a few frames let its start-up
    // settle whether the panel shows.
    backend->RunFrames(3);
    EXPECT_FALSE(GameManager::instance->WelcomeParentPanel->activeSelf());
}

TEST_F(HomeScreen, TheWelcomeCardHidesNoControlAndNoTitle) {
    Launch();
    GameObject* card = GameManager::instance->WelcomeParentPanel.Get();
    ASSERT_TRUE(card->activeInHierarchy());
    // Screen rectangles put the card and the controls in one space, whatever their parents are.
    const engine::core::Rect shown = card->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    for (const char* name : {"Title", "ColorBookButton", "ColorByNumberButton", "GlowButton",
                             "PlayShadowButton", "PlayHappyMonkeyButton", "PlayFruitConnectButton",
                             "PlayFireWorksButton", "SettingButton", "SoundButton"}) {
        const auto object = GameObject::Find(name);
        ASSERT_TRUE(object) << name;
        const engine::core::Rect other =
            object->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching edges count as apart: spans 0 to 100 and 100 to 150 do not overlap.
        const bool apart = shown.xMax() <= other.x || other.xMax() <= shown.x ||
                           shown.yMax() <= other.y || other.yMax() <= shown.y;
        EXPECT_TRUE(apart) << "the welcome card covers " << name;
    }
    // The card carries the logo while it shows; the big logo comes back after OK.
    EXPECT_FALSE(GameObject::FindIncludingInactive("Logo")->activeSelf());
    ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
    backend->RunSeconds(0.3);
    EXPECT_TRUE(GameObject::FindIncludingInactive("Logo")->activeSelf());
}

TEST_F(HomeScreen, ASavedPictureShowsItsThumbnailEvenOnACoinLockedPage) {
    // Page 7 of the first category costs coins; the child colored it before.
    WriteArtwork("0_image_7.png", 40, 20);
    // The two files differ in size on purpose: a texture width of 600 rather than 40 later tells
    // which of them the cell shows.
    WriteArtwork("0_display_7.png", 600, 200);
    Launch();
    OpenPages();
    backend->RunFrames(10);
    SetImage* cell = Cell("0_Image 7");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isModify);
    // No coins were spent in this test; the saved picture alone keeps the lock off.
    EXPECT_FALSE(cell->LockedByCoins);
    EXPECT_FALSE(cell->CoinsIcon->gameObject()->activeSelf());
    // Asserted before the texture is read, since a cell that is still loading has none to measure.
    ASSERT_TRUE(cell->isloaded);
    EXPECT_FALSE(cell->Loading->activeSelf());
    ASSERT_TRUE(cell->image->texture());
    EXPECT_EQ(cell->image->texture()->width(), 600);
    // Wider than the cell: scaled by width.
    const float cellWidth =
        cell->gameObject()->GetComponent<engine::ui::RectTransform>()->rect().width;
    // 600 x 200 is three times as wide as high, so the width is the limit. A cell 300 wide would
    // give a scale of 0.5 and a picture 300 x 100.
    EXPECT_FLOAT_EQ(cell->image->gameObject()->transform()->localScale().x, cellWidth / 600.0f);
    // Page 11 is locked and was never colored: its lock shows.
    SetImage* locked = Cell("0_Image 11");
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->LockedByCoins);
    EXPECT_EQ(locked->coins(), 40);
    EXPECT_TRUE(locked->CoinsIcon->gameObject()->activeSelf());
}

// A catalog size and the child indexes where tiles must then stand. The indexes include earlier
// tiles: with tiles at 5 and 11, ten pages come before the second one.
struct PromoCase {
    int pages;
    std::vector<int> positions;
};

class PromotionTiles : public HomeScreen, public ::testing::WithParamInterface<PromoCase> {};

TEST_P(PromotionTiles, SitEverySixthCellNeverInTheLastSevenAndNeverForThisApp) {
    Launch();
    const int id = AddCategory(GetParam().pages);
    // This app's own entry comes first and an entry without "|" sits among the others.
    const std::string& own = engine::plugins::Application::identifier();
    // Three entries remain of this feed: the own app is left out, and so are "broken" and the
    // empty entry between the two semicolons. It has to be set before LoadCategory, which places
    // the tiles from it.
    GameManager::instance->CrossPromo = CrossPromoFeed::OtherApps(
        "1|" + own + ";2|org.example.paint;broken;;3|org.example.zoo;4|org.example.sea", own);
    GameManager::instance->LoadCategory(id, true);
    backend->RunFrames(2);
    EXPECT_EQ(PromoPositions(id), GetParam().positions);
    backend->RunSeconds(0.5);
    for (int i = 0; i < GameManager::instance->ImageParent->childCount(); ++i) {
        auto* cell = GameManager::instance->ImageParent->GetChild(i)->GetComponent<SetImage>();
        if (cell->IsPromo) {
            EXPECT_NE(cell->url, engine::plugins::Application::identifier());
            // Neither cached, built in nor downloadable: the plain picture, not a ring for ever.
            EXPECT_FALSE(cell->Loading->activeSelf());
            // A hidden ring does not mean a loaded picture: isloaded stays false for a tile that
            // found none.
            EXPECT_FALSE(cell->isloaded);
        }
    }
}

// The cases sit on both sides of each limit. A tile needs at least eight pages after it: 13 pages
// leave 13 - 5 = 8 behind cell 5, while 12 leave 7. For cell 11, 18 pages leave 18 - 10 = 8 and 17
// leave 7. With 40 pages there is room for more, but the feed has only three other apps.
INSTANTIATE_TEST_SUITE_P(ByPageCount, PromotionTiles,
                         ::testing::Values(PromoCase{12, {}}, PromoCase{13, {5}},
                                           PromoCase{17, {5}}, PromoCase{18, {5, 11}},
                                           PromoCase{40, {5, 11, 17}}));

TEST_F(HomeScreen, APromotionTileOpensTheStorePageOfItsApp) {
    Launch();
    GameManager::instance->CrossPromo = CrossPromoFeed::Parse("2|org.example.paint");
    // 16 pages make room for exactly one tile, at cell 5.
    GameManager::instance->LoadCategory(AddCategory(16), true);
    // The list of opened addresses is static, so entries from before the click would be counted
    // below.
    engine::plugins::Application::ClearOpenedUrls();
    // The added category is the last one, so size minus one is its id; the 2 is the number in
    // front of the bar in the feed entry.
    SetImage* tile =
        Cell(std::to_string(ImageManager::instance->Categories.size() - 1) + "_Promo 2");
    ASSERT_NE(tile, nullptr);
    engine::ui::PointerEventData click;
    // The click goes straight to the handler, so the pages need not be open on screen.
    tile->OnPointerClick(click);
    // The store page leads out of the app: a grown-up answers the gate first.
    backend->RunFrames(30);
    EXPECT_TRUE(engine::plugins::Application::OpenedUrls().empty());
    for (const char* digit : {"Digit1", "Digit9", "Digit8", "Digit0"}) {
        ASSERT_TRUE(backend->Tap(digit)) << digit;
        backend->RunFrames(2);
    }
    // The gate needs this time after the last digit before it runs the action it was holding back.
    backend->RunSeconds(1.5);
    const auto opened = engine::plugins::Application::OpenedUrls();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=org.example.paint");
}

TEST_F(HomeScreen, LeavingTheHomeScreenEndsItsPendingIconDownloads) {
    Launch();
    // The home screen reads its pictures off the main thread; they come in first (in real time).
    for (int i = 0; i < 5000 && engine::io::WebRequests::PendingCount() > 0; ++i) {
        // Frames advance the game while the sleep gives the reading threads real time. The loop
        // ends as soon as nothing is pending, and 5000 rounds bound the wait if something hangs.
        backend->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Starting from zero is what lets the count of one further down mean the tile's own request.
    ASSERT_EQ(engine::io::WebRequests::PendingCount(), 0u);
    // A host that takes the connection and never answers, not even the TLS hello.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one at bind and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections to a listening socket by itself. As accept is never called,
    // the client connects and then waits for an answer, which keeps its request pending.
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ContentHost::Set("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x");

    OpenPages();
    GameManager::instance->CrossPromo = CrossPromoFeed::Parse("2|org.example.paint");
    GameManager::instance->LoadCategory(AddCategory(16), true);
    backend->RunSeconds(0.5);
    // One feed entry and room for one tile make one request. The checks from here on are EXPECTs,
    // so the host is reset and the socket closed even when one fails.
    EXPECT_EQ(engine::io::WebRequests::PendingCount(), 1u);
    SwitchScene("Coloring");
    // Well within a second of the switch the tile is gone and so is its request.
    for (int i = 0; i < 60 && engine::io::WebRequests::PendingCount() > 0; ++i)
        backend->RunFrames(1);
    EXPECT_EQ(engine::io::WebRequests::PendingCount(), 0u);
    // The host is shared by the whole process; left as it is, later tests would ask a closed port.
    ContentHost::Reset();
    ::close(listener);
}

TEST_F(HomeScreen, TheTabAndTheScrollPositionComeBackFromTheColoringBook) {
    Launch();
    OpenPages();
    ASSERT_TRUE(backend->Tap("CategoryTab2"));
    backend->RunSeconds(0.5);
    ASSERT_EQ(GameManager::instance->SelectedCategoryID, 2);
    GameManager::instance->scrollImages->SetVerticalNormalizedPosition(0.4f);
    backend->RunFrames(2);
    // The view may settle slightly off 0.4, so the value read back is what the return is compared
    // with.
    const float stored = GameManager::instance->scrollImages->verticalNormalizedPosition();
    ASSERT_NEAR(stored, 0.4f, 0.02f);
    SetImage* cell = Cell("2_Image 3");
    ASSERT_NE(cell, nullptr);
    engine::ui::PointerEventData click;
    cell->OnPointerClick(click);
    // The click itself writes the category, page and scroll value, before the scene changes. They
    // live outside the scene, which is how the next home screen can find them.
    EXPECT_EQ(Globale::SelectedCategoryID, 2);
    EXPECT_EQ(Globale::SelectedImageID, 3);
    EXPECT_FLOAT_EQ(Globale::ScrollValue, stored);
    ASSERT_TRUE(RunUntilScene("Coloring"));
    backend->RunSeconds(0.5);
    // The coloring book asks for the grid on its way back.
    Globale::isColoring = true;
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunSeconds(0.6);
    auto tab = GameObject::Find("CategoryTab2");
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->GetComponent<engine::ui::Toggle>()->isOn());
    EXPECT_FALSE(GameObject::Find("CategoryTab0")->GetComponent<engine::ui::Toggle>()->isOn());
    EXPECT_EQ(GameManager::instance->SelectedCategoryID, 2);
    EXPECT_NEAR(GameManager::instance->scrollImages->verticalNormalizedPosition(), stored, 0.02f);
    // The back button showing and the settings button hidden mean that the pages are open, not the
    // main view.
    EXPECT_TRUE(GameManager::instance->PagesBack->activeSelf());
    EXPECT_FALSE(GameManager::instance->SettingButton->activeSelf());
    // The request is used up on arrival, so it does not carry over to a later visit.
    EXPECT_FALSE(Globale::isColoring);
}

TEST_F(HomeScreen, ALockedPageWithTooFewCoinsStaysLockedAndAPaidOneUnlocks) {
    // Page 7 costs 30, so a purse of 10 is too small for the first tap.
    Prefs::SetInt("Score", 10);
    Launch();
    OpenPages();
    ASSERT_TRUE(CoinsManager::instance);
    SetImage* cell = Cell("0_Image 7");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->LockedByCoins);
    engine::ui::PointerEventData click;
    cell->OnPointerClick(click);
    backend->RunSeconds(0.5);
    // Too few coins: the wallet opens its coin panel, the page stays locked and nothing opens.
    EXPECT_EQ(CoinsManager::instance->itemPrice, 30);
    EXPECT_EQ(CoinsManager::instance->CurrentScore, 10);
    EXPECT_TRUE(cell->LockedByCoins);
    EXPECT_TRUE(cell->CoinsIcon->gameObject()->activeSelf());
    // A refused sale must not even create the registry.
    EXPECT_FALSE(Prefs::HasKey("UnlockedList"));
    EXPECT_EQ(Active(), "Game");
    // With enough coins the same tap pays: the lock goes and the registry gets the page's entry.
    CoinsManager::instance->CurrentScore = 40;
    cell->OnPointerClick(click);
    backend->RunSeconds(0.5);
    // 40 - 30 = 10, and the stored score, the wallet and the label must agree on it.
    EXPECT_EQ(CoinsManager::instance->CurrentScore, 10);
    EXPECT_EQ(Prefs::GetInt("Score"), 10);
    EXPECT_FALSE(cell->LockedByCoins);
    EXPECT_FALSE(cell->CoinsIcon->gameObject()->activeSelf());
    // Category and page make the entry, and a bar closes it, even when it is the only one.
    EXPECT_EQ(Prefs::GetString("UnlockedList"), "0_image_7|");
    EXPECT_EQ(GameManager::instance->Score->text(), "10") << "the wallet tells the home screen";
    // The extra wait gives a delayed scene change the chance to show itself before the check.
    backend->RunSeconds(0.6);
    EXPECT_EQ(Active(), "Game") << "a sale does not open the page";
}

}  // namespace
}  // namespace colorwood
