/*
 * Checks how the picture catalog is read, first from JSON text written into the tests and then
 * from the app's own template. The parsing tests need no backend: they hand text to
 * ImageManager::Parse and look at the catalog, the error text or the captured log. The template
 * tests run on SpineTest, since LoadTemplateAsync returns a handle that is done only after the
 * backend has run a frame. That handle gives the catalog through asset(), which stays empty when
 * the template does not exist.
 */
#include <vector>
#include <string>

#include "platform/io/Resources.h"
#include "app_shell/services/ImageManager.h"
#include "platform/render/Texture2D.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

// Covers the well-formed case and the defaults. The second category has no CategoryName and the
// first sticker has no lock or price, so both show what a left-out field becomes.
TEST(CatalogParse, ReadsEveryListInOrderWithLocksAndPrices) {
    const auto catalog = ImageManager::Parse(R"({
        "Categories": [
          {"CategoryName": "Sea", "imageInfos": [
            {"DisplayImage": "Thumbnails/Sea/whale", "LockedByCoins": false, "Coins": 0},
            {"DisplayImage": "Thumbnails/Sea/crab", "LockedByCoins": true, "Coins": 40}]},
          {"imageInfos": []}],
        "_GlowImages": [{"GlowImage": "Glow/Magic/castle"}],
        "moreGame": [{"Icon": "MoreGames/TinyTrain", "GameName": "Tiny Train", "GameURL": "u"}],
        "stickers": [{"Sticker": "Stickers/star"}, {"Sticker": "Stickers/moon", "LockedByCoins": true, "Coins": 20}],
        "patterns": [{"Pattern": "Patterns/dots", "LockedByCoins": false, "Coins": 0}]
    })");
    ASSERT_TRUE(catalog);
    // The size checks are ASSERTs because the lines after them index into the lists; going on with
    // a shorter list would read past its end.
    ASSERT_EQ(catalog->Categories.size(), 2u);
    const auto& sea = catalog->Categories[0];
    EXPECT_EQ(sea.CategoryName, "Sea");
    ASSERT_EQ(sea.imageInfos.size(), 2u);
    EXPECT_FALSE(sea.imageInfos[0].LockedByCoins);
    EXPECT_TRUE(sea.imageInfos[1].LockedByCoins);
    EXPECT_EQ(sea.imageInfos[1].Coins, 40);
    EXPECT_EQ(sea.imageInfos[1].DisplayImage.name(), "crab");
    // The full page is found from the category and the last part of the thumbnail's path: Sea and
    // Thumbnails/Sea/crab give Origine/Sea/crab.
    EXPECT_EQ(ImageManager::PagePath(sea, sea.imageInfos[1]), "Origine/Sea/crab");
    EXPECT_EQ(catalog->Categories[1].CategoryName, "Null") << "the default name";
    ASSERT_EQ(catalog->_GlowImages.size(), 1u);
    EXPECT_EQ(catalog->_GlowImages[0].GlowImage.path, "Glow/Magic/castle");
    ASSERT_EQ(catalog->moreGame.size(), 1u);
    EXPECT_EQ(catalog->moreGame[0].GameName, "Tiny Train");
    ASSERT_EQ(catalog->stickers.size(), 2u);
    EXPECT_FALSE(catalog->stickers[0].LockedByCoins);
    EXPECT_EQ(catalog->stickers[1].Coins, 20);
    ASSERT_EQ(catalog->patterns.size(), 1u);
    EXPECT_EQ(catalog->patterns[0].Pattern.name(), "dots");
}

struct BadText {
    const char* name;
    const char* text;
};

class CatalogRefuses : public ::testing::TestWithParam<BadText> {};

// A refusal has two halves: the result is empty, and the caller's error string is filled in. The
// AnArray case is valid JSON, so parsing without a syntax error is not enough; the top level must
// be an object.
TEST_P(CatalogRefuses, TextThatIsNoCatalog) {
    std::string error;
    EXPECT_FALSE(ImageManager::Parse(GetParam().text, &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, CatalogRefuses,
                         ::testing::Values(BadText{"Empty", ""}, BadText{"Truncated", R"({"Categories": [)"},
                                           BadText{"AnArray", "[1, 2]"}, BadText{"Garbage", "\x01\xff{"}),
                         [](const ::testing::TestParamInfo<BadText>& info) { return info.param.name; });

// Positions are ids (the registry and the saved pictures name them), so a bad entry keeps its
// place, marked unavailable: locked, never opened or sold. A price that cannot be read never
// makes a page free.
TEST(CatalogParse, BadEntriesKeepTheirPositionAsUnavailable) {
    // The capture has to exist before Parse runs, because the messages checked at the end are
    // logged during parsing.
    engine::core::LogCapture log;
    const auto catalog = ImageManager::Parse(R"({
        "Categories": [
          {"CategoryName": "Sea", "imageInfos": [
            {"DisplayImage": 5}, "nonsense",
            {"DisplayImage": "Thumbnails/Sea/crab", "LockedByCoins": true, "Coins": -3},
            {"DisplayImage": "Thumbnails/Sea/eel", "LockedByCoins": "yes", "Coins": 1e12},
            {"DisplayImage": "Thumbnails/Sea/ray", "LockedByCoins": true, "Coins": "abc"},
            {"DisplayImage": "Thumbnails/Sea/cod", "LockedByCoins": true, "Coins": 30}]},
          7,
          {"CategoryName": "Sky", "imageInfos": [{"DisplayImage": "Thumbnails/Sky/kite"}]}],
        "_GlowImages": {"GlowImage": "x"},
        "stickers": [{}, {"Sticker": "Stickers/star"}]
    })");
    ASSERT_TRUE(catalog);
    ASSERT_EQ(catalog->Categories.size(), 3u);
    const auto& pages = catalog->Categories[0].imageInfos;
    ASSERT_EQ(pages.size(), 6u);
    struct Expected {
        const char* name;
        bool unavailable;
        bool locked;
        int coins;
    };
    // One row per page, in input order. The first two have no usable DisplayImage. For crab the
    // price -3 and for ray the price "abc" make a locked page unavailable with price 0. For eel
    // the lock is not a boolean, so it comes out unlocked with price 0 and stays available. Only
    // cod keeps both its lock and its price of 30.
    const Expected expected[] = {{"", true, true, 0},     {"", true, true, 0},
                                 {"crab", true, true, 0}, {"eel", false, false, 0},
                                 {"ray", true, true, 0},  {"cod", false, true, 30}};
    // The index also picks the row in expected, so the size check above must hold the list to six
    // pages.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(pages[i].DisplayImage.name(), expected[i].name);
        EXPECT_EQ(pages[i].Unavailable, expected[i].unavailable);
        EXPECT_EQ(pages[i].LockedByCoins, expected[i].locked);
        EXPECT_EQ(pages[i].Coins, expected[i].coins);
    }
    // The bare 7 in the list still takes up index 1, which is why Sky is found at index 2 and not
    // at 1.
    EXPECT_TRUE(catalog->Categories[1].Unavailable);
    EXPECT_FALSE(catalog->Categories[2].Unavailable);
    EXPECT_EQ(catalog->Categories[2].CategoryName, "Sky") << "the category after keeps its id";
    // A list that is an object instead of an array, or that is left out altogether, becomes an
    // empty list and does not make the whole catalog fail.
    EXPECT_TRUE(catalog->_GlowImages.empty());
    EXPECT_TRUE(catalog->moreGame.empty());
    ASSERT_EQ(catalog->stickers.size(), 2u);
    EXPECT_TRUE(catalog->stickers[0].Unavailable);
    EXPECT_EQ(catalog->stickers[1].Sticker.name(), "star");
    EXPECT_TRUE(catalog->patterns.empty());
    EXPECT_TRUE(
        log.Contains("Catalog: page 0 of category 0 has no DisplayImage, shown as unavailable"));
    EXPECT_TRUE(
        log.Contains("Catalog: page 4 of category 0 has the price \"abc\", which cannot be read"));
    EXPECT_TRUE(log.Contains("Catalog: no list moreGame"));
}

// Unlike pages and stickers, bad entries here are dropped and later ones move up: L03 goes from
// index 3 in the text to index 1 in the result.
TEST(CatalogParse, ByNumberCategoriesTakeOnlyPlainNames) {
    engine::core::LogCapture log;
    const auto catalog = ImageManager::Parse(R"({
        "ByNumberCategories": [
          {"CategoryName": "Sea", "Price": 25, "ImageNames": ["L01", "../L02", 3, "L03"]},
          {"CategoryName": "../Up", "ImageNames": ["L01"]},
          {"CategoryName": "Sky", "Price": -4, "ImageNames": []},
          {"CategoryName": "Moon"}]
    })");
    ASSERT_TRUE(catalog);
    // Sea and Sky remain. An empty ImageNames list is accepted, as Sky shows, but a category
    // without the list, like Moon, is not.
    ASSERT_EQ(catalog->ByNumberCategories.size(), 2u);
    EXPECT_EQ(catalog->ByNumberCategories[0].ImageNames, (std::vector<std::string>{"L01", "L03"}));
    EXPECT_EQ(catalog->ByNumberCategories[0].Price, 25);
    EXPECT_EQ(catalog->ByNumberCategories[1].CategoryName, "Sky");
    // A negative price does not cost the category its place; -4 is read as 0.
    EXPECT_EQ(catalog->ByNumberCategories[1].Price, 0);
    // One message for each dropped entry: the name "../L02", the number 3, the category "../Up"
    // and Moon.
    EXPECT_EQ(log.Count("skipped"), 4u);
}

using CatalogTemplate = testing_spine::SpineTest;

// Ties the catalog to the resources on disk: a picture named in the template without its level
// data or its texture fails here, with the path in the message.
TEST_F(CatalogTemplate, ByNumberPicturesNameBuiltLevels) {
    const auto load = ImageManager::LoadTemplateAsync();
    backend->RunFrames(1);
    ASSERT_TRUE(load->asset());
    const auto& categories = load->asset()->ByNumberCategories;
    ASSERT_EQ(categories.size(), 2u);
    for (const auto& category : categories) {
        EXPECT_GT(category.Price, 0) << category.CategoryName;
        EXPECT_GE(category.ImageNames.size(), 12u) << category.CategoryName;
        for (const std::string& name : category.ImageNames) {
            // The category and picture names form the resource path, so category Animals with
            // picture L01 needs both Animals/L01_bytes and the texture Animals/L01.
            const std::string base = category.CategoryName + "/" + name;
            EXPECT_TRUE(engine::io::Resources::LoadBytes(base + "_bytes")) << base;
            EXPECT_TRUE(engine::io::Resources::LoadTexture(base)) << base;
        }
    }
}

TEST_F(CatalogTemplate, TheAppsTemplateLoadsAFrameLaterWithItsContent) {
    const auto load = ImageManager::LoadTemplateAsync();
    // Checked before any frame has run: the load must not finish inside the call, so callers have
    // to wait for it.
    EXPECT_FALSE(load->IsDone());
    backend->RunFrames(1);
    ASSERT_TRUE(load->IsDone());
    ASSERT_TRUE(load->asset());
    const auto& catalog = *load->asset();
    ASSERT_GE(catalog.Categories.size(), 4u);
    for (const auto& category : catalog.Categories) {
        EXPECT_GE(category.imageInfos.size(), 14u) << category.CategoryName;
        bool locked = false;
        // Collects over the whole category, so one page that is both locked and priced above 0 is
        // enough.
        for (const auto& page : category.imageInfos) locked |= page.LockedByCoins && page.Coins > 0;
        EXPECT_TRUE(locked) << category.CategoryName << " sells some pages";
    }
    EXPECT_EQ(catalog.stickers.size(), 20u);
    EXPECT_EQ(catalog.patterns.size(), 10u);
    EXPECT_FALSE(catalog._GlowImages.empty());
    // Pictures decode on first use, at the size the content tools render thumbnails.
    const auto thumbnail = catalog.Categories[0].imageInfos[0].DisplayImage.Get();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 250);
    EXPECT_EQ(thumbnail->height(), 350);
}

// IsDone() alone does not mean success. A missing template also finishes after a frame, so a
// caller must test asset() before using it.
TEST_F(CatalogTemplate, AMissingTemplateLoadsAsNothing) {
    const auto load = ImageManager::LoadTemplateAsync("NoSuchTemplate");
    backend->RunFrames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->asset());
}

}  // namespace
}  // namespace colorwood
