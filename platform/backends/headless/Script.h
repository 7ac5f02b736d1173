#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::headless {

// One step of a headless script: a verb and its arguments, with the line it came from.
// The verbs:
//   wait SECONDS | frames N | tap NAME-OR-PATH | tap-at X Y | key back | drag X1 Y1 X2 Y2 SECONDS
//   pinch X Y FROM TO SECONDS | touch-down ID X Y | touch-up ID | wheel NOTCHES
//   expect-pixel X Y RRGGBB
//   screenshot FILE | switch-scene NAME | expect-scene NAME | expect-active NAME
//   expect-inactive NAME | expect-pref KEY VALUE | expect-no-pref KEY | expect-log TEXT
//   expect-sound CLIP | close-window | expect-quit | expect-running
struct ScriptStep {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        TapAt,
        Key,
        Drag,
        Pinch,
        TouchDown,
        TouchUp,
        Wheel,
        Screenshot,
        SwitchScene,
        ExpectScene,
        ExpectActive,
        ExpectInactive,
        ExpectPref,
        ExpectNoPref,
        ExpectLog,
        ExpectSound,
        ExpectPixel,
        CloseWindow,
        ExpectQuit,
        ExpectRunning,
    };

    Kind kind = Kind::Wait;
    int line = 0;
    std::string text;            // the step as written, for messages
    std::string name;            // object, file, scene, key, clip or log text
    std::string value;           // expect-pref's value
    std::vector<double> numbers; // wait/frames/tap-at/drag/pinch/touch/wheel arguments
};

// A parsed script. A line is one step; '#' starts a comment; blank lines are skipped.
// Arguments are separated by spaces; the last argument of tap, screenshot, switch-scene,
// expect-scene, expect-active, expect-inactive, expect-log and expect-pref's value runs to the end
// of the line, so names and texts may contain spaces ("switch-scene Game 2").
class Script {
public:
    // Parses text. On a malformed line returns nullopt and sets error to
    // "line N: <what is wrong>: <the line>".
    static std::optional<Script> Parse(std::string_view text, std::string& error);
    // Reads and parses a file; error says so when the file cannot be read.
    static std::optional<Script> Load(const std::string& path, std::string& error);

    const std::vector<ScriptStep>& Steps() const { return m_steps; }

private:
    std::vector<ScriptStep> m_steps;
};

}  // namespace engine::headless
