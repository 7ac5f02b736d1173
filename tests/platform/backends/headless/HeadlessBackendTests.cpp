/*
 * Runs the real HeadlessBackend with a small two-scene app and checks what the app saw against
 * what a script or a direct call asked for. The fixture builds a backend over its own data folder,
 * registers the scenes and installs a fixed screen locator. A Probe component in the Game scene
 * turns frames, presses and close requests into counters, prefs, a log line and a sound, which the
 * tests then read back. Some tests go through ScriptRunner, others call the backend directly to
 * look at the state between two frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/headless/ScriptRunner.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Screen.h"

namespace engine::headless {
namespace {

namespace fs = std::filesystem;

// Counts frames and taps, stores what it saw in the prefs, plays a clip on a press. It answers
// its second close request by quitting, and saves a mark when told the app ends.
class Probe : public core::Component {
public:
    int updates = 0;
    int presses = 0;
    int closeRequests = 0;
    core::Vector2 pressedAt;

protected:
    // Saves the frame count at the moment of quitting, so a test can tell both that the call came
    // and after which frame.
    void OnApplicationQuit() override { prefs::Prefs::SetInt("SavedOnQuit", updates); }
    void Start() override {
        core::Log::Info("Probe started in " + core::SceneManager::GetActiveScene().name());
    }
    void Update() override {
        ++updates;
        if (input::Input::closeRequested()) {
            prefs::Prefs::SetInt("CloseRequests", ++closeRequests);
            // The second request is the app's own decision to quit; when the backend quits on a
            // window close, the count gets no further than 1.
            if (closeRequests == 2) core::Engine::Current()->Quit();
        }
        if (input::Input::GetMouseButtonDown(0)) {
            ++presses;
            // A tap is expected to show up both as mouse button 0 and as the first touch, so the
            // position is taken from the touch once the button reports a press.
            const auto touch = input::Input::GetTouch(0);
            pressedAt = touch.position;
            prefs::Prefs::SetInt("Presses", presses);
            // 800 zero samples at 8000 Hz make 0.1 seconds of silence; the tests need just the
            // record that "Click" started.
            audio::Mixer::Current()->Play(std::make_shared<audio::AudioClip>(
                                              "Click", 1, 8000, std::vector<std::int16_t>(800)),
                                          1.0f, false);
        }
    }
};

class HeadlessBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("colorwood-headless-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left, since stored prefs would
        // upset checks such as expect-no-pref.
        fs::remove_all(dir);
        Start(WindowClose::Quits);
    }
    // Builds the backend and its scenes anew. A test may call it again to change the window-close
    // behaviour; the data folder stays the same.
    void Start(WindowClose windowClose) {
        // The old backend must be gone before the new one is constructed. Assigning make_unique
        // alone would construct the second while the first still lived.
        backend.reset();
        RuntimeSettings settings;
        settings.width = 64;
        settings.height = 32;
        settings.seed = 7;
        settings.dataDir = dir.string();
        settings.windowClose = windowClose;
        backend = std::make_unique<HeadlessBackend>(settings);
        // The builder runs when the scene is entered, so each switch to Game makes a fresh button
        // with its Probe counters at zero.
        core::SceneManager::Register("Game", [](core::Scene&) {
            auto* object = core::GameObject::Create("PlayButton");
            object->AddComponent<Probe>();
        });
        core::SceneManager::Register("Coloring", [](core::Scene&) {
            auto* hidden = core::GameObject::Create("Loading");
            // Stays in the scene but inactive, which lets a script tell "inactive" from "no such
            // object".
            hidden->SetActive(false);
        });
        // Taps land at the middle of the screen for any object: enough for the harness itself;
        // the user-interface toolkit installs the real locator.
        AppRuntime::SetScreenLocator([](core::GameObject&) { return core::Vector2{32, 16}; });
    }
    void TearDown() override {
        AppRuntime::SetScreenLocator({});
        // The backend goes before the folder it was given as its data directory.
        backend.reset();
        fs::remove_all(dir);
    }

    // Parses and runs a script on the current backend. Each call makes a new runner and counts
    // script lines from 1 again, while the app's state carries over from the previous call.
    ScriptRunner::Result Run(const std::string& text) {
        std::string error;
        const auto script = Script::Parse(text, error);
        EXPECT_TRUE(script) << error;
        ScriptRunner runner(*backend);
        return runner.Run(*script);
    }

    fs::path dir;
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(HeadlessBackendTest, AScriptDrivesScenesInputPrefsLogAndSounds) {
    // The two taps must raise Presses by exactly one each, although a tap spans more than one
    // frame: the press counts only on the frame where the button goes down. The scene is checked
    // after frames have run, because a switch takes effect at the start of a frame.
    const auto result =
        Run("switch-scene Game\n"
            "frames 1\n"
            "expect-scene Game\n"
            "expect-log Probe started in Game\n"
            "expect-no-pref Presses\n"
            "tap PlayButton\n"
            "expect-pref Presses 1\n"
            "expect-sound Click\n"
            "tap-at 5 6\n"
            "expect-pref Presses 2\n"
            "switch-scene Coloring\n"
            "wait 0.1\n"
            "expect-scene Coloring\n"
            "expect-inactive Loading\n");
    EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(HeadlessBackendTest, TheVirtualClockStepsASixtiethOfASecond) {
    std::string error;
    ASSERT_TRUE(backend->SwitchScene("Game", error));
    // One second at 1/60 per frame is 60 frames; a switch that cost a frame of its own would leave
    // 59 updates.
    backend->RunSeconds(1.0);
    const auto* probe = core::GameObject::Find("PlayButton")->GetComponent<Probe>();
    // The scene switches at the start of the first frame and its objects update from then on.
    EXPECT_EQ(probe->updates, 60);
    EXPECT_NEAR(core::Time::time(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(core::Time::deltaTime(), 1.0f / 60.0f);
}

TEST_F(HeadlessBackendTest, TapsArriveAsTheFirstFingerAtScreenPixels) {
    std::string error;
    ASSERT_TRUE(backend->SwitchScene("Game", error));
    backend->RunFrames(1);
    ASSERT_TRUE(backend->Tap("PlayButton"));
    const auto* probe = core::GameObject::Find("PlayButton")->GetComponent<Probe>();
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->pressedAt.x, 32);
    EXPECT_EQ(probe->pressedAt.y, 16);
    // An unknown name gives false, unlike a press that the app ignored.
    EXPECT_FALSE(backend->Tap("Nobody"));
}

TEST_F(HeadlessBackendTest, AScriptedPinchOverARestingFingerReachesInputAsThreeTouches) {
    std::string error;
    ASSERT_TRUE(backend->SwitchScene("Game", error));
    backend->RunFrames(1);
    const auto script = Script::Parse("touch-down 3 5 6\npinch 50 40 20 60 0.05\n", error);
    ASSERT_TRUE(script) << error;
    ScriptRunner runner(*backend);
    // Steps are run singly here so that the input state can be checked between them.
    ASSERT_TRUE(runner.RunStep(script->Steps()[0]).ok);
    ASSERT_EQ(input::Input::touchCount(), 1);
    EXPECT_EQ(input::Input::GetTouch(0).fingerId, 3);
    // The pinch's last move frame, seen from inside: run all but the lift by hand.
    backend->TouchDown(0, {40, 40});
    backend->TouchDown(1, {60, 40});
    backend->RunFrames(1);
    backend->TouchMove(0, {20, 40});
    backend->TouchMove(1, {80, 40});
    backend->RunFrames(1);
    // Touches are listed in the order they went down, not by id: finger 3 keeps index 0, and
    // fingers 0 and 1 follow.
    ASSERT_EQ(input::Input::touchCount(), 3);
    EXPECT_EQ(input::Input::GetTouch(0).phase, input::TouchPhase::Stationary) << "the resting finger";
    EXPECT_EQ(input::Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(input::Input::GetTouch(1).position.x, 20);
    EXPECT_EQ(input::Input::GetTouch(2).phase, input::TouchPhase::Moved);
    EXPECT_EQ(input::Input::GetTouch(2).position.x, 80);
    backend->TouchUp(0, {20, 40});
    backend->TouchUp(1, {80, 40});
    // The first frame shows the two lifts as Ended and the second drops them, which frees fingers
    // 0 and 1 for the scripted pinch.
    backend->RunFrames(2);
    ASSERT_TRUE(runner.RunStep(script->Steps()[1]).ok);
    // The pinch step stops after the frame that reports the lift, so the ended touches are still
    // listed until one more frame has run.
    ASSERT_EQ(input::Input::touchCount(), 3);
    EXPECT_EQ(input::Input::GetTouch(2).phase, input::TouchPhase::Ended);
    backend->RunFrames(1);
    ASSERT_EQ(input::Input::touchCount(), 1) << "the pinch lifts both of its fingers";
    EXPECT_EQ(input::Input::GetTouch(0).fingerId, 3);
}

TEST_F(HeadlessBackendTest, AScreenshotIsTheFrameWithItsTopRowFirst) {
    // The frame buffer counts y from the bottom, a PNG from the top. One red and one blue corner
    // show a missed flip, and also swapped colour channels.
    auto& frame = render::Screen::Framebuffer().ColorBuffer();
    frame.SetPixel32(0, 0, {255, 0, 0, 255});    // bottom left
    frame.SetPixel32(63, 31, {0, 0, 255, 255});  // top right
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(path, error)) << error;
    const auto bytes = io::File::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    const auto image =
        io::PngCodec::Decode(*bytes, io::PixelCount(io::kMaxImageSide, io::kMaxImageSide));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 64);
    ASSERT_EQ(image->height, 32);
    // Four bytes per pixel in rows of 64: at(0, 31) starts at byte 4 * 31 * 64 = 7936.
    auto at = [&](int x, int y) { return &image->rgba[4 * (x + y * 64)]; };
    EXPECT_EQ(at(0, 31)[0], 255);  // the bottom-left pixel is in the last PNG row
    EXPECT_EQ(at(63, 0)[2], 255);
    // A script reads the same frame by screen point, bottom-left origin.
    EXPECT_EQ(backend->FramePixel(0, 0), 0xFF0000u);
    EXPECT_EQ(backend->FramePixel(63, 31), 0x0000FFu);
    EXPECT_EQ(backend->FramePixel(64, 0), std::nullopt);
    EXPECT_EQ(backend->FramePixel(0, -1), std::nullopt);
    // Missing folders are made; a path through a file cannot be.
    EXPECT_TRUE(backend->SaveScreenshot((dir / "new/folder/shot.png").string(), error)) << error;
    // shot.png was written above as a file, so it cannot serve as a folder.
    EXPECT_FALSE(backend->SaveScreenshot((dir / "shot.png/inside.png").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(HeadlessBackendTest, AWindowCloseQuitsAfterItsFrameAndTheAppSavesBeforeItEnds) {
    // Two frames plus the one that close-window runs make the 3 updates in SavedOnQuit. The Probe
    // sees the request in that last frame, before the app is told that it ends.
    const auto result = Run(
        "switch-scene Game\n"
        "frames 2\n"
        "expect-running\n"
        "close-window\n"
        "expect-quit\n"
        "expect-log Window: close requested\n"
        "expect-log Application: quitting\n"
        "expect-pref CloseRequests 1\n"
        "expect-pref SavedOnQuit 3\n");
    EXPECT_TRUE(result.ok) << result.message;
    // No frame runs once the app has quit, and it is told only once.
    const auto* probe = core::GameObject::Find("PlayButton")->GetComponent<Probe>();
    // Asking for frames after the quit is allowed on the backend and does nothing, whereas the
    // script steps below report it as an error.
    backend->RunFrames(10);
    EXPECT_EQ(probe->updates, 3);
    EXPECT_EQ(Run("wait 1\n").message, "script line 1: wait 1: the app has quit");
    EXPECT_EQ(Run("expect-running\n").message, "script line 1: expect-running: the app has quit");
    EXPECT_EQ(Run("close-window\n").message, "script line 1: close-window: the app has quit");
}

TEST_F(HeadlessBackendTest, WhenTheAppTakesCloseRequestsItKeepsRunningUntilItQuitsItself) {
    // Replaces the backend that SetUp made, which would have quit at the first close request.
    Start(WindowClose::GoesToTheApp);
    // The updates add up to 33: 1 frame, 1 for the first close, 30 more, and 1 for the second
    // close, in which the Probe quits.
    const auto result = Run(
        "switch-scene Game\n"
        "frames 1\n"
        "close-window\n"
        "frames 30\n"
        "expect-running\n"
        "expect-pref CloseRequests 1\n"
        "expect-no-pref SavedOnQuit\n"
        "close-window\n"  // the probe's own answer to a second request is to quit
        "expect-quit\n"
        "expect-pref CloseRequests 2\n"
        "expect-pref SavedOnQuit 33\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(Run("expect-quit\nframes 1\n").message, "script line 2: frames 1: the app has quit");
}

TEST_F(HeadlessBackendTest, UnknownScenesAndObjectsAreReportedNotFollowed) {
    const auto result = Run("switch-scene Moon\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "script line 1: switch-scene Moon: no scene named Moon");
    // An empty result means there is no such object; false would mean that it exists but is
    // inactive.
    EXPECT_EQ(backend->IsActiveInHierarchy("Ghost"), std::nullopt);
}

}  // namespace
}  // namespace engine::headless
