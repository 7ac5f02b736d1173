/*
 * Checks which gallery tiles cost coins, where promotion tiles land, what a purchase stores, and
 * which picture a tile opens or shows. Tiles are found by name, category and picture joined by a
 * dash, then clicked through their handler or tapped through the backend. The coins and the list
 * of unlocked pictures live in Prefs, so a test that changes the store by hand goes back to the
 * Game scene and enters the gallery again to have the tiles read it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app_shell/services/Globale.h"
#include "coins/CoinsManager.h"
#include "color_by_number/mode/ByNumberGameManager.h"
#include "color_by_number/mode/ByNumberImageInfo.h"
#include "platform/core/Transform.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/io/File.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Text.h"
#include "tests/color_by_number/mode/ByNumberFixture.h"

namespace colorwood::bynumber {
namespace {

using engine::core::GameObject;
using engine::prefs::Prefs;

class Gallery : public testing::ByNumberTest {
protected:
    // Finds tiles on pages that are not showing as well, so a Vehicles tile can be checked without
    // opening its tab. Gives null when the object or its component is missing.
    ByNumberImageInfo* Tile(const std::string& name) {
        engine::core::Ref<GameObject> object = GameObject::FindIncludingInactive(name);
        return object ? object->GetComponent<ByNumberImageInfo>() : nullptr;
    }
    // Calls the handler directly, so the tile can be clicked wherever it lies on the page.
    void Click(ByNumberImageInfo* tile) {
        engine::ui::PointerEventData event;
        tile->OnPointerClick(event);
    }
};

TEST_F(Gallery, TheFirstTwentyPicturesOfAPageAreFreeAndTheRestCostCoins) {
    OpenGallery();
    for (int k = 1; k <= 24; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Animals-L%02d", k);
        ByNumberImageInfo* tile = Tile(name);
        ASSERT_TRUE(tile) << name;
        // Picture 20 is the last free one and 21 the first that is locked; the coin icon must
        // agree with the lock.
        EXPECT_EQ(tile->LockedByCoins, k > 20) << name;
        EXPECT_EQ(tile->CoinIcon->activeSelf(), k > 20) << name;
    }
    EXPECT_FALSE(Tile("Vehicles-L12")->LockedByCoins);
    EXPECT_EQ(Tile("Animals-L21")->Price->text(), "30");
}

TEST_F(Gallery, PromotionTilesLandAtFiveElevenAndSeventeenSkippingThisApp) {
    Launch();
    const std::string own = engine::plugins::Application::identifier();
    // Six entries parted by semicolons, each a number and an app id. This app's own entry and the
    // one without a bar drop out, which leaves four apps for three places, so the fourth is not
    // shown. The feed must be set before the gallery opens.
    Globale::crossPromoFeed = "11|com.example.one;12|" + own + ";13|com.example.two;broken;" +
                              "14|com.example.three;15|com.example.four";
    ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
    backend->RunSeconds(0.5);
    ASSERT_TRUE(backend->Tap("ColorByNumberButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    backend->RunSeconds(1.0);
    engine::core::Ref<GameObject> page = GameObject::FindIncludingInactive("Animals");
    ASSERT_TRUE(page);
    std::vector<int> at;
    std::vector<std::string> apps;
    // The index counts all children of the page, pictures and promotions alike, so it gives the
    // real place of each promotion tile.
    for (int i = 0; i < page->childCount(); ++i) {
        auto* tile = page->GetChild(i)->GetComponent<ByNumberImageInfo>();
        if (tile && tile->isPromo) {
            at.push_back(i);
            apps.push_back(tile->_GameUrl);
        }
    }
    EXPECT_EQ(at, (std::vector<int>{5, 11, 17}));
    EXPECT_EQ(apps, (std::vector<std::string>{"com.example.one", "com.example.two",
                                              "com.example.three"}));
    // Without a content host these apps have no icon: the tile shows the plain picture instead
    // of spinning for ever.
    auto* first = page->GetChild(5)->GetComponent<ByNumberImageInfo>();
    EXPECT_FALSE(first->Loading->activeSelf());
    ASSERT_TRUE(first->image);
    EXPECT_TRUE(first->image->texture());
}

TEST_F(Gallery, APaidPictureJoinsTheUnlockRegistryAndShakes) {
    OpenGallery();
    const int before = Prefs::GetInt("Score");
    ByNumberImageInfo* tile = Tile("Animals-L22");
    ASSERT_TRUE(tile->LockedByCoins);
    Click(tile);
    backend->RunFrames(2);
    EXPECT_EQ(Prefs::GetInt("Score"), before - 30);
    EXPECT_EQ(Prefs::GetString("ByNumberUnlockedList"), "Animals-L22|");
    EXPECT_FALSE(tile->LockedByCoins);
    EXPECT_FALSE(tile->CoinIcon->activeSelf());
    // The shake ends at the scale it started from, so one look at the end would miss it. The scale
    // is sampled on each of 40 frames, then must rest at exactly 1.
    bool shook = false;
    for (int i = 0; i < 40; ++i) {
        backend->RunFrames(1);
        shook = shook || tile->transform()->localScale().x != 1.0f;
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(tile->transform()->localScale().x, 1.0f);

    // Exact entries: "Animals-L2" is not "Animals-L22", so L2x stays locked after a relaunch.
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunSeconds(1.0);
    // "Animals-L23" begins with the entry "Animals-L2", so a search for part of a name would open
    // it. Only whole entries between the bars count: L22 is open and L23 stays locked.
    Prefs::SetString("ByNumberUnlockedList", "Animals-L22|Animals-L2|");
    ASSERT_TRUE(backend->Tap("ColorByNumberButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    backend->RunSeconds(1.0);
    EXPECT_FALSE(Tile("Animals-L22")->LockedByCoins);
    EXPECT_TRUE(Tile("Animals-L23")->LockedByCoins);
}

TEST_F(Gallery, APriceThatIsNotANumberLeavesThePictureLocked) {
    OpenGallery();
    const int before = Prefs::GetInt("Score");
    ByNumberImageInfo* tile = Tile("Animals-L21");
    // The price is read from the tile's text at the click. This text starts with a valid number,
    // so a parser that stops at the first odd character would sell the picture for 30; the whole
    // text has to be a number.
    tile->Price->SetText("30 coins");
    Click(tile);
    backend->RunFrames(2);
    EXPECT_TRUE(tile->LockedByCoins);
    EXPECT_EQ(Prefs::GetInt("Score"), before);
    EXPECT_FALSE(Prefs::HasKey("ByNumberUnlockedList"));
    EXPECT_TRUE(Logged("has no usable price; it stays locked"));
}

TEST_F(Gallery, ATileOpensItsOwnCategorysPicture) {
    OpenGallery();
    ASSERT_TRUE(backend->Tap("VehiclesTab"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("Vehicles-L05"));
    // The tap itself fills in these shared names, before the board scene has loaded; the board
    // reads them to find its picture.
    EXPECT_EQ(InstanceInfo::CategoryName, "Vehicles");
    EXPECT_EQ(InstanceInfo::ImageName, "L05");
    ASSERT_TRUE(RunUntilScene("MiniColoringNumber"));
}

TEST_F(Gallery, AClearedPictureShowsItsAuthoredPictureAgain) {
    OpenGallery();
    // A thumbnail on disk without a progress key (after Clear) is not shown.
    const std::string path = InstanceInfo::ThumbnailPath("Animals", "L02");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Three bytes that are not a picture: had the tile tried to load them, the log would show it.
    ASSERT_TRUE(engine::io::File::WriteAllBytes(path, std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunSeconds(1.0);
    ASSERT_TRUE(backend->Tap("ColorByNumberButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    backend->RunSeconds(1.0);
    EXPECT_FALSE(Logged("shows the saved picture of Animals-L02"));
    // With the key, a broken thumbnail is logged and the tile keeps its picture.
    Prefs::SetString("Animals-L02", "{\"Items\":[1]}");
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunSeconds(1.0);
    ASSERT_TRUE(backend->Tap("ColorByNumberButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    backend->RunSeconds(1.0);
    EXPECT_TRUE(Logged("By number: thumbnail " + path));
    EXPECT_TRUE(Tile("Animals-L02")->image->texture());
}

}  // namespace
}  // namespace colorwood::bynumber
