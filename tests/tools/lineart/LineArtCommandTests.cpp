/*
 * Runs LineArtCommand from an argument list to its status, printed text and written files. The
 * fixture gives each test its own directory with one drawing, circle.svg; a test passes paths in
 * it to RunTool, checks the status and then reads the written PNG or text back. The status is
 * asserted first because a failed run may leave nothing to read. The last test goes through the
 * failures, where status and message are the whole result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/CommandOutcome.h"
#include "tools/lineart/ImageFile.h"
#include "tools/lineart/LineArtCommand.h"

namespace tools::lineart {
namespace {

namespace fs = std::filesystem;

using Outcome = CommandOutcome;
const auto RunTool = RunCommand<LineArtCommand>;

// A circle outlined in black with a yellow fill, and a credit block.
const char* kCircle =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:cc='http://creativecommons.org/ns#' "
    "xmlns:dc='http://purl.org/dc/elements/1.1/' viewBox='0 0 100 100'>"
    "<metadata><cc:Work><dc:title>Sun</dc:title><dc:creator><cc:Agent><dc:title>Ann"
    "</dc:title></cc:Agent></dc:creator></cc:Work></metadata>"
    "<circle cx='50' cy='50' r='40' fill='#ffd000' stroke='#000' stroke-width='1'/></svg>";

// Process id and test name together keep the directories apart, so tests may run in parallel
// processes. TearDown runs even after a failed ASSERT, so it must not depend on how far the test
// body got.
class LineArtCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("colorwood-lineart-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The temporary stream closes at the end of the statement, so the drawing is written out
        // before a test hands it to the tool.
        std::ofstream(m_dir / "circle.svg") << kCircle;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

TEST_F(LineArtCommandTest, PageWritesTheTracedPageAndItsThumbnail) {
    const Outcome o = RunTool({"page", Path("circle.svg"), Path("page.png"), "--size", "200x280",
                               "--thumb", Path("thumb.png"), "--thumb-size", "50x70"});
    ASSERT_EQ(o.status, LineArtCommand::kOk) << o.err;
    Raster page, thumb;
    std::string error;
    ASSERT_TRUE(ImageFile::ReadPng(Path("page.png"), page, error)) << error;
    ASSERT_TRUE(ImageFile::ReadPng(Path("thumb.png"), thumb, error)) << error;
    EXPECT_EQ(page.width, 200);
    EXPECT_EQ(page.height, 280);
    EXPECT_EQ(thumb.width, 50);
    EXPECT_EQ(thumb.height, 70);
    // The yellow inside is white paper, the outline black, the corner paper.
    EXPECT_EQ(page.At(100, 140)[0], 255);
    // Blue is the channel that proves the fill is gone: #ffd000 has red 255 just as white does,
    // but blue 0.
    EXPECT_EQ(page.At(100, 140)[2], 255);
    EXPECT_EQ(page.At(2, 2)[0], 255);
    // The circle fills the 120-pixel-wide area inside the 40-pixel margin: its left edge.
    EXPECT_EQ(page.At(41, 140)[0], 0);
    EXPECT_EQ(page.At(100, 140)[3], 255);
}

TEST_F(LineArtCommandTest, GlowIsWhiteOnTransparent) {
    const Outcome o = RunTool(
        {"glow", Path("circle.svg"), Path("glow.png"), "--size", "200x200", "--margin", "20"});
    ASSERT_EQ(o.status, LineArtCommand::kOk) << o.err;
    Raster glow;
    std::string error;
    ASSERT_TRUE(ImageFile::ReadPng(Path("glow.png"), glow, error)) << error;
    EXPECT_EQ(glow.At(100, 100)[3], 0);
    // The 160 pixels inside the margins start at x = 20, so x = 21 is on the circle's left edge.
    // Here alpha carries the line, while a page carries it as black on opaque white.
    EXPECT_EQ(glow.At(21, 100)[3], 255);
    EXPECT_EQ(glow.At(21, 100)[0], 255);
}

TEST_F(LineArtCommandTest, RenderKeepsColorsAndInspectPrintsFigures) {
    ASSERT_EQ(RunTool({"render", Path("circle.svg"), Path("art.png"), "--size", "100x100"}).status,
              LineArtCommand::kOk);
    Raster art;
    std::string error;
    ASSERT_TRUE(ImageFile::ReadPng(Path("art.png"), art, error)) << error;
    EXPECT_EQ(art.At(50, 50)[0], 255);
    // The fill #ffd000 is 255, 208, 0, so render leaves the colour as drawn. The corner lies
    // outside the circle and stays transparent.
    EXPECT_EQ(art.At(50, 50)[1], 208);
    EXPECT_EQ(art.At(50, 50)[2], 0);
    EXPECT_EQ(art.At(1, 1)[3], 0);
    const Outcome o = RunTool({"inspect", Path("circle.svg"), "--size", "200x280"});
    ASSERT_EQ(o.status, LineArtCommand::kOk) << o.err;
    // The two regions are the paper inside the circle and the paper around it.
    EXPECT_NE(o.out.find("regions 2 big 2"), std::string::npos) << o.out;
}

TEST_F(LineArtCommandTest, CreditsAndSheet) {
    ASSERT_EQ(RunTool({"credits", Path("credits.txt"), "Nature/sun=" + Path("circle.svg")}).status,
              LineArtCommand::kOk);
    std::ifstream file(Path("credits.txt"));
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Nature/sun: \"Sun\" by Ann"), std::string::npos) << text;
    ASSERT_EQ(RunTool({"render", Path("circle.svg"), Path("a.png"), "--size", "40x40"}).status, 0);
    ASSERT_EQ(RunTool({"sheet", Path("sheet.png"), "--cell", "20x20", "--columns", "2",
                       Path("a.png"), Path("a.png"), Path("a.png")})
                  .status,
              LineArtCommand::kOk);
    Raster sheet;
    std::string error;
    ASSERT_TRUE(ImageFile::ReadPng(Path("sheet.png"), sheet, error)) << error;
    // A cell takes 20 pixels plus 8 of spacing, and 8 more finish the row: 2 * 28 + 8 = 64. Three
    // pictures in two columns need two rows, so the height is the same.
    EXPECT_EQ(sheet.width, 2 * 28 + 8);
    EXPECT_EQ(sheet.height, 2 * 28 + 8);
}

TEST_F(LineArtCommandTest, FailuresAndBadOptionsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // The cases with a.svg name a file the fixture does not make, yet expect kBadOptions: options
    // are checked before the drawing is read. A credits argument without "=" counts as kFailed,
    // not as a bad option.
    const std::vector<Case> cases = {
        {{}, LineArtCommand::kBadOptions, "usage:"},
        {{"page", Path("circle.svg")}, LineArtCommand::kBadOptions, "usage:"},
        {{"page", "a.svg", "b.png", "--size", "0x10"},
         LineArtCommand::kBadOptions,
         "bad value '0x10' for --size"},
        {{"page", "a.svg", "b.png", "--size", "10x10x"}, LineArtCommand::kBadOptions, "bad value"},
        {{"page", "a.svg", "b.png", "--line", "big"}, LineArtCommand::kBadOptions, "bad value"},
        {{"page", "a.svg", "b.png", "--close"}, LineArtCommand::kBadOptions, "needs a value"},
        {{"page", "a.svg", "b.png", "--shiny", "1"},
         LineArtCommand::kBadOptions,
         "unknown option --shiny"},
        {{"page", Path("none.svg"), Path("b.png")}, LineArtCommand::kFailed, "none.svg"},
        {{"page", Path("circle.svg"), Path("no/dir/b.png"), "--size", "200x280"},
         LineArtCommand::kFailed,
         "cannot write"},
        // So small that the circle's inside is under a fingertip and inked: nothing to color.
        {{"page", Path("circle.svg"), Path("b.png"), "--size", "50x50", "--margin", "5"},
         LineArtCommand::kFailed,
         "is not colorable: 1 regions, 0 under 400 pixels"},
        {{"credits", Path("c.txt"), "noequals"}, LineArtCommand::kFailed, "expected NAME=SVG"},
        {{"credits", Path("c.txt"), "A/b=" + Path("none.svg")},
         LineArtCommand::kFailed,
         "cannot read"},
        {{"sheet", Path("s.png"), Path("none.png")}, LineArtCommand::kFailed, "cannot read"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunTool(c.args);
        // The first case has no arguments, so args[0] must not be read for it.
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(o.status, c.status) << what << ": " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << what << ": " << o.err;
    }
}

}  // namespace
}  // namespace tools::lineart
