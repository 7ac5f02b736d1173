/*
 * Checks how script text becomes a list of steps, and how text that is no script is refused. Steps
 * carry a kind, a source line, the original text and their arguments, split between numbers, a
 * name and a value. The good scripts are read back field by field, while the bad ones go through a
 * parameterized table that compares whole error messages. A last case covers reading from disk.
 * Script::Parse and Script::Load both hand back something that tests false on failure and put the
 * reason in the error string passed in.
 */
#include "platform/backends/headless/Script.h"

#include <gtest/gtest.h>

namespace engine::headless {
namespace {

using Kind = ScriptStep::Kind;

// The input has 19 lines. The opening comment and the empty last line give no step, which leaves
// the 17 expected below, so the step at index i comes from line i + 2.
TEST(ScriptParse, ReadsEveryVerbWithItsArguments) {
    std::string error;
    const auto script = Script::Parse(
        "# a tour\n"
        "wait 0.5\n"
        "frames 3\n"
        "tap Canvas/Play Button   # the big one\n"
        "tap-at 10 20.5\n"
        "drag 1 2 3 4 0.25\n"
        "screenshot out/home screen.png\n"
        "switch-scene Game 2\n"
        "expect-scene Game\n"
        "expect-active SettingButton\n"
        "expect-inactive Loading\n"
        "expect-pref Name L01_bytes\n"
        "expect-no-pref Coins\n"
        "expect-log Error Loading : Animals/L01\n"
        "expect-sound Click\n"
        "close-window\n"
        "expect-running\n"
        "expect-quit\n"
        "\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& steps = script->Steps();
    // An assert and not an expect, because the checks below index up to steps[16] and would read
    // past the end of a shorter list.
    ASSERT_EQ(steps.size(), 17u);

    EXPECT_EQ(steps[0].kind, Kind::Wait);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_DOUBLE_EQ(steps[0].numbers[0], 0.5);
    EXPECT_EQ(steps[2].kind, Kind::Tap);
    // The space inside the name stays, while the spaces before the # and the comment after it are
    // dropped.
    EXPECT_EQ(steps[2].name, "Canvas/Play Button");
    EXPECT_EQ(steps[3].numbers, (std::vector<double>{10, 20.5}));
    EXPECT_EQ(steps[4].numbers, (std::vector<double>{1, 2, 3, 4, 0.25}));
    EXPECT_EQ(steps[5].name, "out/home screen.png");
    EXPECT_EQ(steps[6].name, "Game 2");
    EXPECT_EQ(steps[10].kind, Kind::ExpectPref);
    // expect-pref splits its arguments: the first word is the name and what follows is the value.
    // Verbs such as switch-scene keep the words together, so "Game 2" is one name.
    EXPECT_EQ(steps[10].name, "Name");
    EXPECT_EQ(steps[10].value, "L01_bytes");
    // The rest of the line is the name here, so spaces, the colon and the slash all belong to the
    // expected log text.
    EXPECT_EQ(steps[12].name, "Error Loading : Animals/L01");
    EXPECT_EQ(steps[13].kind, Kind::ExpectSound);
    // The text field keeps the whole step with its verb, as the error messages do when they quote
    // the offending line.
    EXPECT_EQ(steps[13].text, "expect-sound Click");
    EXPECT_EQ(steps[14].kind, Kind::CloseWindow);
    EXPECT_EQ(steps[15].kind, Kind::ExpectRunning);
    EXPECT_EQ(steps[16].kind, Kind::ExpectQuit);
}

// Parsing succeeds with an empty list here. A caller must tell a script without steps from a
// failed parse by the returned object, not by the number of steps.
TEST(ScriptParse, AnEmptyOrCommentOnlyScriptHasNoSteps) {
    std::string error;
    const auto script = Script::Parse("\n# nothing\n   \n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->Steps().empty());
}

// One row of the error table: a single script line and the complete message it must produce.
struct BadLine {
    const char* text;
    const char* error;
};

// GoogleTest finds this overload through the namespace of BadLine and uses it to print the
// parameter. Without it a failing case would be shown as the raw bytes of two pointers.
void PrintTo(const BadLine& line, std::ostream* os) { *os << line.text; }

class ScriptParseErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrors, NameTheLineAndTheProblem) {
    std::string error;
    const auto script = Script::Parse(std::string("frames 1\n") + GetParam().text + "\n", error);
    EXPECT_FALSE(script);
    EXPECT_EQ(error, GetParam().error);
}

// The rows pair a broken rule with its wording, and the wording is compared exactly. Some limits
// sit just past what is accepted: finger ids 0 and 10 fall either side of 1 to 9, and 1.5 is
// refused as not whole. "wait nan" counts as no number at all, and "pinch 1 2 3 4" fails because
// the fifth number, the seconds, is absent.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseErrors,
    testing::Values(BadLine{"jump 3", "line 2: unknown step: jump 3"},
                    BadLine{"wait", "line 2: expected a number: wait"},
                    BadLine{"wait soon", "line 2: expected a number: wait soon"},
                    BadLine{"wait -1", "line 2: seconds must not be negative: wait -1"},
                    BadLine{"wait nan", "line 2: expected a number: wait nan"},
                    BadLine{"frames 1.5", "line 2: frames must be a whole number: frames 1.5"},
                    BadLine{"tap-at 3", "line 2: expected a number: tap-at 3"},
                    BadLine{"tap-at 3 4 5", "line 2: too many arguments: tap-at 3 4 5"},
                    BadLine{"tap", "line 2: missing argument: tap"},
                    BadLine{"expect-pref Coins", "line 2: missing value: expect-pref Coins"},
                    BadLine{"expect-no-pref Coins Score", "line 2: too many arguments: expect-no-pref Coins Score"},
                    BadLine{"expect-sound Click Close", "line 2: too many arguments: expect-sound Click Close"},
                    BadLine{"close-window now", "line 2: too many arguments: close-window now"},
                    BadLine{"expect-quit 0", "line 2: too many arguments: expect-quit 0"},
                    BadLine{"drag 0 0 1 1 -2", "line 2: seconds must not be negative: drag 0 0 1 1 -2"},
                    BadLine{"pinch 1 2 3 4", "line 2: expected a number: pinch 1 2 3 4"},
                    BadLine{"pinch 1 2 -3 4 1", "line 2: finger distances must not be negative: pinch 1 2 -3 4 1"},
                    BadLine{"pinch 1 2 3 4 -1", "line 2: seconds must not be negative: pinch 1 2 3 4 -1"},
                    BadLine{"touch-down 0 5 5", "line 2: a finger id is a whole number from 1 to 9: touch-down 0 5 5"},
                    BadLine{"touch-down 1.5 5 5", "line 2: a finger id is a whole number from 1 to 9: touch-down 1.5 5 5"},
                    BadLine{"touch-up 10", "line 2: a finger id is a whole number from 1 to 9: touch-up 10"},
                    BadLine{"touch-up 1 2", "line 2: too many arguments: touch-up 1 2"},
                    BadLine{"wheel", "line 2: expected a number: wheel"},
                    BadLine{"expect-pixel 1 2 red", "line 2: a color is six hexadecimal digits, RRGGBB: expect-pixel 1 2 red"},
                    BadLine{"expect-pixel 1 2 FFFFFF 3", "line 2: too many arguments: expect-pixel 1 2 FFFFFF 3"}));

// These verbs mix whole ids, coordinates and signed amounts, yet all land in the same numbers list
// in the order written. For "touch-down 2 10 20" the finger id comes first, then the position.
TEST(ScriptParse, ReadsTheTouchVerbs) {
    std::string error;
    const auto script =
        Script::Parse("pinch 270 480 100 300 0.5\ntouch-down 2 10 20\ntouch-up 2\nwheel -1.5\nexpect-pixel 4 5 e53935\n", error);
    ASSERT_TRUE(script) << error;
    const auto& steps = script->Steps();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[4].kind, Kind::ExpectPixel);
    EXPECT_EQ(steps[4].numbers, (std::vector<double>{4, 5}));
    // The color is kept as a name, in the lower case it was typed in, and the numbers hold just
    // the two coordinates.
    EXPECT_EQ(steps[4].name, "e53935");
    EXPECT_EQ(steps[0].kind, Kind::Pinch);
    EXPECT_EQ(steps[0].numbers, (std::vector<double>{270, 480, 100, 300, 0.5}));
    EXPECT_EQ(steps[1].kind, Kind::TouchDown);
    EXPECT_EQ(steps[1].numbers, (std::vector<double>{2, 10, 20}));
    EXPECT_EQ(steps[2].kind, Kind::TouchUp);
    EXPECT_EQ(steps[2].numbers, (std::vector<double>{2}));
    EXPECT_EQ(steps[3].kind, Kind::Wheel);
    // A wheel amount may be negative, unlike the seconds of wait, drag and pinch.
    EXPECT_EQ(steps[3].numbers, (std::vector<double>{-1.5}));
}

TEST(ScriptLoad, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/tour.script", error));
    // The failure happens before any line is read, so the message names the path and has no line
    // number.
    EXPECT_EQ(error, "cannot read script /nonexistent/tour.script");
}

}  // namespace
}  // namespace engine::headless
