/*
 * Turns the text of a headless script into a list of steps, or into one error message that names
 * the line at fault. Load reads a whole file and hands it to Parse, which cuts it into lines,
 * looks up the first word of each in kVerbs and lets that entry decide how many numbers and what
 * trailing text follow. Number counts and ranges are settled here, so the runner can index a
 * step's numbers without checking them again. The first malformed line ends the parse, and no
 * partial script is returned.
 */
#include "platform/backends/headless/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine::headless {
namespace {

using Kind = ScriptStep::Kind;

// One row of the grammar: the numbers come first, then the name if takesName is set. CheckNumbers
// and ScriptRunner index a step's numbers by position, so a changed count must be matched in both.
struct Verb {
    std::string_view word;
    Kind kind;
    int numbers;        // how many numeric arguments
    bool takesName;     // a trailing name or text argument
};

constexpr Verb kVerbs[] = {
    {"wait", Kind::Wait, 1, false},
    {"frames", Kind::Frames, 1, false},
    {"tap", Kind::Tap, 0, true},
    {"tap-at", Kind::TapAt, 2, false},
    {"key", Kind::Key, 0, true},
    {"drag", Kind::Drag, 5, false},
    {"pinch", Kind::Pinch, 5, false},
    {"touch-down", Kind::TouchDown, 3, false},
    {"touch-up", Kind::TouchUp, 1, false},
    {"wheel", Kind::Wheel, 1, false},
    {"screenshot", Kind::Screenshot, 0, true},
    {"switch-scene", Kind::SwitchScene, 0, true},
    {"expect-scene", Kind::ExpectScene, 0, true},
    {"expect-active", Kind::ExpectActive, 0, true},
    {"expect-inactive", Kind::ExpectInactive, 0, true},
    {"expect-pref", Kind::ExpectPref, 0, true},
    {"expect-no-pref", Kind::ExpectNoPref, 0, true},
    {"expect-log", Kind::ExpectLog, 0, true},
    {"expect-sound", Kind::ExpectSound, 0, true},
    {"expect-pixel", Kind::ExpectPixel, 2, true},
    {"close-window", Kind::CloseWindow, 0, false},
    {"expect-quit", Kind::ExpectQuit, 0, false},
    {"expect-running", Kind::ExpectRunning, 0, false},
};

// Strips '\r' as well as blanks, because lines are cut at '\n' only and a CRLF script would
// otherwise keep it. For "  tap A \r" first is 2 and last is 6, which gives the five characters
// "tap A".
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits off the first space-separated word of s.
std::string_view NextWord(std::string_view& s) {
    // Both the word and the remainder come back trimmed, so callers can test rest.empty() for "no
    // more arguments". With nothing left the word is empty, which ParseNumber refuses.
    s = Trim(s);
    const auto end = s.find_first_of(" \t");
    const std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
    return word;
}

bool ParseNumber(std::string_view word, double& out) {
    // On an empty string strtod stops where it started, which is also the end, so the test below
    // would accept it as 0.
    if (word.empty()) return false;
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The whole word must be consumed, so "5s" fails. errno, cleared above because strtod sets it
    // only on error, catches "1e999", and isfinite refuses "inf" and "nan", which strtod reads
    // happily.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// Checks the ranges that make sense for each verb's numbers.
const char* CheckNumbers(Kind kind, const std::vector<double>& n) {
    // Returns a string literal or nullptr, so there is nothing to free. The indexes rely on the
    // counts in kVerbs, so call it only once all the verb's numbers are parsed.
    switch (kind) {
        case Kind::Wait:
            return n[0] < 0 ? "seconds must not be negative" : nullptr;
        case Kind::Frames:
            return (n[0] < 0 || n[0] != std::floor(n[0])) ? "frames must be a whole number"
                                                           : nullptr;
        case Kind::Drag:
            return n[4] < 0 ? "seconds must not be negative" : nullptr;
        case Kind::Pinch:
            if (n[2] < 0 || n[3] < 0) return "finger distances must not be negative";
            return n[4] < 0 ? "seconds must not be negative" : nullptr;
        case Kind::TouchDown:
        case Kind::TouchUp:
            // Finger 0 is the pointer that tap and drag use; these verbs add the others.
            return (n[0] < 1 || n[0] > 9 || n[0] != std::floor(n[0])) ? "a finger id is a whole number from 1 to 9"
                                                                    : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
    Script script;
    int lineNumber = 0;
    std::size_t pos = 0;
    // pos may equal the size, so empty text and text ending in '\n' give one last empty line,
    // which is skipped; size + 1 marks the end. Empty text is therefore a valid script with no
    // steps.
    while (pos <= text.size()) {
        const auto end = text.find('\n', pos);
        std::string_view raw = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;

        // The cut happens before any argument is read, so a name cannot contain '#': "tap A#1"
        // becomes "tap A".
        std::string_view line = raw.substr(0, raw.find('#'));
        line = Trim(line);
        if (line.empty()) continue;

        auto fail = [&](std::string_view what) {
            error = "line " + std::to_string(lineNumber) + ": " + std::string(what) + ": " +
                    std::string(line);
            return std::nullopt;
        };

        std::string_view rest = line;
        const std::string_view word = NextWord(rest);
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs) {
            if (v.word == word) verb = &v;
        }
        if (verb == nullptr) return fail("unknown step");

        ScriptStep step;
        step.kind = verb->kind;
        step.line = lineNumber;
        step.text = std::string(line);
        for (int i = 0; i < verb->numbers; ++i) {
            double number = 0;
            if (!ParseNumber(NextWord(rest), number)) return fail("expected a number");
            step.numbers.push_back(number);
        }
        if (verb->numbers > 0) {
            if (const char* problem = CheckNumbers(verb->kind, step.numbers)) return fail(problem);
        }
        if (verb->takesName) {
            if (rest.empty()) return fail("missing argument");
            // Only the value may hold spaces: "expect-pref best 10 points" gives the key "best"
            // and the value "10 points".
            if (verb->kind == Kind::ExpectPref) {
                step.name = std::string(NextWord(rest));
                if (rest.empty()) return fail("missing value");
                step.value = std::string(rest);
            } else if (verb->kind == Kind::ExpectPixel) {
                step.name = std::string(NextWord(rest));
                if (!rest.empty()) return fail("too many arguments");
                // ScriptRunner passes this text straight to std::stoul, which throws on text that
                // is not a number.
                if (step.name.size() != 6 || step.name.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    return fail("a color is six hexadecimal digits, RRGGBB");
            } else if (verb->kind == Kind::ExpectNoPref || verb->kind == Kind::ExpectSound) {
                step.name = std::string(NextWord(rest));
                if (!rest.empty()) return fail("too many arguments");
            } else {
                step.name = std::string(rest);
            }
        } else if (!rest.empty()) {
            return fail("too many arguments");
        }
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    // The steps hold their own strings, so this buffer need not outlive the call to Parse.
    text << in.rdbuf();
    return Parse(text.str(), error);
}

}  // namespace engine::headless
