/*
 * Runs the levels command line in-process and checks its exit status, its printed text and the
 * files it leaves. Levels for the info tests are built in memory, serialised by LevelWriter and
 * written to a temporary folder; the build tests paint small PNG files first. Failures are held to
 * a common form: a status that tells bad options from failed work, and exactly one line on the
 * error stream.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "color_by_number/LevelWriter.h"
#include "tests/tools/CommandOutcome.h"
#include "tests/tools/levels/LevelTestSupport.h"
#include "tools/levels/LevelsCommand.h"
#include "tools/levels/PngFile.h"

namespace tools::levels {
namespace {

using colorwood::bynumber::LevelWriter;
using colorwood::bynumber::Shape;
using colorwood::bynumber::ShapesData;
using test::TempFolder;

using Outcome = CommandOutcome;
// A pointer to the template instance, so the tests call the command like a plain function.
const auto RunTool = RunCommand<LevelsCommand>;

// Counts newline characters, so a last line without one is not counted; a count of 1 also shows
// that the message was ended.
std::size_t LineCount(const std::string& text) {
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

// Bounds are inclusive pixel positions while vertices are corners: columns 10 to 19 are ten
// pixels, so the square's corners run from 0 to 10. The totals, 4 + 3 vertices and 2 + 1
// triangles, are what the info test expects, so a change here must be carried over there and to
// the cut offset in the broken file test.
ShapesData TwoShapeLevel() {
    ShapesData data;
    data.imageWidth = 640;
    data.imageHeight = 480;
    data.colors = {{1, 0, 0, 1}, {0, 0.5f, 1, 1}};
    Shape square;
    square.id = 0;
    square.colorIndex = 0;
    square.bounds = Shape::ShapeBounds(10, 20, 19, 29);
    square.vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    square.triangles = {0, 1, 2, 0, 2, 3};
    Shape triangle;
    triangle.id = 1;
    triangle.colorIndex = 1;
    triangle.bounds = Shape::ShapeBounds(100, 100, 104, 104);
    triangle.vertices = {{0, 0}, {5, 0}, {0, 5}};
    triangle.triangles = {0, 1, 2};
    data.shapes = {square, triangle};
    return data;
}

TEST(LevelsInfo, PrintsOneLineOfCounts) {
    TempFolder folder;
    const std::string path = folder.File("L1_bytes.bytes");
    test::WriteBytes(path, LevelWriter::Write(TwoShapeLevel()));
    const Outcome outcome = RunTool({"info", path});
    EXPECT_EQ(outcome.status, LevelsCommand::kOk) << outcome.err;
    EXPECT_EQ(outcome.out, "width=640 height=480 colors=2 shapes=2 vertices=7 triangles=3\n");
    EXPECT_EQ(outcome.err, "");
}

// A level without colors or shapes is valid: info must report zeros with status kOk rather than
// treat it as broken.
TEST(LevelsInfo, CountsAnEmptyLevel) {
    TempFolder folder;
    const std::string path = folder.File("empty_level.bytes");
    ShapesData data;
    data.imageWidth = 7;
    data.imageHeight = 9;
    test::WriteBytes(path, LevelWriter::Write(data));
    const Outcome outcome = RunTool({"info", path});
    EXPECT_EQ(outcome.status, LevelsCommand::kOk) << outcome.err;
    EXPECT_EQ(outcome.out, "width=7 height=9 colors=0 shapes=0 vertices=0 triangles=0\n");
}

TEST(LevelsInfo, BrokenFilesFailWithTheLoadersMessage) {
    const std::vector<std::uint8_t> good = LevelWriter::Write(TwoShapeLevel());
    // Cut inside the second shape's vertex list: the header, two colors and the shape
    // count (10 values), the whole square (24 values), the triangle's eight fields and its
    // vertex count (9 values), then one and a half vertices.
    const std::size_t cut = 4 * (10 + 24 + 9) + 12;
    // The cut falls at 4 * 43 + 12 = 184 bytes. Were the file shorter than that, the iterator
    // range below would run past its end.
    ASSERT_LT(cut, good.size());
    // Keeps the width and height, then puts the count in little-endian order where the palette
    // count belongs. The file ends there at 12 bytes, so the loader has to refuse the count
    // instead of reading on.
    std::vector<std::uint8_t> hugeCount(good.begin(), good.begin() + 8);
    for (std::uint8_t b : {0xff, 0xff, 0xff, 0x7f}) hugeCount.push_back(b);  // 2^31-1 colors
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'l', 'e', 'v', 'e', 'l', '!', '?'}},
        {"cut in a vertex list", std::vector<std::uint8_t>(good.begin(), good.begin() + cut)},
        {"a palette count far past the end", hugeCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no case can read the bytes of the one before.
        TempFolder folder;
        const std::string path = folder.File("broken.bytes");
        test::WriteBytes(path, c.bytes);
        const Outcome outcome = RunTool({"info", path});
        EXPECT_EQ(outcome.status, LevelsCommand::kFailed);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find("Error message: "), std::string::npos) << outcome.err;
    }
}

// Here the message is about opening the file, unlike the loader's message for a file that opens
// but holds bad data.
TEST(LevelsInfo, MissingFileFails) {
    TempFolder folder;
    const Outcome outcome = RunTool({"info", folder.File("nothing_here.bytes")});
    EXPECT_EQ(outcome.status, LevelsCommand::kFailed);
    EXPECT_EQ(LineCount(outcome.err), 1u);
    EXPECT_NE(outcome.err.find("cannot open"), std::string::npos) << outcome.err;
}

// The test creates none of the files named here. The status must therefore come from reading the
// arguments; a command that went on to open the files would end with kFailed instead.
TEST(LevelsCommandOptions, BadOptionsExitWithStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"info"},
        {"info", "a.bytes", "b.bytes"},
        {"info", "--verbose", "a.bytes"},
        {"build"},
        {"build", "cat.svg"},
        {"build", "cat.svg", "out", "extra"},
        {"build", "cat.svg", "out", "--size"},
        {"build", "cat.svg", "out", "--size", "512"},
        {"build", "cat.svg", "out", "--size", "0x512"},
        {"build", "cat.svg", "out", "--size", "512x-4"},
        {"build", "cat.svg", "out", "--size", "99999x10"},
        {"build", "cat.svg", "out", "--size", "axb"},
        {"build", "cat.svg", "out", "--size", "12x12x"},
        {"build", "cat.svg", "out", "--name"},
        {"build", "cat.svg", "out", "--name", ""},
        {"build", "cat.svg", "out", "--colour", "red"},
        {"preview", "a.bytes"},
    };
    for (const auto& args : cases) {
        std::string joined;
        // Brackets keep an empty argument visible: the empty name case reads
        // [build][cat.svg][out][--name][].
        for (const auto& a : args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const Outcome outcome = RunTool(args);
        EXPECT_EQ(outcome.status, LevelsCommand::kBadOptions);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(outcome.err.rfind("colorwood-levels: ", 0), 0u) << outcome.err;
    }
}

TEST(LevelsBuild, FailuresExitWithStatusOne) {
    TempFolder folder;
    std::string error;
    const std::string png = folder.File("dots.png");
    // This picture has two paintable colors, so in the last case only the name can be at fault.
    ASSERT_TRUE(PngFile::Write(
        png, test::PaintPicture({"AA#", "A#B"}, {{'A', 9, 200, 9}, {'B', 200, 9, 9}}), error));
    const std::string black = folder.File("black.png");
    ASSERT_TRUE(PngFile::Write(black, test::PaintPicture({"##", "##"}, {}), error));
    const std::string notPng = folder.File("fake.png");
    test::WriteBytes(notPng, {'h', 'e', 'l', 'l', 'o'});
    const std::string brokenSvg = folder.File("broken.svg");
    test::WriteBytes(brokenSvg, {'<', 's', 'v', 'g', ' ', 'x'});
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // Each case breaks one thing, and the expected text shows which step refused it. The name
    // needs a capital L because the special picture's name is made by turning each L into S;
    // without one, both pictures would share a name.
    const std::vector<Case> cases = {
        {{"build", folder.File("missing.png"), folder.File("out")}, "cannot read PNG"},
        {{"build", folder.File("picture.gif"), folder.File("out")}, "unsupported picture"},
        {{"build", notPng, folder.File("out"), "--name", "L1"}, "cannot read PNG"},
        {{"build", brokenSvg, folder.File("out"), "--name", "L1"}, "SVG"},
        {{"build", black, folder.File("out"), "--name", "L1"}, "no colored regions"},
        {{"build", png, folder.File("out"), "--name", "dots"}, "must contain an L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome outcome = RunTool(c.args);
        EXPECT_EQ(outcome.status, LevelsCommand::kFailed);
        EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.expected), std::string::npos) << outcome.err;
    }
    // The refused name must not leave a level file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/dots_bytes.bytes")));
}

// Builds at a size other than the picture's own, then reads the result back through info. A count
// of two colors also shows that scaling gave no blended seam color a palette entry of its own.
TEST(LevelsBuild, ScalesAPngToTheRequestedSize) {
    TempFolder folder;
    std::string error;
    const std::string png = folder.File("halves.png");
    ASSERT_TRUE(PngFile::Write(
        png, test::PaintPicture({"AB", "AB"}, {{'A', 9, 200, 9}, {'B', 200, 9, 9}}), error));
    const Outcome built =
        RunTool({"build", png, folder.File("out"), "--size", "8x6", "--name", "L2"});
    ASSERT_EQ(built.status, LevelsCommand::kOk) << built.err;
    EXPECT_EQ(LineCount(built.out), 1u);
    const Outcome info = RunTool({"info", folder.File("out/L2_bytes.bytes")});
    // Two 4 x 6 halves, one rectangle (4 vertices, 2 triangles) each.
    EXPECT_EQ(info.out, "width=8 height=6 colors=2 shapes=2 vertices=8 triangles=4\n");
}

}  // namespace
}  // namespace tools::levels
