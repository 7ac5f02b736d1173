/*
 * Tests the script runner without a real app. FakeHost answers its questions from a few fixed
 * objects, prefs and log lines, and writes the input it receives into one event list. Comparing
 * that list shows the exact order of input and frames, which is what an app polling its input
 * depends on. Failures are compared by their full message, made of the script line, the step as
 * written and the reason. Most tests use RunText for a whole script; the sound test runs single
 * steps to change the host between them.
 */
#include "platform/backends/headless/ScriptRunner.h"

#include <gtest/gtest.h>

#include <map>

namespace engine::headless {
namespace {

// A host that records what the runner asks of it, over a tiny fixed world.
class FakeHost : public ScriptHost {
public:
    void RunFrames(int n) override {
        // The total serves tests that care about the amount of time, the event list those that
        // care about order.
        frames += n;
        events.push_back("frames " + std::to_string(n));
    }
    double FrameStep() const override { return 1.0 / 60.0; }

    // A missing object and an inactive one both give no point, so a tap cannot tell them apart and
    // reports "no active object" for either.
    std::optional<core::Vector2> ScreenCentreOf(std::string_view name) override {
        auto it = objects.find(std::string(name));
        if (it == objects.end() || !it->second.active) return std::nullopt;
        return it->second.centre;
    }
    void PointerDown(core::Vector2 p) override { events.push_back("down " + Text(p)); }
    void PointerMove(core::Vector2 p) override { events.push_back("move " + Text(p)); }
    void PointerUp(core::Vector2 p) override { events.push_back("up " + Text(p)); }
    void RequestWindowClose() override {
        events.push_back("close");
        // Quits at once, before the runner asks for its next frame; with quitOnClose false the
        // request is merely recorded, like an app that ignores it.
        if (quitOnClose) quit = true;
    }
    bool HasQuit() override { return quit; }
    void BackKey() override { events.push_back("back key"); }
    void TouchDown(int id, core::Vector2 p) override { events.push_back("finger " + std::to_string(id) + " down " + Text(p)); }
    void TouchMove(int id, core::Vector2 p) override { events.push_back("finger " + std::to_string(id) + " move " + Text(p)); }
    void TouchUp(int id, core::Vector2 p) override { events.push_back("finger " + std::to_string(id) + " up " + Text(p)); }
    // A frame of 10 by 10 pixels in one colour, with valid coordinates from 0 to 9 on both axes.
    std::optional<unsigned> FramePixel(int x, int y) override {
        if (x < 0 || y < 0 || x >= 10 || y >= 10) return std::nullopt;
        return 0x804020u;
    }
    void Wheel(float notches) override { events.push_back("wheel " + std::to_string(static_cast<int>(notches))); }

    bool SaveScreenshot(const std::string& path, std::string& error) override {
        // Accepts paths starting with 'o', such as "out/a.png", and refuses the rest, so both
        // outcomes can be tested without touching the disk.
        if (path.empty() || path[0] != 'o') {
            error = "cannot write " + path;
            return false;
        }
        events.push_back("screenshot " + path);
        return true;
    }
    bool SwitchScene(const std::string& name, std::string& error) override {
        if (name != "Game" && name != "Coloring") {
            error = "no scene named " + name;
            return false;
        }
        // Takes effect immediately, with no frame needed, so expect-scene may follow directly.
        scene = name;
        return true;
    }
    std::string ActiveSceneName() override { return scene; }
    // Three answers: active, inactive, or empty for an unknown name, each of which leads to a
    // message of its own.
    std::optional<bool> IsActiveInHierarchy(std::string_view name) override {
        auto it = objects.find(std::string(name));
        if (it == objects.end()) return std::nullopt;
        return it->second.active;
    }
    std::optional<std::string> PrefText(const std::string& key) override {
        auto it = prefs.find(key);
        if (it == prefs.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> LogLines() override { return log; }
    std::vector<std::string> TakeStartedSounds() override {
        // Hands over the list and empties it, so a second call without new sounds returns nothing.
        auto taken = sounds;
        sounds.clear();
        return taken;
    }

    static std::string Text(core::Vector2 p) {
        // The cast drops the fraction, so 9.99 would print as 9. The scripts are chosen so that
        // their steps land on whole numbers.
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    struct Object {
        bool active;
        core::Vector2 centre;
    };
    // One active and one inactive object are enough to make each of the object checks both pass
    // and fail.
    std::map<std::string, Object> objects{{"PlayButton", {true, {100, 200}}},
                                          {"Loading", {false, {0, 0}}}};
    std::map<std::string, std::string> prefs{{"Coins", "30"}};
    std::vector<std::string> log{"SplashManager started", "Error Loading : Animals/L01"};
    std::vector<std::string> sounds;
    std::vector<std::string> events;
    std::string scene = "Game";
    int frames = 0;
    bool quitOnClose = true;
    bool quit = false;
};

// Runs a whole script with a new runner. The host belongs to the caller, so its events, frame
// count and quit flag carry over into a second call with the same host.
ScriptRunner::Result RunText(FakeHost& host, const std::string& text) {
    std::string error;
    const auto script = Script::Parse(text, error);
    EXPECT_TRUE(script) << error;
    ScriptRunner runner(host);
    return runner.Run(*script);
}

TEST(ScriptRunner, WaitRoundsUpToWholeFramesAndAlwaysRunsOne) {
    // At 60 frames a second, 0.01 s is 0.6 frames and becomes 1, and 0.02 s is 1.2 and becomes 2.
    // The exact cases guard the other side: 1 s must stay 60 and not be pushed to 61 by a rounding
    // error, and 0 s asks for no frames.
    struct Case {
        const char* step;
        int frames;
    } cases[] = {{"wait 1", 60}, {"wait 0.5", 30}, {"wait 0.01", 1}, {"wait 0.02", 2},
                 {"wait 0", 0},  {"frames 7", 7}};
    for (const Case& c : cases) {
        // A fresh host for each case, because the frame count adds up.
        FakeHost host;
        EXPECT_TRUE(RunText(host, c.step).ok);
        EXPECT_EQ(host.frames, c.frames) << c.step;
    }
}

TEST(ScriptRunner, TapPressesAndReleasesAtTheObjectCentreOnSeparateFrames) {
    FakeHost host;
    // A frame runs between press and release; without it an app that polls once per frame could
    // miss the press. The frame after the release lets the app react before the next step.
    ASSERT_TRUE(RunText(host, "tap PlayButton").ok);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"down 100,200", "frames 1", "up 100,200", "frames 1"}));
}

TEST(ScriptRunner, KeyBackPressesTheBackKeyAndLetsTwoFramesRun) {
    FakeHost host;
    ASSERT_TRUE(RunText(host, "key back").ok);
    EXPECT_EQ(host.events, (std::vector<std::string>{"back key", "frames 2"}));
}

TEST(ScriptRunner, DragMovesInFrameStepsAndEndsAtTheTarget) {
    FakeHost host;
    // 0.05 s is three frames, so each move covers a third of the way: 10 in x and 20 in y. With
    // one frame after the press and one after the release, the drag takes five.
    ASSERT_TRUE(RunText(host, "drag 0 0 30 60 0.05").ok);
    EXPECT_EQ(host.events, (std::vector<std::string>{"down 0,0", "frames 1", "move 10,20",
                                                     "frames 1", "move 20,40", "frames 1",
                                                     "move 30,60", "frames 1", "up 30,60",
                                                     "frames 1"}));
}

TEST(ScriptRunner, PinchMovesTwoFingersOnAHorizontalLineEveryFrameAndLiftsBoth) {
    FakeHost host;
    // The arguments are the centre 100,50, the distances 20 and 80, and the time. Half the
    // distance lies on either side of the centre, from 90 and 110 out to 60 and 140. Over three
    // frames the distance grows by 20 a frame, so each finger moves 10.
    ASSERT_TRUE(RunText(host, "pinch 100 50 20 80 0.05").ok);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"finger 0 down 90,50", "finger 1 down 110,50", "frames 1",
                                        "finger 0 move 80,50", "finger 1 move 120,50", "frames 1",
                                        "finger 0 move 70,50", "finger 1 move 130,50", "frames 1",
                                        "finger 0 move 60,50", "finger 1 move 140,50", "frames 1",
                                        "finger 0 up 60,50", "finger 1 up 140,50", "frames 1"}));
}

TEST(ScriptRunner, ARestingFingerStaysDownAcrossTheStepsThatFollow) {
    FakeHost host;
    // touch-up names no point, so the finger has to be lifted where it was put down, at 10,20. The
    // drag goes through the pointer calls and leaves finger 2 alone; its 0.01 s is a single move.
    ASSERT_TRUE(RunText(host, "touch-down 2 10 20\ndrag 0 0 0 30 0.01\nwheel 3\ntouch-up 2").ok);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"finger 2 down 10,20", "frames 1", "down 0,0", "frames 1",
                                        "move 0,30", "frames 1", "up 0,30", "frames 1", "wheel 3",
                                        "frames 1", "finger 2 up 10,20", "frames 1"}));
    // A finger lifted twice, put down twice, or a pinch over a resting finger 1 is a script error.
    for (const char* bad : {"touch-up 3", "touch-down 1 0 0\ntouch-down 1 5 5", "touch-down 1 0 0\npinch 5 5 1 2 0.1"}) {
        // A new host and runner for each script, so no finger is left down from the one before.
        FakeHost again;
        const auto result = RunText(again, bad);
        EXPECT_FALSE(result.ok) << bad;
        // Checks just that the message speaks of a finger, which leaves its wording free.
        EXPECT_NE(result.message.find("finger"), std::string::npos) << result.message;
    }
}

// A script step that must fail and the full message it must give.
struct Failure {
    const char* script;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Failure. Without it a failing case would be shown as raw bytes instead of the step.
void PrintTo(const Failure& failure, std::ostream* os) { *os << failure.script; }

class ScriptRunnerFailures : public testing::TestWithParam<Failure> {};

TEST_P(ScriptRunnerFailures, StopAtTheFirstFailedStepAndSayWhatWasFound) {
    FakeHost host;
    const auto result = RunText(host, std::string("frames 1\n") + GetParam().script + "\nframes 5\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, GetParam().message);
    EXPECT_EQ(host.frames, 1) << "steps after the failure must not run";
}

// The messages depend on FakeHost's fixed values: Coins is 30, the active scene is Game and a
// pixel is 804020. In the first pixel case red differs by 10 (8A against 80) and must fail. In the
// second, x = 10 is one past the last column, which is reported as a bad point and not as a wrong
// colour.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptRunnerFailures,
    testing::Values(
        Failure{"tap Loading", "script line 2: tap Loading: no active object named Loading"},
        Failure{"expect-scene Coloring",
                "script line 2: expect-scene Coloring: the active scene is Game"},
        Failure{"expect-active Loading", "script line 2: expect-active Loading: it is inactive"},
        Failure{"expect-inactive PlayButton",
                "script line 2: expect-inactive PlayButton: it is active"},
        Failure{"expect-active Ghost", "script line 2: expect-active Ghost: no object named Ghost"},
        Failure{"expect-pref Coins 31", "script line 2: expect-pref Coins 31: the value is 30"},
        Failure{"expect-pref Score 1", "script line 2: expect-pref Score 1: no such key"},
        Failure{"expect-no-pref Coins", "script line 2: expect-no-pref Coins: the key holds 30"},
        Failure{"expect-log Welcome", "script line 2: expect-log Welcome: no log line contains it"},
        Failure{"expect-sound Click", "script line 2: expect-sound Click: sounds started: nothing"},
        Failure{"screenshot /root/x.png",
                "script line 2: screenshot /root/x.png: cannot write /root/x.png"},
        Failure{"switch-scene Moon", "script line 2: switch-scene Moon: no scene named Moon"},
        Failure{"key home", "script line 2: key home: no key named home (only back)"},
        Failure{"expect-pixel 3 4 8A4020", "script line 2: expect-pixel 3 4 8A4020: the pixel is 804020"},
        Failure{"expect-pixel 10 4 804020", "script line 2: expect-pixel 10 4 804020: the point is outside the frame"}));

TEST(ScriptRunner, CloseWindowAsksOnceAndLetsTheAppAnswerInAFrame) {
    FakeHost host;
    // The app stays alive after the request, which the second expect-running confirms.
    host.quitOnClose = false;
    auto result = RunText(host, "expect-running\nclose-window\nexpect-running\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(host.events, (std::vector<std::string>{"close", "frames 1"}));
    // The same host again: a request that was ignored must not count as a quit later on.
    EXPECT_EQ(RunText(host, "expect-quit\n").message,
              "script line 1: expect-quit: the app is still running");
}

TEST(ScriptRunner, OnceTheAppHasQuitItCanBeCheckedButNotDriven) {
    // Steps that need a running app. They are well formed and name things that exist, so the quit
    // is the one reason left for them to fail.
    const char* driving[] = {"wait 1", "frames 1", "tap PlayButton", "tap-at 1 2",
                             "drag 1 2 3 4 0.1", "switch-scene Game", "close-window"};
    for (const char* step : driving) {
        FakeHost host;
        const auto result = RunText(host, std::string("close-window\nexpect-quit\n") + step);
        EXPECT_EQ(result.message, std::string("script line 3: ") + step + ": the app has quit");
        // The single frame is the one close-window ran itself; the step after the quit must add
        // none.
        EXPECT_EQ(host.frames, 1) << step;
    }
    FakeHost host;
    // Prefs, log and screenshot stay available after the quit, so a script can check what the app
    // saved on its way out.
    const auto result = RunText(host,
                                "close-window\n"
                                "expect-quit\n"
                                "expect-pref Coins 30\n"
                                "expect-log SplashManager\n"
                                "screenshot out/after.png\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(RunText(host, "expect-running\n").message,
              "script line 1: expect-running: the app has quit");
}

TEST(ScriptRunner, PassingExpectationsHold) {
    FakeHost host;
    // The second pixel check is deliberately off: 88481a differs from 804020 by 8, 8 and 6, which
    // must still pass, while a difference of 10 fails in the table above. It also shows that
    // lower-case hex digits are read.
    const auto result = RunText(host,
                                "expect-scene Game\n"
                                "expect-active PlayButton\n"
                                "expect-inactive Loading\n"
                                "expect-pref Coins 30\n"
                                "expect-no-pref Score\n"
                                "expect-log Animals/L01\n"
                                "switch-scene Coloring\n"
                                "expect-scene Coloring\n"
                                "expect-pixel 3 4 804020\n"
                                "expect-pixel 0 9 88481a\n"
                                "screenshot out/a.png\n");
    EXPECT_TRUE(result.ok) << result.message;
}

TEST(ScriptRunner, ExpectSoundSeesOnlyClipsStartedSinceThePreviousExpectSound) {
    FakeHost host;
    std::string error;
    const auto script = Script::Parse("expect-sound Click\nexpect-sound Click\n", error);
    ASSERT_TRUE(script) << error;
    // One runner for the whole test, with steps run singly so that sounds can be added between
    // them.
    ScriptRunner runner(host);
    host.sounds = {"Coin", "Click"};
    // This check takes the whole list, so Coin is used up along with Click and neither is there
    // for the next one.
    EXPECT_TRUE(runner.RunStep(script->Steps()[0]).ok);
    const auto second = runner.RunStep(script->Steps()[1]);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.message, "script line 2: expect-sound Click: sounds started: nothing");
    host.sounds = {"Coin"};
    // Running the same parsed step again is allowed and keeps its line number 2. The message lists
    // the sounds that did start, here Coin.
    EXPECT_EQ(runner.RunStep(script->Steps()[1]).message,
              "script line 2: expect-sound Click: sounds started: Coin");
}

}  // namespace
}  // namespace engine::headless
