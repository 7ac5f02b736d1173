/*
 * Feeds argument lists to ParseLaunchOptions and checks what comes back: filled options on
 * success, an empty result and an error text on failure. The plain tests cover the defaults, the
 * two display modes and a long command line that sets many options at once. The parameterised
 * suite runs one test body over a table of bad command lines and compares the whole message, so a
 * change of wording in the parser has to be made in the table too.
 */
#include <gtest/gtest.h>

#include "app_shell/LaunchOptions.h"

namespace colorwood {
namespace {

// Takes the list by value so that a test can pass a braced list of literals. The caller owns error
// and can print it when an assertion fails.
std::optional<LaunchOptions> Parse(std::vector<std::string> args, std::string& error) {
    return ParseLaunchOptions(args, error);
}

TEST(LaunchOptions, DefaultsArePortraitWindowedAndOpenEnded) {
    std::string error;
    const auto options = Parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->width, 1080);
    EXPECT_EQ(options->height, 1920);
    EXPECT_FALSE(options->safeArea);
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->fullscreen);
    EXPECT_FALSE(options->kiosk);
    EXPECT_FALSE(options->CoversTheDisplay());
    EXPECT_FALSE(options->RunsToAnEnd());
}

TEST(LaunchOptions, FullscreenAndKioskBothCoverTheDisplay) {
    struct Case {
        std::vector<std::string> args;
        bool fullscreen, kiosk;
    };
    // The last row covers the display by its flag even though it runs headless: --kiosk is
    // accepted next to --headless, while --fullscreen there is an error, as the table of bad
    // arguments shows.
    const Case cases[] = {{{"--fullscreen"}, true, false},
                          {{"--kiosk"}, false, true},
                          {{"--kiosk", "--fullscreen"}, true, true},
                          {{"--kiosk", "--headless", "--script", "gate.script"}, false, true}};
    for (const Case& c : cases) {
        std::string error;
        const auto options = Parse(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->fullscreen, c.fullscreen);
        EXPECT_EQ(options->kiosk, c.kiosk);
        EXPECT_TRUE(options->CoversTheDisplay());
    }
}

TEST(LaunchOptions, ReadsEveryOption) {
    std::string error;
    const auto options =
        Parse({"--headless", "--script", "tour.script", "--frames", "120", "--seconds", "2.5",
               "--screenshot", "out/last.png", "--data-dir", "/tmp/cw", "--size", "720x1280",
               "--safe-area", "0,40,720,1200", "--seed", "4294967295", "--scene", "Coloring"},
              error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scriptPath, "tour.script");
    EXPECT_EQ(options->frames, 120);
    EXPECT_DOUBLE_EQ(*options->seconds, 2.5);
    EXPECT_EQ(options->screenshotPath, "out/last.png");
    EXPECT_EQ(options->dataDir, "/tmp/cw");
    EXPECT_EQ(options->width, 720);
    EXPECT_EQ(options->height, 1280);
    // A fatal assertion, because the next lines reach through safeArea and must not run when no
    // area was read.
    ASSERT_TRUE(options->safeArea);
    EXPECT_EQ(options->safeArea->y, 40);
    EXPECT_EQ(options->safeArea->height, 1200);
    // 4294967295 is 2^32 - 1, the top of the accepted range; the error table tries the number one
    // above it.
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_EQ(options->scene, "Coloring");
    EXPECT_TRUE(options->RunsToAnEnd());
}

struct BadArgs {
    std::vector<std::string> args;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadArgs. A failure then shows the command line instead of the struct's raw bytes.
void PrintTo(const BadArgs& bad, std::ostream* os) {
    for (const auto& arg : bad.args) *os << arg << ' ';
}

class LaunchOptionErrors : public testing::TestWithParam<BadArgs> {};

TEST_P(LaunchOptionErrors, GiveOneLineNamingTheOption) {
    std::string error;
    EXPECT_FALSE(Parse(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// A number must use up its whole argument, so 10x and 100x100x3 fail, and the zero width in 0x100
// is refused like a malformed size. The area 0,0,101,100 is one unit wider than the 100x100 screen
// set before it.
INSTANTIATE_TEST_SUITE_P(
    Args, LaunchOptionErrors,
    testing::Values(
        BadArgs{{"--full-screen"}, "unknown option --full-screen (try --help)"},
        BadArgs{{"--headless", "--fullscreen"}, "--fullscreen: a headless run has no window"},
        BadArgs{{"colorwood.script"}, "unknown option colorwood.script (try --help)"},
        BadArgs{{"--script"}, "--script: expected a path, got nothing"},
        BadArgs{{"--scene", ""}, "--scene: expected a scene name, got nothing"},
        BadArgs{{"--frames", "-1"}, "--frames: expected a whole number of frames, got -1"},
        BadArgs{{"--frames", "10x"}, "--frames: expected a whole number of frames, got 10x"},
        BadArgs{{"--seconds", "inf"}, "--seconds: expected seconds, 0 or more, got inf"},
        BadArgs{{"--seconds", ""}, "--seconds: expected seconds, 0 or more, got nothing"},
        BadArgs{{"--size", "1080"}, "--size: expected WxH, got 1080"},
        BadArgs{{"--size", "0x100"}, "--size: expected WxH, got 0x100"},
        BadArgs{{"--size", "100x100x3"}, "--size: expected WxH, got 100x100x3"},
        BadArgs{{"--size", "99999x100"}, "--size: expected WxH, got 99999x100"},
        BadArgs{{"--safe-area", "1,2,3"}, "--safe-area: expected X,Y,W,H, got 1,2,3"},
        BadArgs{{"--size", "100x100", "--safe-area", "0,0,101,100"},
                "--safe-area: the area must lie inside the 100x100 screen"},
        BadArgs{{"--seed", "4294967296"},
                "--seed: expected a number from 0 to 4294967295, got 4294967296"},
        BadArgs{{"--seed", "+3"}, "--seed: expected a number from 0 to 4294967295, got +3"}));

}  // namespace
}  // namespace colorwood
