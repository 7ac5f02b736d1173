/*
 * Runs the saving and sharing of a glow painting through GlowShareManager, with a scripted gallery
 * behind the Java bridge in place of the real canvas. SetUp registers that gallery, starts a
 * headless backend on a folder of its own and calls Build, which makes the objects under test. A
 * test then sets the gallery's answer, starts a save or share and runs the backend for a while,
 * since a save spreads its tries over time. Outcomes are read from lastResult, the OnImageSaved
 * signal, the recorded calls and toasts, and the files on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "glow/GlowShareManager.h"
#include "glow/NuroNative.h"
#include "glow/canvas/GlowPaint.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/JpegCodec.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/JavaClassRegistry.h"
#include "platform/plugins/Permission.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/plugins/ShareSheet.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace colorwood::glow {
namespace {

using engine::io::Directory;
using engine::io::File;
using engine::plugins::JavaClassRegistry;
using engine::plugins::Permission;

// 3:07:09 pm on 4 August 2025.
constexpr ShareNames::LocalTime kMoment{2025, 8, 4, 15, 7, 9};

// A glow canvas whose gallery gives the answer the test sets, counting calls and toasts.
struct ScriptedGallery {
    // The class is registered by type and the tests hold no instance, so its answer and records
    // are static and SetUp has to clear them. While the answer is 0 the manager keeps asking.
    static inline int answer = 0;
    static inline int calls = 0;
    static inline std::vector<std::string> paths;
    static inline std::vector<std::string> toasts;
    int addImageToGallery(std::string path, engine::plugins::JavaObjectPtr) {
        ++calls;
        paths.push_back(path);
        return answer;
    }
    void callToast(std::string message, int) { toasts.push_back(message); }
};

// A share manager with its glow canvas and a 4 x 3 painting, in a scene of its own, with a data
// folder and a Pictures folder of the test's own.
class GlowShare : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side in separate folders, and
        // remove_all clears what an earlier run with the same id may have left.
        root = std::filesystem::temp_directory_path() /
               ("colorwood-glowshare-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        engine::plugins::PhotoGallery::SetPicturesFolder((root / "Pictures").string());
        engine::plugins::ShareSheet::ClearShown();
        ScriptedGallery::answer = 0;
        ScriptedGallery::calls = 0;
        ScriptedGallery::paths.clear();
        ScriptedGallery::toasts.clear();
        UseScriptedGallery();
        engine::RuntimeSettings settings;
        settings.width = 100;
        settings.height = 100;
        settings.dataDir = root.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        engine::core::SceneManager::Register("GlowShareTest", [](engine::core::Scene&) {});
        engine::core::SceneManager::LoadScene("GlowShareTest");
        backend->RunFrames(1);
        Build();
    }
    void TearDown() override {
        // The backend goes first, while its data folder still exists. The rest undoes process-wide
        // state, so that a later test does not meet the scripted gallery.
        backend.reset();
        Permission::ClearRecords();
        engine::plugins::ShareSheet::ClearShown();
        engine::plugins::PhotoGallery::SetPicturesFolder("");
        GlowPaint::Register();
        std::filesystem::remove_all(root);
    }

    static void UseScriptedGallery() {
        JavaClassRegistry::Register<ScriptedGallery>(GlowPaint::kClassName)
            .Method("addImageToGallery", &ScriptedGallery::addImageToGallery)
            .Method("callToast", &ScriptedGallery::callToast);
    }

    // The controller object as the glow scene builds it: the canvas first, then the manager.
    void Build() {
        // Tests that change the registered class call this again: they destroy the old object, run
        // a frame, then build a new one against the new registration.
        object = engine::core::GameObject::Create("GlowGameManager");
        auto* nuro = object->AddComponent<NuroNative>();
        manager = object->AddComponent<GlowShareManager>();
        manager->nuro = engine::core::Ref<NuroNative>(nuro);
        auto* image = engine::ui::RectTransform::Create("ShareImage")
                          ->gameObject()
                          ->AddComponent<engine::ui::RawImage>();
        auto picture = std::make_shared<engine::render::Texture2D>(4, 3);
        picture->Fill({30, 200, 255, 255});
        picture->Apply();
        image->SetTexture(picture);
        manager->SharedTexture = engine::core::Ref<engine::ui::RawImage>(image);
        // The clock reads moment at each call, so a test can change it after Build and the next
        // file name follows.
        manager->clock = [this] { return moment; };
        backend->RunFrames(1);
    }

    std::string Data() { return engine::io::Paths::PersistentData(); }
    // The name has a twelve-hour clock and a two-digit year, so 15:07:09 becomes 03-07-09. Saves
    // made without changing moment share this path.
    std::string SavedPath() { return Data() + "/My Art 03-07-09_04-08-25.png"; }

    std::filesystem::path root;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
    engine::core::GameObject* object = nullptr;
    GlowShareManager* manager = nullptr;
    ShareNames::LocalTime moment = kMoment;
    engine::core::LogCapture log;
};

TEST_F(GlowShare, ACanvasThatNeverFinishesEndsWithTimeoutAfterThirtyCalls) {
    // The tries are half a second of real time apart, whatever the game's time scale.
    engine::core::Time::SetTimeScale(0.0f);
    manager->SaveToGallery();
    // Tries fall at 0, 0.5, 1.0 seconds and so on. The thirtieth comes at 14.5, so 14.8 lies after
    // it but before its wait ends at 15.
    backend->RunSeconds(14.8);
    EXPECT_EQ(ScriptedGallery::calls, 30);
    EXPECT_TRUE(manager->lastResult().empty()) << "still trying";
    backend->RunSeconds(1.0);
    // The scale is static state outside the fixture, so the test puts it back itself.
    engine::core::Time::SetTimeScale(1.0f);
    EXPECT_EQ(manager->lastResult(), "TIMEOUT");
    EXPECT_EQ(ScriptedGallery::calls, 30);
    EXPECT_EQ(manager->lastTries(), 30);
    EXPECT_EQ(ScriptedGallery::paths.front(), SavedPath());
    EXPECT_EQ(ScriptedGallery::toasts, std::vector<std::string>{"Image Not Saved "});
    backend->RunSeconds(2.0);
    EXPECT_EQ(ScriptedGallery::calls, 30) << "no call after the last try";
}

TEST_F(GlowShare, EachAnswerEndsTheSaveWithItsOutcomeAndAToast) {
    struct Case {
        int answer;
        bool success;
        const char* toast;
    };
    // Answer 3 is the canvas's own timeout: it ends the save after one call, with the same result
    // that thirty unfinished tries give.
    const Case cases[] = {{1, true, "Image Saved "},
                          {2, false, "Image Not Saved "},
                          {3, false, "Image Not Saved "},
                          // An answer the canvas does not define is a refusal, never a success.
                          {7, false, "Image Not Saved "},
                          {-1, false, "Image Not Saved "}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer));
        ScriptedGallery::answer = c.answer;
        ScriptedGallery::calls = 0;
        ScriptedGallery::toasts.clear();
        std::vector<std::string> raised;
        // The signal is static and the handler refers to raised, a local of this loop pass, so it
        // must be unsubscribed before the pass ends.
        const int id = GlowShareManager::OnImageSaved.Subscribe(
            [&raised](const std::string& result) { raised.push_back(result); });
        manager->SaveToGallery();
        backend->RunSeconds(1.0);
        GlowShareManager::OnImageSaved.Unsubscribe(id);
        // Success reports the path of the written file. The undefined answers 7 and -1 end as
        // DENIED, just as 2 does.
        const std::string want = c.success ? SavedPath() : c.answer == 3 ? "TIMEOUT" : "DENIED";
        EXPECT_EQ(raised, std::vector<std::string>{want});
        // The second that ran had room for another try at 0.5, so a count of 1 shows that the
        // first answer ended the save.
        EXPECT_EQ(ScriptedGallery::calls, 1);
        EXPECT_EQ(ScriptedGallery::toasts, std::vector<std::string>{c.toast});
        // The picture was written either way.
        const auto bytes = File::ReadAllBytes(SavedPath());
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(engine::io::PngCodec::HasSignature(*bytes));
    }
}

TEST_F(GlowShare, OneToastPerSaveAndNoneForAManagerThatIsGone) {
    ScriptedGallery::answer = 1;
    // The manager from Build is already subscribed. The later check compares with this count, not
    // with zero, so other subscribers do not disturb it.
    const std::size_t before = GlowShareManager::OnImageSaved.Count();
    for (int i = 0; i < 3; ++i) {
        manager->SaveToGallery();
        backend->RunSeconds(0.7);
    }
    EXPECT_EQ(ScriptedGallery::toasts.size(), 3u) << "subscribed once, not once per save";
    // A save still under way when its manager goes never reaches it.
    ScriptedGallery::answer = 0;
    manager->SaveToGallery();
    // Two frames get the save going. With the answer 0 it is still waiting for its next try when
    // the object is destroyed.
    backend->RunFrames(2);
    engine::core::Object::Destroy(object);
    backend->RunFrames(1);
    EXPECT_EQ(GlowShareManager::OnImageSaved.Count(), before - 1);
    const int calls = ScriptedGallery::calls;
    // At half-second steps this leaves time for about six more tries.
    backend->RunSeconds(3.0);
    EXPECT_EQ(ScriptedGallery::calls, calls) << "the save routine stopped with its manager";
    // Raised by hand, the signal would add a fourth toast if the destroyed manager's handler were
    // still attached.
    GlowShareManager::OnImageSaved.Raise("DENIED");
    EXPECT_EQ(ScriptedGallery::toasts.size(), 3u);
    EXPECT_FALSE(GlowShareManager::instance);
}

TEST_F(GlowShare, WithoutThePermissionTheSaveAsksAndStops) {
    Permission::Withhold(Permission::kExternalStorageWrite);
    manager->SaveToGallery();
    backend->RunSeconds(1.0);
    // The permission is checked before the picture is written, and the save does not go on by
    // itself once the request is granted. No outcome was reached, so lastResult stays empty.
    EXPECT_EQ(Permission::Requests(), std::vector<std::string>{Permission::kExternalStorageWrite});
    EXPECT_EQ(ScriptedGallery::calls, 0);
    EXPECT_FALSE(File::Exists(SavedPath()));
    EXPECT_TRUE(manager->lastResult().empty());
    // Granted by the request: the next press saves.
    ScriptedGallery::answer = 1;
    manager->SaveToGallery();
    backend->RunSeconds(1.0);
    EXPECT_EQ(manager->lastResult(), SavedPath());
}

TEST_F(GlowShare, APictureThatCannotBeWrittenFailsWithoutAskingTheGallery) {
    ScriptedGallery::answer = 1;
    // The slash makes the name point into a missing folder, so the write fails. The gallery would
    // have accepted, so the failure comes from the write alone.
    manager->SaveImage(manager->SharedTexture->texture(), "no such folder/picture", "png");
    backend->RunSeconds(1.0);
    EXPECT_EQ(manager->lastResult(), "FAILED");
    EXPECT_EQ(ScriptedGallery::calls, 0);
    EXPECT_EQ(ScriptedGallery::toasts, std::vector<std::string>{"Image Not Saved "});
    EXPECT_TRUE(log.Contains("Glow painting: the picture was not written"));
    // No picture at all.
    manager->SharedTexture->SetTexture(nullptr);
    manager->SaveToGallery();
    EXPECT_EQ(manager->lastResult(), "FAILED");
    EXPECT_EQ(ScriptedGallery::calls, 0);
}

TEST_F(GlowShare, AnyTypeButPngIsSavedAsJpeg) {
    ScriptedGallery::answer = 1;
    manager->SaveImage(manager->SharedTexture->texture(), "My Art 03-07-09_04-08-25", "jpg");
    backend->RunSeconds(1.0);
    const std::string path = Data() + "/My Art 03-07-09_04-08-25.jpg";
    EXPECT_EQ(manager->lastResult(), path);
    const auto bytes = File::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    // The bytes are checked because a PNG under a .jpg name would pass the path check.
    EXPECT_TRUE(engine::io::JpegCodec::HasSignature(*bytes));
}

// With our own glow canvas behind the bridge, the desktop's gallery is the Pictures folder.
TEST_F(GlowShare, OurGlowCanvasAddsEachSaveToTheAlbumWithoutOverwriting) {
    GlowPaint::Register();
    engine::core::Object::Destroy(object);
    backend->RunFrames(1);
    Build();
    manager->SaveToGallery();
    backend->RunSeconds(0.7);
    // The clock has not moved, so this save has the same name. It reuses the path in the data
    // folder, which is also the one lastResult reports, while the album keeps both pictures.
    manager->SaveToGallery();
    backend->RunSeconds(0.7);
    EXPECT_EQ(manager->lastResult(), SavedPath());
    const std::string album = (root / "Pictures" / "My Art").string();
    EXPECT_TRUE(File::Exists(album + "/My Art 03-07-09_04-08-25.png"));
    EXPECT_TRUE(File::Exists(album + "/My Art 03-07-09_04-08-25 (2).png"));
    EXPECT_EQ(manager->nuro->Paint()->Toast(), "Image Saved ");
}

TEST_F(GlowShare, TwoSharesLeaveOnlyTheSecondShareFile) {
    // These two files must survive the removal of the old share file: a painting in a subfolder
    // and a picture right beside the share file.
    std::filesystem::create_directories(Data() + "/GlowImage");
    ASSERT_TRUE(File::WriteAllText(Data() + "/GlowImage/album_0_image_0.png", "painting"));
    ASSERT_TRUE(File::WriteAllText(Data() + "/holiday.png", "mine"));
    manager->ShareYourArt();
    backend->RunSeconds(0.3);
    // Share names use a twenty-four-hour clock, so 15 and 3 give different files. In the
    // twelve-hour names of gallery saves the two moments would look the same.
    moment.hour = 3;
    manager->ShareYourArt();
    backend->RunSeconds(0.3);
    const auto shown = engine::plugins::ShareSheet::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].files,
              std::vector<std::string>{Data() + "/04-08-2025_03-07-09_My Shared Art.png"});
    EXPECT_FALSE(File::Exists(Data() + "/04-08-2025_15-07-09_My Shared Art.png"));
    EXPECT_TRUE(File::Exists(Data() + "/04-08-2025_03-07-09_My Shared Art.png"));
    EXPECT_TRUE(File::Exists(Data() + "/GlowImage/album_0_image_0.png"));
    EXPECT_TRUE(File::Exists(Data() + "/holiday.png"));
}

}  // namespace
}  // namespace colorwood::glow

namespace colorwood::glow {
namespace {

// Without any glow canvas behind the bridge the desktop still adds the file to the gallery
// itself, and reports the real outcome.
TEST_F(GlowShare, WithoutAGlowCanvasTheFileStillGoesToTheGallery) {
    // The manager from SetUp was built with the scripted class, so it is replaced by one built
    // with no class registered. TearDown registers the canvas again.
    JavaClassRegistry::Unregister(GlowPaint::kClassName);
    engine::core::Object::Destroy(object);
    backend->RunFrames(1);
    Build();
    ASSERT_FALSE(manager->nuro->Exists());
    manager->SaveToGallery();
    backend->RunSeconds(0.7);
    EXPECT_EQ(manager->lastResult(), SavedPath());
    const std::string album = (root / "Pictures" / "My Art").string();
    EXPECT_TRUE(File::Exists(album + "/My Art 03-07-09_04-08-25.png"));
    // A gallery that cannot take it: a file where the Pictures folder should be.
    engine::plugins::PhotoGallery::SetPicturesFolder((root / "blocked").string());
    ASSERT_TRUE(File::WriteAllText((root / "blocked").string(), "not a folder"));
    manager->SaveToGallery();
    backend->RunSeconds(0.7);
    // A gallery that cannot take the file gives DENIED. FAILED is the result when there is no
    // picture or it could not be written to the data folder.
    EXPECT_EQ(manager->lastResult(), "DENIED");
}

}  // namespace
}  // namespace colorwood::glow
