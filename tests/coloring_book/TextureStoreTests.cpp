/*
 * Runs the picture store against real files in a temporary folder: storing, loading, scaling and
 * damaged files. Each load draws into a page the test made beforehand, and that page's size
 * decides whether the picture fits as it is or is scaled. A file that cannot be read is renamed,
 * which frees the picture's own path, and later writes and loads in the same test depend on that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "coloring_book/TextureStore.h"
#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/io/TempFolder.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::io::File;
using engine::render::Texture2D;

// The root path outlives the fixture, so it is set before each test and replaced in TearDown,
// which runs before the folder member is destroyed.
class TextureStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::io::Paths::SetRoot(folder.Path()); }
    void TearDown() override { engine::io::Paths::SetRoot(""); }

    static Texture2D Picture(int w, int h, Color32 color) {
        Texture2D t(w, h);
        t.Fill(color);
        t.SetPixel32(0, 0, {1, 2, 3, 255});  // bottom-left, to see the rows kept in order
        return t;
    }
    void WriteSaved(const std::vector<std::uint8_t>& bytes) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The folder comes
        // first because a test may start here with nothing stored yet.
        ASSERT_TRUE(engine::io::Directory::Create(TextureStore::filePath()));
        ASSERT_TRUE(File::WriteAllBytes(TextureStore::ImagePath(2, 15), bytes));
    }

    engine::io::testing::TempFolder folder;
};

TEST_F(TextureStoreTest, APictureAndItsThumbnailAreStoredInTheDataFolderAndReadBack) {
    EXPECT_EQ(TextureStore::filePath(), folder.Path() + "/data/My Works/");
    EXPECT_EQ(TextureStore::ImagePath(2, 15), folder.Path() + "/data/My Works/2_image_15.png");
    EXPECT_EQ(TextureStore::DisplayPath(2, 15), folder.Path() + "/data/My Works/2_display_15.png");
    const Texture2D picture = Picture(10, 6, {200, 100, 50, 255});
    ASSERT_TRUE(TextureStore::StorePicture(2, 15, picture));

    Texture2D page(10, 6);
    EXPECT_EQ(TextureStore::LoadPicture(2, 15, page), TextureStore::LoadResult::Loaded);
    EXPECT_EQ(page.GetPixels32(), picture.GetPixels32());
    const auto thumbBytes = File::ReadAllBytes(TextureStore::DisplayPath(2, 15));
    ASSERT_TRUE(thumbBytes);
    // No temporaries are left behind.
    std::size_t files = 0;
    // Counting every entry, whatever its name, shows up any extra file: the picture and its
    // thumbnail make two.
    for (const auto& entry : std::filesystem::directory_iterator(TextureStore::filePath())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST_F(TextureStoreTest, NoTextureOrAZeroSizedThumbnailWritesNothing) {
    EXPECT_FALSE(TextureStore::WriteTextureFile("0_image_0", nullptr));
    EXPECT_FALSE(TextureStore::WriteCompressedTexture("0_display_0", nullptr));
    // One pixel of width is too little for a scaled-down thumbnail, whose width comes out as zero.
    const Texture2D thin = Picture(1, 5, {9, 9, 9, 255});
    EXPECT_FALSE(TextureStore::WriteCompressedTexture("0_display_0", &thin));
    EXPECT_FALSE(File::Exists(TextureStore::filePath() + "0_display_0.png"));
    // The picture itself is still stored.
    EXPECT_TRUE(TextureStore::StorePicture(0, 0, thin));
    EXPECT_TRUE(File::Exists(TextureStore::ImagePath(0, 0)));
}

TEST_F(TextureStoreTest, APictureOfAnotherSizeIsScaledToThePage) {
    const Texture2D wide = Picture(20, 12, {40, 80, 120, 255});
    ASSERT_TRUE(TextureStore::StorePicture(2, 15, wide));
    Texture2D page(10, 6);
    engine::core::LogCapture log;
    EXPECT_EQ(TextureStore::LoadPicture(2, 15, page), TextureStore::LoadResult::Scaled);
    EXPECT_TRUE(log.Contains("20x12, scaled to the page's 10x6"));
    // Read away from (0, 0), where the odd-coloured corner pixel could be mixed into the scaled
    // result.
    EXPECT_EQ(page.GetPixel32(5, 3), (Color32{40, 80, 120, 255}));
}

TEST_F(TextureStoreTest, HostileSavedPicturesOpenAsLineArtAndAreKeptAside) {
    const Texture2D picture = Picture(10, 6, {200, 100, 50, 255});
    const auto png = TextureStore::EncodePng(&picture);
    ASSERT_TRUE(png);
    // A huge header: the same file claiming 16000 x 16000 pixels (checksum left as is).
    std::vector<std::uint8_t> huge = *png;
    // A PNG has 8 signature bytes, then the header chunk's 4-byte length and 4-byte type, so the
    // width starts at byte 16 and the height at byte 20. Both are big-endian: 0x3E80 = 62 * 256 +
    // 128 = 16000.
    for (int i = 0; i < 2; ++i) {
        huge[16 + 4 * i] = 0;
        huge[17 + 4 * i] = 0;
        huge[18 + 4 * i] = 0x3E;
        huge[19 + 4 * i] = 0x80;
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"truncated", std::vector<std::uint8_t>(png->begin(), png->begin() + static_cast<long>(png->size() / 2))},
        {"huge header", huge},
        {"not a picture", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSaved(c.bytes);
        Texture2D page(10, 6);
        // A known white page shows whether a failed load has touched its pixels.
        page.Fill({255, 255, 255, 255});
        engine::core::LogCapture log;
        EXPECT_EQ(TextureStore::LoadPicture(2, 15, page), TextureStore::LoadResult::Unreadable);
        EXPECT_TRUE(log.Contains("the saved picture 2_image_15.png cannot be read"));
        EXPECT_EQ(page.GetPixel32(0, 0), (Color32{255, 255, 255, 255})) << "the page stays line art";
        EXPECT_FALSE(File::Exists(TextureStore::ImagePath(2, 15)));
        const std::string aside = TextureStore::ImagePath(2, 15) + ".unreadable";
        ASSERT_TRUE(File::Exists(aside));
        EXPECT_EQ(*File::ReadAllBytes(aside), c.bytes) << "the bad file is kept as it was";
        // Frees the plain name for the next case; with the old file still there, the next one
        // would get a numbered suffix.
        std::filesystem::remove(aside);
    }
    Texture2D page(10, 6);
    // The last bad file was moved away, so the same path now counts as missing, not unreadable.
    EXPECT_EQ(TextureStore::LoadPicture(2, 15, page), TextureStore::LoadResult::Missing);
}

TEST_F(TextureStoreTest, EarlierBadFilesAreNotOverwritten) {
    WriteSaved({1, 2, 3});
    Texture2D page(4, 4);
    TextureStore::LoadPicture(2, 15, page);
    // The first load has moved {1, 2, 3} aside, so this writes a new file at the same path, and
    // the second load must pick another name for it.
    WriteSaved({4, 5, 6});
    TextureStore::LoadPicture(2, 15, page);
    const std::string path = TextureStore::ImagePath(2, 15);
    EXPECT_EQ(*File::ReadAllBytes(path + ".unreadable"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(*File::ReadAllBytes(path + ".unreadable-2"), (std::vector<std::uint8_t>{4, 5, 6}));
}

}  // namespace
}  // namespace colorwood
