/*
 * Plays the finish panel of a coloring page through the running app: the tests tap its buttons,
 * let frames run, and look at the files, messages, sounds, log lines and share sheets that come of
 * it. Finish has to come before the first Press: it opens a page, ends it and ties ShareManager's
 * clock to the fixture's moment, so that file names are known beforehand. Press then taps a button
 * and gives the app time to answer.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app_shell/sound/SoundManager.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/ShareManager.h"
#include "platform/backends/AppRuntime.h"
#include "platform/core/GameObject.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/plugins/ShareSheet.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"
#include "tests/coloring_book/ColoringPageTest.h"

namespace colorwood {
namespace {

using engine::io::Directory;
using engine::io::File;
using engine::plugins::PhotoGallery;
using engine::plugins::ShareSheet;

// 3:07:09 pm on 4 August 2025.
constexpr ShareNames::LocalTime kMoment{2025, 8, 4, 15, 7, 9};

// Gives file names without their folders. A folder that cannot be listed counts as empty, so a
// missing album fails the comparison of names instead of stopping the test.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& path :
         Directory::ListFiles(folder).value_or(std::vector<std::string>{}))
        names.push_back(path.substr(path.find_last_of('/') + 1));
    return names;
}

// A page colored and finished: the finish panel is up with the picture, and the gallery is a
// Pictures folder of the test's own.
class FinishPanel : public testing_coloring::ColoringPageTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        pictures = (dir / "Pictures").string();
        // The gallery folder and the list of shown share sheets are static, so they would carry
        // over from one test to the next; TearDown resets them before the base class takes the
        // rest down.
        PhotoGallery::SetPicturesFolder(pictures);
        ShareSheet::ClearShown();
    }
    void TearDown() override {
        PhotoGallery::SetPicturesFolder("");
        ShareSheet::ClearShown();
        SpineTest::TearDown();
    }

    void Finish() {
        Launch();
        OpenPage(0, 1);
        backend->RunFrames(2);
        ASSERT_TRUE(ShareManager::instance);
        EXPECT_FALSE(ShareManager::instance->SharedTexture) << "nothing to share before the finish";
        ASSERT_TRUE(backend->Tap("ValideButton"));
        backend->RunSeconds(0.3);
        ASSERT_TRUE(ShareManager::instance->SharedTexture);
        // The clock reads moment at each call, so a test can change moment between two taps and
        // the next file name follows.
        ShareManager::instance->clock = [this] { return moment; };
        // Drops the sounds of opening and finishing the page, so that Played counts from here.
        backend->TakeStartedSounds();
    }
    void Press(const char* button) {
        ASSERT_TRUE(backend->Tap(button)) << button;
        backend->RunSeconds(0.3);
    }
    // Takes the started sounds out of the backend, so each call counts just what came after the
    // last one. Asking for a second clip over the same stretch would find nothing.
    int Played(const std::string& clip) {
        const auto sounds = backend->TakeStartedSounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
    }
    std::string Message() { return ShareManager::instance->Message->text(); }
    bool MessageShown() { return ShareManager::instance->MessageBox->activeInHierarchy(); }
    std::string Album() { return pictures + "/My Art"; }

    ShareNames::LocalTime moment = kMoment;
    std::string pictures;
};

TEST_F(FinishPanel, TwoSavesInOneSecondKeepBothPictures) {
    Finish();
    Press("SaveToGalleryButton");
    EXPECT_EQ(Played("PhotoSaved"), 1);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Message(), "Saved in My Art");
    Press("SaveToGalleryButton");
    EXPECT_EQ(Played("PhotoSaved"), 1);
    // Hour on the 12-hour clock, minute and second, then day, month and two-digit year: 03 07 09
    // 04 08 25. The second save finds that name taken and adds (2); it is listed first because a
    // space sorts before a dot.
    EXPECT_EQ(Names(Album()),
              (std::vector<std::string>{"My Art 030709040825 (2).png", "My Art 030709040825.png"}));
    EXPECT_EQ(ShareManager::instance->lastSavedPath(), Album() + "/My Art 030709040825 (2).png");
    // The file is the finished picture.
    const auto bytes = File::ReadAllBytes(Album() + "/My Art 030709040825.png");
    ASSERT_TRUE(bytes);
    const auto image = engine::io::PngCodec::Decode(*bytes, 4096, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, ShareManager::instance->SharedTexture->width());
    EXPECT_EQ(image->height, ShareManager::instance->SharedTexture->height());
    // The message goes after a while.
    backend->RunSeconds(ShareManager::kMessageSeconds + 0.2);
    EXPECT_FALSE(MessageShown());
}

TEST_F(FinishPanel, AMutedSaveIsSavedWithoutASound) {
    Finish();
    ASSERT_TRUE(SoundManager::instance);
    SoundManager::instance->Muet = true;
    Press("SaveToGalleryButton");
    SoundManager::instance->Muet = false;
    EXPECT_EQ(Played("PhotoSaved"), 0);
    EXPECT_EQ(Names(Album()), std::vector<std::string>{"My Art 030709040825.png"});
    EXPECT_EQ(Message(), "Saved in My Art");
}

TEST_F(FinishPanel, AFailedSaveSaysSoWithoutTheSuccessSound) {
    // A file where the Pictures folder should be: the album cannot be made.
    ASSERT_TRUE(Directory::Create(dir.string()));
    // Written before the app is launched, so the blocking file is in place when the save wants to
    // make My Art under it.
    ASSERT_TRUE(File::WriteAllText(pictures, "not a folder"));
    Finish();
    Press("SaveToGalleryButton");
    EXPECT_EQ(Played("PhotoSaved"), 0);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Message(), "Not saved, please try again");
    EXPECT_TRUE(Logged("PhotoGallery: cannot save"));
    EXPECT_TRUE(ShareManager::instance->lastSavedPath().empty());
}

TEST_F(FinishPanel, APictureTheGalleryCannotReadIsSavedAsAPlainCopy) {
    Finish();
    // Read now, because the pixels are out of reach once Apply(true) has run.
    const auto original = ShareManager::instance->SharedTexture->GetPixels32();
    const int w = ShareManager::instance->SharedTexture->width();
    const int h = ShareManager::instance->SharedTexture->height();
    ShareManager::instance->SharedTexture->Apply(true);  // no longer readable on the CPU
    Press("SaveToGalleryButton");
    EXPECT_TRUE(Logged("saving a plain copy"));
    EXPECT_EQ(Played("PhotoSaved"), 1);
    EXPECT_EQ(Names(Album()), std::vector<std::string>{"My Art 030709040825.png"});
    EXPECT_TRUE(ShareManager::instance->SharedTexture->isReadable());
    // The copy is the picture, pixel for pixel (the file's rows run top first).
    const auto bytes = File::ReadAllBytes(Album() + "/My Art 030709040825.png");
    ASSERT_TRUE(bytes);
    const auto image = engine::io::PngCodec::Decode(*bytes, 4096, nullptr);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, w);
    ASSERT_EQ(image->height, h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto& want = original[static_cast<std::size_t>(y) * w + x];
            // Four bytes to a pixel, and the rows turned over: picture row 0 is the file's last
            // row, h - 1.
            const std::uint8_t* got =
                image->rgba.data() + (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b || got[3] != want.a)
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(FinishPanel, NoPictureIsNeitherSavedNorShared) {
    Finish();
    ShareManager::instance->SharedTexture.reset();
    Press("SaveToGalleryButton");
    EXPECT_TRUE(Logged("Coloring: the picture was not saved"));
    EXPECT_EQ(Played("PhotoSaved"), 0);
    // A save without a picture must leave nothing on disk, not even an empty album.
    EXPECT_FALSE(Directory::Exists(Album()));
    Press("ShareMyArtButton");
    backend->RunSeconds(3.0);
    EXPECT_TRUE(Logged("Coloring: nothing to share"));
    EXPECT_EQ(Message(), "Could not share, please try again");
    EXPECT_TRUE(ShareSheet::Shown().empty());
}

TEST_F(FinishPanel, TwoSharesLeaveOnlyTheSecondShareFileAndTheChildsFiles) {
    // The third file is named like a share file left by an earlier run and must go; the first two
    // lack that ending and must stay.
    const std::string data = engine::io::Paths::PersistentData();
    for (const char* name : {"holiday.png", "0_image_1.png", "111111111111_My Shared Art.png"})
        ASSERT_TRUE(File::WriteAllText(data + "/" + name, "keep?"));
    Finish();
    Press("ShareMyArtButton");
    // One second later the share file gets another name, so the first one is not simply written
    // over and has to be deleted.
    moment.second = 10;
    Press("ShareMyArtButton");
    std::vector<std::string> names = Names(data);
    for (const char* kept : {"holiday.png", "0_image_1.png"})
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
    // The folder may hold other files of the app, so the exact comparison is limited to share
    // files.
    std::erase_if(names, [](const std::string& n) {
        return n.find("_My Shared Art.png") == std::string::npos;
    });
    EXPECT_EQ(names, std::vector<std::string>{"030710040825_My Shared Art.png"});
    const auto shown = ShareSheet::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "Select sharing app");
    EXPECT_EQ(shown[1].files, std::vector<std::string>{data + "/030710040825_My Shared Art.png"});
}

TEST_F(FinishPanel, TheManagerIsGoneWithItsScene) {
    Finish();
    Press("BackToGamePlayButton");
    EXPECT_FALSE(ShareManager::instance->SharedTexture)
        << "the panel closed gives the picture back";
    engine::AppRuntime::SwitchScene("Game");
    // The switch takes effect while frames run, so the test waits for the scene, then gives two
    // more frames before it looks for the manager.
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunFrames(2);
    EXPECT_FALSE(ShareManager::instance);
}

}  // namespace
}  // namespace colorwood
