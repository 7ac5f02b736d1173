/*
 * Plays a parsed script against a ScriptHost and reports the first step that does not hold. Run
 * hands each step to RunStep, which turns it into host calls: input steps send an event and then
 * run frames so that the app can react, while expect steps only query the host and compare. Time
 * moves only through RunFrames, so a script's timing depends on the host's fixed step and not on
 * the real clock. Two things outlive a single step: the fingers left down by touch-down and the
 * list behind expect-sound.
 */
#include "platform/backends/headless/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/io/Resources.h"

namespace engine::headless {
namespace {

using Kind = ScriptStep::Kind;

// Steps that need the app to run more frames; once it has quit they cannot hold.
bool RunsFrames(Kind kind) {
    switch (kind) {
        case Kind::Wait:
        case Kind::Frames:
        case Kind::Tap:
        case Kind::TapAt:
        case Kind::Drag:
        case Kind::Pinch:
        case Kind::TouchDown:
        case Kind::TouchUp:
        case Kind::Wheel:
        case Kind::SwitchScene:
        case Kind::CloseWindow:
            return true;
        default:
            return false;
    }
}

// An empty list reads "nothing", so that the message built from it still makes sense: "sounds
// started: nothing".
std::string Joined(const std::vector<std::string>& items) {
    if (items.empty()) return "nothing";
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += item;
    }
    return out;
}

}  // namespace

ScriptRunner::Result ScriptRunner::Run(const Script& script) {
    // Failures recorded before the run are taken and dropped, so that they are not blamed on the
    // first step.
    io::Resources::TakeFailures();
    for (const ScriptStep& step : script.Steps()) {
        Result result = RunStep(step);
        // A step's own failure wins over a missing resource, which is looked for only after a step
        // that held.
        if (!result.ok) return result;
        // A resource the app asked for and the build does not have fails the run at the step
        // that showed it.
        const std::vector<std::string> failed = io::Resources::TakeFailures();
        if (!failed.empty()) return Fail(step, "missing resource " + failed.front());
    }
    // A default Result has ok set, so a script with no steps succeeds.
    return {};
}

ScriptRunner::Result ScriptRunner::Fail(const ScriptStep& step, const std::string& found) const {
    return {false, "script line " + std::to_string(step.line) + ": " + step.text + ": " + found};
}

void ScriptRunner::RunSeconds(double seconds) {
    // Whole frames of the fixed step; a wait shorter than one step still runs one frame, so
    // "wait 0.01" always lets time move.
    const double frames = seconds / m_host.FrameStep();
    // Rounds up to whole frames. The small subtraction absorbs floating-point noise, so a quotient
    // a hair above 30 stays 30 and does not become 31. At a step of 1/60, "wait 0.02" is 1.2 steps
    // and runs 2 frames, and "wait 0" runs none.
    int n = static_cast<int>(std::ceil(frames - 1e-9));
    if (seconds > 0 && n < 1) n = 1;
    m_host.RunFrames(n);
}

// Press and release each get a frame of their own, so the app sees them one after the other and
// not both within the same frame.
ScriptRunner::Result ScriptRunner::Tap(const ScriptStep&, core::Vector2 at) {
    m_host.PointerDown(at);
    m_host.RunFrames(1);
    m_host.PointerUp(at);
    m_host.RunFrames(1);
    return {};
}

// Both fingers go down, move in step and lift within this one call, with a frame after each stage.
// For "pinch 400 300 100 300 0.06" at a step of 1/60, 3.6 rounds up to 4 moves: the distance goes
// 150, 200, 250, 300, and the fingers start at x 350 and 450 and end at 250 and 550. With the
// frames for down and up that makes 6.
ScriptRunner::Result ScriptRunner::Pinch(const ScriptStep& step) {
    const auto& n = step.numbers;
    const core::Vector2 centre{static_cast<float>(n[0]), static_cast<float>(n[1])};
    // Fingers 0 and 1 on a horizontal line through the centre, half the distance either side.
    auto fingers = [&](double distance, core::Vector2& left, core::Vector2& right) {
        const float half = static_cast<float>(distance * 0.5);
        left = {centre.x - half, centre.y};
        right = {centre.x + half, centre.y};
    };
    // Finger 1 may still be resting from an earlier touch-down, and pressing it again would mix
    // two gestures under one id. Parse accepts only ids 1 to 9 for touch-down, so finger 0 needs
    // no such test.
    if (m_restingFingers.count(1) != 0) return Fail(step, "finger 1 is already down");
    // At least one move, so a pinch of 0 seconds still reaches its end distance and nothing is
    // divided by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(n[4] / m_host.FrameStep())));
    core::Vector2 left, right;
    fingers(n[2], left, right);
    m_host.TouchDown(0, left);
    m_host.TouchDown(1, right);
    m_host.RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
        fingers(n[2] + (n[3] - n[2]) * static_cast<double>(i) / steps, left, right);
        m_host.TouchMove(0, left);
        m_host.TouchMove(1, right);
        m_host.RunFrames(1);
    }
    // left and right still hold the positions of the last move, so the fingers lift exactly where
    // they ended.
    m_host.TouchUp(0, left);
    m_host.TouchUp(1, right);
    m_host.RunFrames(1);
    return {};
}

// Expects a step as Parse builds it: the numbers are indexed and the color converted without
// further checks, so a step made by hand must follow the same rules.
ScriptRunner::Result ScriptRunner::RunStep(const ScriptStep& step) {
    const auto& n = step.numbers;
    // What the app left behind can still be checked after it quit; it cannot be driven.
    if (RunsFrames(step.kind) && m_host.HasQuit()) return Fail(step, "the app has quit");
    switch (step.kind) {
        case Kind::Wait:
            RunSeconds(n[0]);
            return {};
        case Kind::Frames:
            m_host.RunFrames(static_cast<int>(n[0]));
            return {};
        case Kind::Tap: {
            // The position is looked up when the step runs, so a tap finds the object where it is
            // now, after all the steps before it.
            const auto centre = m_host.ScreenCentreOf(step.name);
            if (!centre) return Fail(step, "no active object named " + step.name);
            return Tap(step, *centre);
        }
        case Kind::Key:
            if (step.name != "back")
                return Fail(step, "no key named " + step.name + " (only back)");
            m_host.BackKey();
            m_host.RunFrames(2);
            return {};
        case Kind::TapAt:
            return Tap(step, {static_cast<float>(n[0]), static_cast<float>(n[1])});
        case Kind::Drag: {
            const core::Vector2 from{static_cast<float>(n[0]), static_cast<float>(n[1])};
            const core::Vector2 to{static_cast<float>(n[2]), static_cast<float>(n[3])};
            // One move per frame, and at least one, so a drag of 0 seconds jumps to its end in a
            // single move. The last move has a fraction of exactly 1, so the pointer is already at
            // its target before it is released.
            const int steps = std::max(1, static_cast<int>(std::ceil(n[4] / m_host.FrameStep())));
            m_host.PointerDown(from);
            m_host.RunFrames(1);
            for (int i = 1; i <= steps; ++i) {
                m_host.PointerMove(core::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
                m_host.RunFrames(1);
            }
            m_host.PointerUp(to);
            m_host.RunFrames(1);
            return {};
        }
        case Kind::Pinch:
            return Pinch(step);
        case Kind::TouchDown: {
            const int id = static_cast<int>(n[0]);
            if (m_restingFingers.count(id) != 0) return Fail(step, "finger " + std::to_string(id) + " is already down");
            const core::Vector2 at{static_cast<float>(n[1]), static_cast<float>(n[2])};
            // Remembered until touch-up, which takes no position of its own and lifts the finger
            // at this point.
            m_restingFingers[id] = at;
            m_host.TouchDown(id, at);
            m_host.RunFrames(1);
            return {};
        }
        case Kind::TouchUp: {
            const int id = static_cast<int>(n[0]);
            const auto finger = m_restingFingers.find(id);
            if (finger == m_restingFingers.end()) return Fail(step, "finger " + std::to_string(id) + " is not down");
            // The position is read from the map entry, so the entry may be erased only after this
            // call.
            m_host.TouchUp(id, finger->second);
            m_restingFingers.erase(finger);
            m_host.RunFrames(1);
            return {};
        }
        case Kind::Wheel:
            m_host.Wheel(static_cast<float>(n[0]));
            m_host.RunFrames(1);
            return {};
        case Kind::Screenshot: {
            std::string error;
            if (!m_host.SaveScreenshot(step.name, error)) return Fail(step, error);
            return {};
        }
        case Kind::SwitchScene: {
            std::string error;
            // The host only starts the switch and no frame is run here, so the script needs a wait
            // or frames step to give it time before expect-scene.
            if (!m_host.SwitchScene(step.name, error)) return Fail(step, error);
            return {};
        }
        case Kind::ExpectScene: {
            const std::string scene = m_host.ActiveSceneName();
            if (scene != step.name) return Fail(step, "the active scene is " + scene);
            return {};
        }
        case Kind::ExpectActive:
        case Kind::ExpectInactive: {
            const auto active = m_host.IsActiveInHierarchy(step.name);
            // An object that does not exist fails both verbs, so a misspelt name cannot pass as
            // inactive.
            if (!active) return Fail(step, "no object named " + step.name);
            const bool wanted = step.kind == Kind::ExpectActive;
            if (*active != wanted) return Fail(step, wanted ? "it is inactive" : "it is active");
            return {};
        }
        case Kind::ExpectPref: {
            const auto value = m_host.PrefText(step.name);
            if (!value) return Fail(step, "no such key");
            // Compared as text, not as numbers: with floats in shortest form, a stored 0.5 does
            // not match "0.50".
            if (*value != step.value) return Fail(step, "the value is " + *value);
            return {};
        }
        case Kind::ExpectNoPref: {
            const auto value = m_host.PrefText(step.name);
            if (value) return Fail(step, "the key holds " + *value);
            return {};
        }
        case Kind::ExpectLog: {
            // Searches the whole log for a substring, so a line written long before this step also
            // satisfies it.
            for (const auto& line : m_host.LogLines()) {
                if (line.find(step.name) != std::string::npos) return {};
            }
            return Fail(step, "no log line contains it");
        }
        case Kind::ExpectSound: {
            // The host hands over each started clip once. The list is emptied below whether or not
            // the clip was found, so a second expect-sound sees only clips started after the first
            // one.
            for (auto& clip : m_host.TakeStartedSounds()) m_soundsSinceExpect.push_back(clip);
            const bool played = std::find(m_soundsSinceExpect.begin(), m_soundsSinceExpect.end(),
                                          step.name) != m_soundsSinceExpect.end();
            // Built before the list is cleared, because the failure message needs it.
            const std::string heard = Joined(m_soundsSinceExpect);
            m_soundsSinceExpect.clear();
            if (!played) return Fail(step, "sounds started: " + heard);
            return {};
        }
        case Kind::ExpectPixel: {
            const auto pixel = m_host.FramePixel(static_cast<int>(n[0]), static_cast<int>(n[1]));
            if (!pixel) return Fail(step, "the point is outside the frame");
            // Parse has made sure of six hexadecimal digits, so this neither throws nor overflows.
            // Against a wanted FF8000, a pixel F88208 passes with differences of 7, 2 and 8, while
            // F88209 fails on blue.
            const unsigned wanted = static_cast<unsigned>(std::stoul(step.name, nullptr, 16));
            // Within 8 of each channel: the colour as painted, not one rounding of a blend.
            bool close = true;
            for (int shift : {16, 8, 0}) {
                const int a = static_cast<int>((*pixel >> shift) & 0xffu);
                const int b = static_cast<int>((wanted >> shift) & 0xffu);
                close = close && std::abs(a - b) <= 8;
            }
            if (!close) {
                // Room for six digits and the terminating zero.
                char found[8];
                std::snprintf(found, sizeof found, "%06X", *pixel);
                return Fail(step, std::string("the pixel is ") + found);
            }
            return {};
        }
        case Kind::CloseWindow:
            m_host.RequestWindowClose();
            // The app sees the request in the next frame, so one is run here and a following
            // expect-quit or expect-running can already judge the answer.
            m_host.RunFrames(1);
            return {};
        case Kind::ExpectQuit:
            if (!m_host.HasQuit()) return Fail(step, "the app is still running");
            return {};
        case Kind::ExpectRunning:
            if (m_host.HasQuit()) return Fail(step, "the app has quit");
            return {};
    }
    // Reached only by a kind that is not one of the enumerators, since each case above returns.
    return Fail(step, "unknown step");
}

}  // namespace engine::headless
