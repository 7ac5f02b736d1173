/*
 * Compares catalog.json with the list files beside it and with the files in the resource
 * directory. Each test loads what it needs afresh through Catalog and ListFile, so the tests share
 * nothing but the two constant root paths. Order matters inside the data: entries and list rows
 * are walked side by side, so a reordered list fails just as a missing entry does. ExpectPrice and
 * Resource hold the rules common to pages, stickers and patterns: a price that fits the lock, and
 * a PNG on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/tools/SoundClipNames.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = COLORWOOD_CONTENT_DIR;
const fs::path kResources = COLORWOOD_RESOURCES_DIR;

// A missing catalog leaves the stream unreadable, and json::parse then throws, which GoogleTest
// reports as a failure of the calling test.
json Catalog() {
    std::ifstream file(kContent / "catalog.json");
    return json::parse(file);
}

// Non-comment lines of a list file, split at spaces.
std::vector<std::vector<std::string>> ListFile(const fs::path& path) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream file(path);
    std::string line;
    // A file that cannot be opened gives an empty list, not an error. Callers index the fields
    // directly, so a row needs two fields in albums.txt and three in pages.txt.
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string f; in >> f;) fields.push_back(f);
        lines.push_back(fields);
    }
    return lines;
}

bool Resource(const std::string& path) { return fs::exists(kResources / (path + ".png")); }

// Locked items cost something, free items nothing.
void ExpectPrice(const json& item, const char* lockKey, const char* priceKey,
                 const std::string& what) {
    // ASSERT leaves this helper but not the calling test. It must come first, because operator[]
    // on a const json has undefined behaviour for a missing key.
    ASSERT_TRUE(item.contains(lockKey) && item.contains(priceKey)) << what;
    if (item[lockKey].get<bool>()) {
        EXPECT_GT(item[priceKey].get<int>(), 0) << what;
    } else {
        EXPECT_EQ(item[priceKey].get<int>(), 0) << what;
    }
}

TEST(Catalog, CategoriesFollowThePageListAndEveryPageIsBuilt) {
    const json catalog = Catalog();
    const auto pages = ListFile(kContent / "coloring" / "pages.txt");
    const json& categories = catalog.at("Categories");
    ASSERT_GE(categories.size(), 4u);
    // Runs on across categories, so the catalog read from front to back must give the rows of
    // pages.txt in the same order.
    std::size_t listed = 0;
    int locked = 0;
    for (const json& category : categories) {
        const std::string name = category.at("CategoryName");
        const json& infos = category.at("imageInfos");
        EXPECT_GE(infos.size(), 14u) << name;
        std::set<std::string> names;
        for (const json& info : infos) {
            const std::string display = info.at("DisplayImage");
            const std::string asset = fs::path(display).filename().string();
            // Stops before pages is indexed past its end when the catalog has more pages than the
            // list.
            ASSERT_LT(listed, pages.size());
            EXPECT_EQ(pages[listed][0], name) << display;
            EXPECT_EQ(pages[listed][1], asset) << display;
            ++listed;
            // The set is new for each category, so an asset name may occur in two categories but
            // not twice in one.
            EXPECT_TRUE(names.insert(asset).second) << "duplicate " << display;
            EXPECT_TRUE(Resource(display)) << display;
            EXPECT_TRUE(Resource("Origine/" + name + "/" + asset)) << display;
            ExpectPrice(info, "LockedByCoins", "Coins", display);
            locked += info.at("LockedByCoins").get<bool>();
        }
    }
    EXPECT_EQ(listed, pages.size());
    EXPECT_GT(locked, 0);
}

TEST(Catalog, StickersPatternsAndMoreGamesAreBuilt) {
    const json catalog = Catalog();
    ASSERT_EQ(catalog.at("stickers").size(), 20u);
    ASSERT_EQ(catalog.at("patterns").size(), 10u);
    ASSERT_GE(catalog.at("moreGame").size(), 3u);
    for (const json& s : catalog["stickers"]) {
        EXPECT_TRUE(Resource(s.at("Sticker"))) << s;
        ExpectPrice(s, "LockedByCoins", "Coins", s.dump());
    }
    for (const json& p : catalog["patterns"]) {
        EXPECT_TRUE(Resource(p.at("Pattern"))) << p;
        ExpectPrice(p, "LockedByCoins", "Coins", p.dump());
    }
    for (const json& m : catalog["moreGame"]) {
        EXPECT_TRUE(Resource(m.at("Icon"))) << m;
        EXPECT_TRUE(m.at("GameName").is_string() && m.at("GameURL").is_string()) << m;
    }
}

TEST(Catalog, GlowPagesMatchTheAlbumList) {
    const json catalog = Catalog();
    const auto albums = ListFile(kContent / "glow" / "albums.txt");
    const json& glow = catalog.at("_GlowImages");
    ASSERT_EQ(glow.size(), albums.size());
    const json& albumList = catalog.at("GlowImageManager").at("AlbumList");
    // Album images flattened in album order; _GlowImages must hold the same paths in the same
    // order.
    std::vector<std::string> fromAlbums;
    for (std::size_t i = 0; i < albumList.size(); ++i) {
        EXPECT_EQ(albumList[i].at("id").get<std::size_t>(), i);
        for (const json& image : albumList[i].at("coloringImage")) {
            fromAlbums.push_back(image.at("OriginImage"));
            ExpectPrice(image, "LockedByIcon", "Price", image.dump());
            EXPECT_FALSE(image.at("IsLink").get<bool>());
        }
    }
    for (std::size_t i = 0; i < glow.size(); ++i) {
        const std::string path = glow[i].at("GlowImage");
        // Only the last part of the second field counts: a row "Sea fish/blue" would expect
        // "Glow/Sea/blue".
        const std::string expected =
            "Glow/" + albums[i][0] + "/" + fs::path(albums[i][1]).filename().string();
        EXPECT_EQ(path, expected);
        EXPECT_EQ(fromAlbums.at(i), path);
        EXPECT_TRUE(Resource(path)) << path;
    }
    for (const json& s : catalog["GlowImageManager"].at("stickers")) {
        EXPECT_TRUE(Resource(s.at("Sticker"))) << s;
    }
}

TEST(Catalog, EveryClipArtPageIsCredited) {
    std::ifstream file(kResources / "CREDITS-openclipart.txt");
    ASSERT_TRUE(file) << "credits file missing";
    const std::string credits((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    int clipArt = 0;
    for (const auto& page : ListFile(kContent / "coloring" / "pages.txt")) {
        // The third field is either "ours", which needs an SVG in the content directory and no
        // credit, or the source path that the credits give after "from".
        if (page[2] == "ours") {
            EXPECT_TRUE(fs::exists(kContent / "coloring" / page[0] / (page[1] + ".svg")))
                << page[1];
            EXPECT_EQ(credits.find(page[0] + "/" + page[1] + ":"), std::string::npos) << page[1];
            continue;
        }
        ++clipArt;
        EXPECT_NE(credits.find(page[0] + "/" + page[1] + ": "), std::string::npos) << page[1];
        EXPECT_NE(credits.find("from " + page[2]), std::string::npos) << page[2];
    }
    EXPECT_GT(clipArt, 0);
}

TEST(Catalog, EverySoundClipIsBuilt) {
    std::vector<std::string> clips = tools::kSynthesisedClipNames;
    clips.push_back("AskYourParent");
    for (const std::string& clip : clips) {
        EXPECT_GT(fs::file_size(kResources / "Sounds" / (clip + ".wav")), 44u) << clip;
    }
    int voices = 0;
    // Counts up from 0.wav and stops at the first gap: with 0, 1 and 3 present the result is 2.
    while (fs::exists(kResources / "Sounds" / "Voice" / (std::to_string(voices) + ".wav")))
        ++voices;
    EXPECT_GE(voices, 2);  // the completed by-number picture needs at least two lines
}

}  // namespace
