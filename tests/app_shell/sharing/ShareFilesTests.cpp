/*
 * Checks that a share leaves one fresh picture file in the data folder and then offers that file
 * to the share sheet. The file tests work in a temporary folder: they fill it with look-alike
 * names, let ShareFiles delete or write, and list the folder again to see what stayed. The encoder
 * test needs only a small picture in memory. The share sheet tests start the OpenShareSheet
 * coroutine on a component and move it forward by running the headless backend, then read which
 * shares were recorded. That record outlives a single test, so its fixture clears it on both
 * sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/sharing/ShareFiles.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/JpegCodec.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/ShareSheet.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/io/TempFolder.h"

namespace colorwood {
namespace {

using engine::io::Directory;
using engine::io::File;
using engine::io::testing::TempFolder;
using engine::render::Texture2D;

// Gives bare file names in the order ListFiles returns them, without sorting. A folder that cannot
// be listed gives an empty list, the same as an empty folder.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& path :
         Directory::ListFiles(folder).value_or(std::vector<std::string>{})) {
        // With no slash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the
        // whole string is kept.
        names.push_back(path.substr(path.find_last_of('/') + 1));
    }
    return names;
}

// A 2 x 2 picture whose bottom row is red and top row blue.
Texture2D TwoRows() {
    Texture2D texture(2, 2);
    texture.SetPixel32(0, 0, {255, 0, 0, 255});
    texture.SetPixel32(1, 0, {255, 0, 0, 255});
    texture.SetPixel32(0, 1, {0, 0, 255, 255});
    texture.SetPixel32(1, 1, {0, 0, 255, 255});
    texture.Apply();
    return texture;
}

// The data folder as a child leaves it: the artwork, a user's pictures, a folder of
// paintings, and what two earlier shares and a glow save left.
class ShareFolder : public testing::Test {
protected:
    // Of the nine files written at the top level, three have the exact form of a share or glow
    // name. The others come close on purpose: the .bak has an extra ending and "My Shared Art.png"
    // has no time in front.
    void SetUp() override {
        for (const char* name :
             {"0_image_1.png", "0_display_1.png", "holiday.png", "notes.txt", "My Shared Art.png",
              "030709040825_My Shared Art.png.bak", "030709040825_My Shared Art.png",
              "04-08-2025_15-07-09_My Shared Art.png", "My Art 03-07-09_04-08-25.png"}) {
            folder.Write(name, "bytes");
        }
        // A subfolder whose name and contents look like share files is left alone.
        folder.Write("GlowImage/album_0_image_0.png", "painting");
        folder.Write("111111111111_My Shared Art.png/keep.png", "inside");
        // A name that would be deleted at the top level, placed one folder down, shows that the
        // cleanup does not descend into subfolders.
        folder.Write("GlowImage/030709040825_My Shared Art.png", "nested");
    }

    TempFolder folder;
};

TEST_F(ShareFolder, OnlyTheEarlierShareFilesGo) {
    EXPECT_EQ(ShareFiles::DeleteEarlierShares(folder.Path()), 3);
    // The list is in byte order, so "03" comes before "0_" and the capital M before the small h.
    // Names does not sort, so this comparison also depends on the order of the listing.
    EXPECT_EQ(Names(folder.Path()),
              (std::vector<std::string>{"030709040825_My Shared Art.png.bak", "0_display_1.png",
                                        "0_image_1.png", "My Shared Art.png", "holiday.png",
                                        "notes.txt"}));
    EXPECT_TRUE(File::Exists(folder / "GlowImage/album_0_image_0.png"));
    EXPECT_TRUE(File::Exists(folder / "GlowImage/030709040825_My Shared Art.png"));
    EXPECT_TRUE(File::Exists(folder / "111111111111_My Shared Art.png/keep.png"));
    // Nothing is left to delete the second time.
    EXPECT_EQ(ShareFiles::DeleteEarlierShares(folder.Path()), 0);
}

// The fixture already holds two files ending in "_My Shared Art.png", and the first write adds a
// third. A final count of one therefore needs the writes to clear the fixture's leftovers as well
// as the first share.
TEST_F(ShareFolder, TwoSharesInARowLeaveOnlyTheSecond) {
    const Texture2D picture = TwoRows();
    ASSERT_TRUE(ShareFiles::WriteShareFile(&picture, folder.Path(),
                                           "010101010125_My Shared Art.png", "Test"));
    const auto second = ShareFiles::WriteShareFile(&picture, folder.Path(),
                                                   "020202020225_My Shared Art.png", "Test");
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, folder / "020202020225_My Shared Art.png");
    const std::vector<std::string> names = Names(folder.Path());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) {
                                // The leading underscore keeps the user's own "My Shared Art.png"
                                // out of the count, and the second condition leaves out the .bak
                                // file, which survives a share.
                                return n.find("_My Shared Art.png") != std::string::npos &&
                                       n.find(".bak") == std::string::npos;
                            }),
              1);
    EXPECT_TRUE(File::Exists(folder / "0_image_1.png"));
    EXPECT_TRUE(File::Exists(folder / "holiday.png"));
    // The file is the picture, top row first.
    const auto bytes = File::ReadAllBytes(*second);
    ASSERT_TRUE(bytes);
    const auto image = engine::io::PngCodec::Decode(*bytes, 16, nullptr);
    ASSERT_TRUE(image && image->IsValid());
    // Each pixel takes four bytes, so a row of this picture takes eight: index 2 is the blue of
    // the first pixel and index 8 the red of the first pixel in the second row. The texture has
    // its red row at y = 0, the bottom, so the rows must be turned over on the way to the file.
    EXPECT_EQ(image->rgba[2], 255);  // top-left pixel: blue
    EXPECT_EQ(image->rgba[0], 0);
    EXPECT_EQ(image->rgba[8], 255);  // bottom-left pixel: red
}

TEST(ShareFiles, AWriteThatFailsSaysSoAndGivesNoPath) {
    TempFolder folder;
    engine::core::LogCapture log;
    const Texture2D picture = TwoRows();
    // No such folder: the write fails.
    EXPECT_FALSE(ShareFiles::WriteShareFile(&picture, folder / "missing", "x_My Shared Art.png",
                                            "Coloring"));
    EXPECT_TRUE(log.Contains("Coloring: nothing to share, the picture was not written"));
    // No picture, or an empty one.
    EXPECT_FALSE(ShareFiles::WriteShareFile(nullptr, folder.Path(), "a.png", "Coloring"));
    const Texture2D empty(0, 0);
    EXPECT_FALSE(ShareFiles::WriteShareFile(&empty, folder.Path(), "b.png", "Coloring"));
    // The null and the empty picture were aimed at a folder that exists, so an empty listing shows
    // that neither left a file behind.
    EXPECT_TRUE(Names(folder.Path()).empty());
}

// Only the exact lower-case "png" selects PNG. Everything else tried here, including "PNG" and an
// empty type, falls to JPEG.
TEST(ShareFiles, TheFileTypeChoosesTheEncoder) {
    const Texture2D picture = TwoRows();
    std::string error;
    const auto png = ShareFiles::Encode(picture, ShareFiles::TypeOf("png"), error);
    ASSERT_TRUE(png) << error;
    EXPECT_TRUE(engine::io::PngCodec::HasSignature(*png));
    for (const char* type : {"jpg", "jpeg", "PNG", ""}) {
        const auto jpeg = ShareFiles::Encode(picture, ShareFiles::TypeOf(type), error);
        ASSERT_TRUE(jpeg) << error;
        EXPECT_TRUE(engine::io::JpegCodec::HasSignature(*jpeg)) << type;
    }
    EXPECT_STREQ(ShareFiles::Extension(ShareFiles::ImageType::Png), ".png");
    EXPECT_STREQ(ShareFiles::Extension(ShareFiles::ImageType::Jpeg), ".jpg");
}

}  // namespace
}  // namespace colorwood

namespace colorwood {
namespace {

// The share sheet is shown once the file is there, and a file that never comes ends the wait
// with a log line instead of polling on.
class ShareSheetPoll : public testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.width = 100;
        settings.height = 100;
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        engine::core::SceneManager::Register("SharePollTest", [](engine::core::Scene&) {});
        engine::core::SceneManager::LoadScene("SharePollTest");
        backend->RunFrames(1);
        owner = engine::core::GameObject::Create("Sharer")->AddComponent<Owner>();
        engine::plugins::ShareSheet::ClearShown();
    }
    void TearDown() override { engine::plugins::ShareSheet::ClearShown(); }

    // An empty component, needed only because a coroutine is started on a component.
    struct Owner : engine::core::Component {};

    TempFolder folder;
    engine::core::LogCapture log;
    // Members are destroyed in reverse order, so the backend goes before the log capture and the
    // folder declared above it.
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
    Owner* owner = nullptr;
};

// The file is missing for the first 0.3 seconds, so the early polls must show nothing. Once it is
// written, a poll has to find it within 0.2 seconds, and the three further seconds would expose a
// loop that kept polling and showed it again.
TEST_F(ShareSheetPoll, ShowsTheFileOnceItExists) {
    const std::string path = folder / "010101010125_My Shared Art.png";
    owner->StartCoroutine(ShareFiles::OpenShareSheet(path, "Test"));
    backend->RunSeconds(0.3);
    EXPECT_TRUE(engine::plugins::ShareSheet::Shown().empty());
    folder.Write("010101010125_My Shared Art.png", "picture");
    backend->RunSeconds(0.2);
    const auto shown = engine::plugins::ShareSheet::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Select sharing app");
    EXPECT_EQ(shown[0].files, std::vector<std::string>{path});
    backend->RunSeconds(3.0);
    EXPECT_EQ(engine::plugins::ShareSheet::Shown().size(), 1u) << "shown once only";
}

TEST_F(ShareSheetPoll, AFileThatNeverComesEndsTheWait) {
    const std::string path = folder / "missing_My Shared Art.png";
    const auto handle = owner->StartCoroutine(ShareFiles::OpenShareSheet(path, "Test"));
    // The longest wait is the poll interval times the number of polls. The two runs below stop
    // half a second before and half a second after it, so changing either constant moves the check
    // along with it.
    const double limit = ShareFiles::kPollSeconds * ShareFiles::kMaxPolls;
    backend->RunSeconds(limit - 0.5);
    EXPECT_TRUE(handle.IsRunning());
    backend->RunSeconds(1.0);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains("Test: the share was given up"));
    EXPECT_TRUE(engine::plugins::ShareSheet::Shown().empty());
}

}  // namespace
}  // namespace colorwood
