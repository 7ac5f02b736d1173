/*
 * Exercises the icon cache on real files below a fresh temporary root. Icons are stored under the
 * MD5 of their name; storing refuses empty data but does not look at the content, and loading
 * checks it and removes a file that cannot be shown. Clearing one icon or the whole cache reports
 * through the log, which the tests capture. Symbolic links placed in the cache, or in place of it,
 * check that nothing outside is changed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cross_promo/TracingUtilities.h"
#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/io/TempFolder.h"

namespace colorwood {
namespace {

using engine::core::LogCapture;
using engine::io::Directory;
using engine::io::File;
using engine::io::Image;
using engine::io::PngCodec;
using Bytes = std::vector<std::uint8_t>;

// The app's folders in a fresh temporary folder for each test.
class TracingUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::io::Paths::SetRoot(m_root.Path()); }
    // The root is shared by the whole process, so it must not go on naming a folder that is
    // deleted with m_root.
    void TearDown() override { engine::io::Paths::SetRoot(""); }

    // Builds a PNG whose pixels name their own place: red is 10 times the column, green is 10
    // times the row counted from the top of the file. Values wrap beyond 25, which does not matter
    // for the very wide picture, where only the size counts.
    static Bytes Png(int width, int height) {
        Image image{width, height, Bytes(static_cast<std::size_t>(width) * height * 4, 0)};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = image.rgba.data() + 4 * (x + y * width);
                p[0] = static_cast<std::uint8_t>(x * 10);
                p[1] = static_cast<std::uint8_t>(y * 10);
                p[2] = 7;
                p[3] = 255;
            }
        }
        return *PngCodec::Encode(image);
    }

    engine::io::testing::TempFolder m_root;
};

TEST_F(TracingUtilitiesTest, IconsAreStoredUnderTheirMd5AndLoadUpright) {
    // The hash is taken of the name, not of the content, so a newer icon for the same name lands
    // on the same file.
    EXPECT_EQ(TracingUtilities::CreateMD5("3.png"), "10FB15C77258A991B0028080A64FB42D");
    EXPECT_EQ(TracingUtilities::filePath(), engine::io::Paths::TemporaryCache() + "/Cache/");
    EXPECT_FALSE(TracingUtilities::Exist("3.png"));
    EXPECT_EQ(TracingUtilities::LoadImage("3.png"), nullptr);

    // The root is fresh, so storing must also create the cache folder.
    ASSERT_TRUE(TracingUtilities::CreateCasheFile("3.png", Png(4, 3)));
    EXPECT_TRUE(File::Exists(TracingUtilities::filePath() + "10FB15C77258A991B0028080A64FB42D"));
    EXPECT_TRUE(TracingUtilities::Exist("3.png"));
    EXPECT_TRUE(TracingUtilities::CheckIfComplete("3.png"));
    auto texture = TracingUtilities::LoadImage("3.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 3);
    // The file's top row is the texture's top row (index height - 1).
    EXPECT_EQ(texture->GetPixel32(2, 2), (engine::core::Color32{20, 0, 7, 255}));
    // Row 0 of the texture is the bottom one, which is row 2 of the 3 in the file: red 3 * 10 =
    // 30, green 2 * 10 = 20.
    EXPECT_EQ(texture->GetPixel32(3, 0), (engine::core::Color32{30, 20, 7, 255}));

    // A newer icon replaces the older one whole; no temporary stays behind.
    ASSERT_TRUE(TracingUtilities::CreateCasheFile("3.png", Png(2, 2)));
    EXPECT_EQ(TracingUtilities::LoadImage("3.png")->width(), 2);
    // One file in the folder means that the second store replaced the first and left no partly
    // written file beside it.
    EXPECT_EQ(Directory::ListFiles(TracingUtilities::filePath())->size(), 1u);
}

TEST_F(TracingUtilitiesTest, EmptyOrUnusableIconsAreNeitherKeptNorShown) {
    LogCapture log;
    EXPECT_FALSE(TracingUtilities::CreateCasheFile("5.png", {}));
    EXPECT_TRUE(log.Contains("Faild Saving"));
    EXPECT_FALSE(TracingUtilities::Exist("5.png"));

    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const std::string html = "<html>not found</html>";
    // One pixel over the limit in width, with a height of 1 to keep the file small.
    Bytes bigPicture = Png(TracingUtilities::kMaxIconSide + 1, 1);
    Bytes cut = Png(8, 8);
    cut.resize(cut.size() / 2);
    // The last case is all zero bytes and no PNG either, yet the expected reason is its size: the
    // byte limit is checked before decoding.
    const Case cases[] = {
        {"html.png", Bytes(html.begin(), html.end()), "not PNG data"},
        {"cut.png", cut, "cut short"},
        {"wide.png", bigPicture, "larger than 1024 on a side"},
        {"huge-file.png", Bytes(TracingUtilities::kMaxIconBytes + 1, 0), "byte limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "removed" line of the case before would satisfy the check.
        log.Clear();
        // Storing succeeds for all of these; the load that follows finds the fault and deletes the
        // file.
        ASSERT_TRUE(TracingUtilities::CreateCasheFile(c.name, c.bytes));
        EXPECT_EQ(TracingUtilities::LoadImage(c.name), nullptr);
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains("removed"));
        EXPECT_FALSE(TracingUtilities::Exist(c.name));
    }
}

TEST_F(TracingUtilitiesTest, ClearingLogsAndNeverLeavesTheCache) {
    // Files outside the cache that links inside it point at.
    engine::io::testing::TempFolder outside;
    std::string keep = outside.Write("keep.txt", "child's picture");
    std::string keepFolder = outside / "album";
    outside.Write("album/page.png", "page");

    ASSERT_TRUE(TracingUtilities::CreateCasheFile("3.png", Png(2, 2)));
    ASSERT_TRUE(TracingUtilities::CreateCasheFile("5.png", Png(2, 2)));
    std::string folder = TracingUtilities::filePath();
    // The folder path ends in a slash, so link names can be appended directly.
    ASSERT_EQ(::symlink(keep.c_str(), (folder + "file-link").c_str()), 0);
    ASSERT_EQ(::symlink(keepFolder.c_str(), (folder + "folder-link").c_str()), 0);

    LogCapture log;
    TracingUtilities::ClearCache("3.png");
    EXPECT_TRUE(log.Contains("Cached file has been cleared: 3.png"));
    EXPECT_FALSE(TracingUtilities::Exist("3.png"));
    EXPECT_TRUE(TracingUtilities::Exist("5.png"));

    // The folder now holds an icon and two links. The links themselves must go, while the file and
    // the album they point at stay.
    TracingUtilities::ClearAllCachedFiles();
    EXPECT_TRUE(log.Contains("All cached files has been cleared."));
    EXPECT_FALSE(Directory::Exists(folder));
    EXPECT_EQ(File::ReadAllText(keep), "child's picture");
    EXPECT_TRUE(File::Exists(keepFolder + "/page.png"));
    // Clearing what is already gone is no error.
    log.Clear();
    TracingUtilities::ClearAllCachedFiles();
    TracingUtilities::ClearCache("3.png");
    EXPECT_EQ(log.Count("Error while removing"), 0u);
    // A folder that does not exist counts as deleted.
    EXPECT_TRUE(TracingUtilities::DeleteDirectory(m_root / "never-made"));
}

TEST_F(TracingUtilitiesTest, ALinkInTheCachesPlaceLeadsNothingOutOfIt) {
    engine::io::testing::TempFolder outside;
    outside.Write("mine.txt", "mine");
    std::string folder = TracingUtilities::filePath();
    // The slash is cut off because a link cannot be created under a name that ends in one.
    folder.pop_back();
    ASSERT_EQ(::symlink(outside.Path().c_str(), folder.c_str()), 0);

    // Storing must put a real folder in place of the link. Had it written through the link, the
    // outside folder would list two files instead of one.
    ASSERT_TRUE(TracingUtilities::CreateCasheFile("3.png", Png(2, 2)));
    EXPECT_EQ(Directory::ListFiles(outside.Path())->size(), 1u);
    EXPECT_TRUE(TracingUtilities::Exist("3.png"));

    // The cache is a real folder again after the store, so it has to go before the link can be set
    // up a second time.
    ASSERT_TRUE(Directory::Delete(folder));
    ASSERT_EQ(::symlink(outside.Path().c_str(), folder.c_str()), 0);
    LogCapture log;
    TracingUtilities::ClearAllCachedFiles();
    EXPECT_TRUE(log.Contains("All cached files has been cleared."));
    // Clearing removes the link only; the folder behind it keeps its file.
    EXPECT_EQ(File::ReadAllText(outside / "mine.txt"), "mine");
}

// Something the cache cannot remove as a folder is reported, not thrown.
TEST_F(TracingUtilitiesTest, WhatCannotBeRemovedIsLogged) {
    std::string folder = TracingUtilities::filePath();
    folder.pop_back();
    ASSERT_TRUE(File::WriteAllText(folder, "a file where the folder should be"));
    LogCapture log;
    TracingUtilities::ClearAllCachedFiles();
    EXPECT_TRUE(log.Contains(" Error while removing cached file: "));
    // The plain file still blocks the folder's place, so storing returns false and loading gives
    // null.
    EXPECT_FALSE(TracingUtilities::CreateCasheFile("3.png", Png(2, 2)));
    EXPECT_EQ(TracingUtilities::LoadImage("3.png"), nullptr);
}

}  // namespace
}  // namespace colorwood
