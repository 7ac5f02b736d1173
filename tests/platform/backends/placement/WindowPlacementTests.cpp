/*
 * Checks that a window's position and size survive being written as text and as a file, and that
 * bad input is refused without harm. The text form is a JSON object with x, y, width and height,
 * and Parse explains a refusal through its error string. Load and Save work on a path instead:
 * they answer with an empty result or false and write the reason to the log. The file cases use a
 * temporary folder, and the log cases capture the output to inspect it.
 */
#include <gtest/gtest.h>

#include "platform/backends/WindowPlacement.h"
#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "tests/platform/io/TempFolder.h"

namespace engine {
namespace {

using io::testing::TempFolder;

// The samples include a negative x, for a display left of the first, and both the smallest and a
// very large size, 1 and 16384, which must still be accepted.
TEST(WindowPlacement, TextRoundTripsIncludingADisplayLeftOfTheFirst) {
    const WindowPlacement placements[] = {
        {-1200, 40, 540, 960}, {0, 0, 1, 1}, {3000, 2000, 16384, 16384}};
    for (const WindowPlacement& placement : placements) {
        std::string error;
        const auto back = WindowPlacement::Parse(placement.ToText(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, placement);
    }
}

TEST(WindowPlacement, TextThatIsNoPlacementIsRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // An empty reason means the wording is not compared, because it comes from the JSON parser.
    // Otherwise the message must match exactly and name the offending key. A quoted "300" and a
    // fractional 1.5 both count as not whole, while 0, 99999999999 and -70000 are whole but out of
    // range.
    const Case cases[] = {
        {"", ""},  // the parser's own message
        {"[1, 2, 3, 4]", "not an object"},
        {R"({"x": 1, "y": 2, "width": 300})", "\"height\" is missing or not a whole number"},
        {R"({"x": 1, "y": 2, "width": "300", "height": 400})",
         "\"width\" is missing or not a whole number"},
        {R"({"x": 1.5, "y": 2, "width": 300, "height": 400})",
         "\"x\" is missing or not a whole number"},
        {R"({"x": 1, "y": 2, "width": 0, "height": 400})", "\"width\" is out of range"},
        {R"({"x": 1, "y": 2, "width": 300, "height": 99999999999})", "\"height\" is out of range"},
        {R"({"x": -70000, "y": 2, "width": 300, "height": 400})", "\"x\" is out of range"},
        {R"({"x": 1, "y": 2, "width": 300, "height": 4)", ""},  // cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(WindowPlacement::Parse(c.text, error));
        // Checked for all rows, so a refusal whose wording is left open must still give some
        // reason.
        EXPECT_FALSE(error.empty());
        if (c.reason[0] != '\0') {
            EXPECT_EQ(error, c.reason);
        }
    }
}

TEST(WindowPlacement, SavedThenLoadedFromTheDataFolder) {
    TempFolder folder;
    // The root is shared by the whole process, so DefaultPath leads into the temporary folder
    // until the root is set again at the end of the test.
    io::Paths::SetRoot(folder.Path());
    const std::string path = WindowPlacement::DefaultPath();
    EXPECT_EQ(path, folder.Path() + "/data/window.json");
    EXPECT_FALSE(WindowPlacement::Load(path));  // the first run has none

    const WindowPlacement placement{120, 80, 405, 720};
    ASSERT_TRUE(placement.Save(path));
    EXPECT_EQ(WindowPlacement::Load(path), placement);
    // Saving again replaces the file whole.
    const WindowPlacement moved{10, 20, 300, 500};
    ASSERT_TRUE(moved.Save(path));
    EXPECT_EQ(WindowPlacement::Load(path), moved);
    // Lets go of the temporary folder, so that later tests in the same process do not build paths
    // inside it.
    io::Paths::SetRoot("");
}

TEST(WindowPlacement, ABrokenFileIsIgnoredWithOneLogLineAndLeftForTheNextSave) {
    core::Log::SetEcho(false);
    core::LogCapture log;
    TempFolder folder;
    // The text stops in the middle of the object, as a file cut off during writing would.
    const std::string path = folder.Write("window.json", "{\"x\": 12, \"y\"");
    EXPECT_FALSE(WindowPlacement::Load(path));
    // The count must be exactly one: a broken file is reported, but not once per missing field.
    EXPECT_EQ(log.Count("Window: ignored the saved place in " + path), 1u);
    // The next save replaces it.
    ASSERT_TRUE((WindowPlacement{1, 2, 3, 4}.Save(path)));
    EXPECT_EQ(WindowPlacement::Load(path), (WindowPlacement{1, 2, 3, 4}));
}

TEST(WindowPlacement, AFolderThatCannotBeWrittenIsLoggedNotFatal) {
    core::Log::SetEcho(false);
    core::LogCapture log;
    TempFolder folder;
    // The parent folder "missing" does not exist and Save does not create it, so the write fails.
    // The caller gets false and a log line, and the program goes on.
    EXPECT_FALSE((WindowPlacement{1, 2, 3, 4}.Save(folder / "missing/window.json")));
    EXPECT_TRUE(log.Contains("Window: cannot keep the window's place in"));
}

}  // namespace
}  // namespace engine
