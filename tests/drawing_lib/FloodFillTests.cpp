/*
 * Exercises FloodFill, which is built from a page's pixels, size, threshold and fill colour and
 * then turns touch points into masks that colour the connected region around the touch. Small
 * pages are drawn as text, turned into pixels by FromArt, filled, and turned back by ToArt, so
 * expected and actual masks are compared as pictures. Larger and random pages are compared with
 * ReferenceFill, a deliberately simple search that works only on the raw pixels. Both sides index
 * pixels as x + y * width with row 0 at the bottom, and touches use the same upward y. In most
 * tests one FloodFill object serves several touches, so they also check that one fill does not
 * disturb the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <queue>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "drawing_lib/FloodFill.h"

namespace TelvaDrawing {
namespace {

// As a fill colour this converts to kFilled, so tests that fill with kWhite can compare mask
// pixels with kFilled directly.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color32 kFilled{255, 255, 255, 255};
constexpr Color32 kEmpty{0, 0, 0, 0};
constexpr float kThreshold = 128.0f;

// A small page drawn as text, top row first (as it looks), converted to the library's layout
// where row 0 is the bottom row. '#' is black line art, '.' white paper, 'r' a light red area,
// 'g' a dark grey that is a wall only for thresholds above 60, 'k' black with alpha 0.
struct Page {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Needs at least one row, and rows as long as the first, because the width is taken from art[0]
// and the other rows are indexed without a check.
Page FromArt(const std::vector<std::string>& art) {
    Page page;
    page.height = static_cast<int>(art.size());
    page.width = static_cast<int>(art[0].size());
    page.pixels.resize(static_cast<std::size_t>(page.width) * page.height);
    for (int line = 0; line < page.height; ++line) {
        const int y = page.height - 1 - line;
        for (int x = 0; x < page.width; ++x) {
            Color32 c{255, 255, 255, 255};
            switch (art[line][x]) {
                case '#':
                    c = {0, 0, 0, 255};
                    break;
                case 'r':
                    c = {250, 160, 160, 255};
                    break;
                case 'g':
                    c = {60, 60, 60, 255};
                    break;
                case 'k':
                    c = {0, 0, 0, 0};
                    break;
                // Any character without a case of its own, '.' included, keeps the opaque white
                // set above.
                default:
                    break;
            }
            page.pixels[x + y * page.width] = c;
        }
    }
    return page;
}

// The mask drawn the same way: 'X' for a region pixel, '.' for an empty one, so a failure
// shows the picture.
std::vector<std::string> ToArt(std::span<const Color32> mask, int width, int height) {
    std::vector<std::string> art;
    // Going from the highest row down undoes the flip in FromArt, so the result lines up with art
    // written in a test.
    for (int y = height - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            const Color32 c = mask[x + y * width];
            // '?' marks a pixel that is neither the white fill nor empty. No expected picture
            // contains it, so a wrong colour fails the comparison and shows where it is.
            line += c == kFilled ? 'X' : (c == kEmpty ? '.' : '?');
        }
        art.push_back(line);
    }
    return art;
}

// One drawn page, one touch and the mask it must give, drawn at the same size as the page. The
// touch is in page coordinates, not text lines: {4.2, 0.7} means column 4 of the bottom line, and
// {0, 2} on a page of three rows is the top left corner.
struct MaskCase {
    const char* name;
    std::vector<std::string> page;
    float tollerance;
    Vector2 touch;
    std::vector<std::string> mask;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a test fails;
// without it the struct would be shown as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class FloodFillMaskTest : public testing::TestWithParam<MaskCase> {};

// Comparing the whole picture catches pixels filled by mistake as well as pixels missed. Regions
// join only through sides: on the page ".#" over "#.", a touch at {1, 0} fills the bottom right
// pixel alone, although the top left one meets it at the corner.
TEST_P(FloodFillMaskTest, GivesExactlyTheTouchedRegion) {
    const MaskCase& c = GetParam();
    const Page page = FromArt(c.page);
    FloodFill fill(page.pixels, {page.width, page.height}, c.tollerance, kWhite);
    const MaskPixels mask = fill.FillMask(c.touch);
    // Has to stop the test on a mismatch, since ToArt reads width * height pixels from the mask
    // without checking its length.
    ASSERT_EQ(mask.size(), page.pixels.size());
    EXPECT_EQ(ToArt(mask, page.width, page.height), c.mask);
}

// The pages and masks are drawn as pictures, one string per row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pages, FloodFillMaskTest,
    testing::Values(
        MaskCase{"TouchOnAWallGivesNothing",
                 {"..#..",
                  "..#..",
                  "..#.."},
                 kThreshold,
                 {2.0f, 1.0f},
                 {".....",
                  ".....",
                  "....."}},
        MaskCase{"WallColumnSplitsThePage",
                 {"..#..",
                  "..#..",
                  "..#.."},
                 kThreshold,
                 {4.2f, 0.7f},
                 {"...XX",
                  "...XX",
                  "...XX"}},
        MaskCase{"RightBorderDoesNotWrapIntoTheNextRow",
                 {".###",
                  "###.",
                  "####"},
                 kThreshold,
                 {3.0f, 1.0f},
                 {"....",
                  "...X",
                  "...."}},
        MaskCase{"LeftBorderDoesNotWrapIntoThePreviousRow",
                 {".###",
                  "###.",
                  "####"},
                 kThreshold,
                 {0.0f, 2.0f},
                 {"X...",
                  "....",
                  "...."}},
        MaskCase{"RegionReachesAllFourBorders",
                 {"......",
                  ".####.",
                  ".#..#.",
                  ".####.",
                  "......"},
                 kThreshold,
                 {0.0f, 0.0f},
                 {"XXXXXX",
                  "X....X",
                  "X....X",
                  "X....X",
                  "XXXXXX"}},
        MaskCase{"EnclosedRegionStaysInside",
                 {"......",
                  ".####.",
                  ".#..#.",
                  ".####.",
                  "......"},
                 kThreshold,
                 {3.0f, 2.0f},
                 {"......",
                  "......",
                  "..XX..",
                  "......",
                  "......"}},
        MaskCase{"DiagonalStaircaseClosesARegion",
                 {"..#",
                  ".#.",
                  "#.."},
                 kThreshold,
                 {0.0f, 2.0f},
                 {"XX.",
                  "X..",
                  "..."}},
        MaskCase{
            "CornerTouchingAreasAreSeparate", {".#",
                  "#."}, kThreshold, {1.0f, 0.0f}, {"..",
                  ".X"}},
        MaskCase{"LightColorIsAsPassableAsPaper",
                 {"rr#..",
                  "r.#.r",
                  "..#rr"},
                 kThreshold,
                 {0.0f, 0.0f},
                 {"XX...",
                  "XX...",
                  "XX..."}},
        MaskCase{"TransparentBlackIsStillAWall",
                 {"..k..",
                  "..k..",
                  "..k.."},
                 kThreshold,
                 {0.0f, 1.0f},
                 {"XX...",
                  "XX...",
                  "XX..."}},
        MaskCase{"GreyIsAWallOnlyAboveItsLevel",
                 {"..g..",
                  "..g..",
                  "..g.."},
                 60.0f,
                 {0.0f, 1.0f},
                 {"XXXXX",
                  "XXXXX",
                  "XXXXX"}},
        MaskCase{"GreyBelowTheThresholdBlocks",
                 {"..g..",
                  "..g..",
                  "..g.."},
                 60.5f,
                 {0.0f, 1.0f},
                 {"XX...",
                  "XX...",
                  "XX..."}},
        MaskCase{"ThresholdZeroMakesOneRegion",
                 {"#.#.#",
                  ".#.#.",
                  "#.#.#"},
                 0.0f,
                 {1.0f, 1.0f},
                 {"XXXXX",
                  "XXXXX",
                  "XXXXX"}},
        MaskCase{"ThresholdAbove255MakesEverythingAWall",
                 {".....",
                  ".....",
                  "....."},
                 255.5f,
                 {2.0f, 1.0f},
                 {".....",
                  ".....",
                  "....."}},
        MaskCase{"SpiralIsFollowedToItsEnd",
                 {".........", "#######..", "......#..", ".####.#..", ".#....#..", ".######..",
                  "#########"},
                 kThreshold,
                 {2.0f, 2.0f},
                 {".........", ".........", "XXXXXX...", "X....X...", "X.XXXX...", "X........",
                  "........."}}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(FloodFillTest, PassabilityTestsRedGreenAndBlueAndIgnoresAlpha) {
    struct Case {
        Color32 pixel;
        float tollerance;
        bool passable;
    };
    // A pixel is a wall only when red, green and blue are all strictly below the threshold. At
    // 100, {99, 99, 99} blocks while {100, 0, 0} lets the fill through. At 256 even white blocks,
    // since no byte reaches it. At 0 or -5 no channel is below, and a comparison with NaN is
    // false, so black is passable in those cases.
    const Case cases[] = {
        {{99, 99, 99, 255}, 100.0f, false},    {{100, 0, 0, 255}, 100.0f, true},
        {{0, 100, 0, 255}, 100.0f, true},      {{0, 0, 100, 255}, 100.0f, true},
        {{99, 99, 99, 0}, 100.0f, false},      {{255, 255, 255, 0}, 100.0f, true},
        {{99, 99, 99, 255}, 99.5f, false},     {{100, 100, 100, 255}, 99.5f, true},
        {{0, 0, 0, 255}, 0.0f, true},          {{255, 255, 255, 255}, 255.0f, true},
        {{254, 254, 254, 255}, 255.0f, false}, {{255, 255, 255, 255}, 256.0f, false},
        {{0, 0, 0, 255}, -5.0f, true},         {{0, 0, 0, 255}, std::nanf(""), true},
    };
    for (const Case& c : cases) {
        // The int casts print the channels as numbers; 8-bit values would be streamed as
        // characters.
        SCOPED_TRACE(testing::Message()
                     << "pixel " << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b)
                     << "," << int(c.pixel.a) << " threshold " << c.tollerance);
        // On a page of one pixel, the touch at 0.5 truncates to index 0, so CheckPixel and
        // FillMask judge the same pixel and must agree.
        const std::vector<Color32> one{c.pixel};
        FloodFill fill(one, {1, 1}, c.tollerance, kWhite);
        EXPECT_EQ(fill.CheckPixel(0), c.passable);
        EXPECT_EQ(fill.FillMask({0.5f, 0.5f})[0], c.passable ? kFilled : kEmpty);
    }
}

TEST(FloodFillTest, CheckPixelUsesRowMajorIndicesFromTheBottomRow) {
    const Page page = FromArt({"#..", "..#"});
    FloodFill fill(page.pixels, {3, 2}, kThreshold, kWhite);
    // Row 0 is the bottom line of the drawing: "..#".
    const bool expected[] = {true, true, false, false, true, true};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fill.CheckPixel(i), expected[i]) << "index " << i;
    }
    // One index before the first pixel and one past the last of the six: both must be reported as
    // not passable.
    EXPECT_FALSE(fill.CheckPixel(-1));
    EXPECT_FALSE(fill.CheckPixel(6));
}

TEST(FloodFillTest, KeepsItsSettings) {
    const Page page = FromArt({"..", ".."});
    // The colour must come back as the floats passed in, not as the bytes written to masks: 0.25
    // becomes byte 64, and 64 / 255 is about 0.251.
    const Color color{0.25f, 0.5f, 0.75f, 1.0f};
    FloodFill fill(page.pixels, {2, 2}, 70.0f, color);
    EXPECT_EQ(fill.TextureDimensions(), (Vector2Int{2, 2}));
    EXPECT_EQ(fill.Tollerance(), 70.0f);
    EXPECT_EQ(fill.fillColor(), color);
}

TEST(FloodFillTest, FillColorBecomesRoundedBytes) {
    EXPECT_EQ(FloodFill::ToColor32({1, 1, 1, 1}), kFilled);
    EXPECT_EQ(FloodFill::ToColor32({0, 0, 0, 0}), kEmpty);
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and becomes 128, 0.25 gives 63.75
    // and becomes 64.
    EXPECT_EQ(FloodFill::ToColor32({1.0f, 0.5f, 0.0f, 0.25f}), (Color32{255, 128, 0, 64}));
    // Values outside 0 to 1 are clamped, so 2 gives 255 and -1 gives 0. NaN counts as 0, and 0.999
    // gives 254.7, which rounds up to 255.
    EXPECT_EQ(FloodFill::ToColor32({2.0f, -1.0f, std::nanf(""), 0.999f}),
              (Color32{255, 0, 0, 255}));

    // The wall in column 1 leaves column 2 as the touched region, which is indices 2 and 5 on a
    // page 3 wide. They must carry the converted colour with its alpha of 64.
    const Page page = FromArt({".#.", ".#."});
    FloodFill fill(page.pixels, {3, 2}, kThreshold, {1.0f, 0.5f, 0.0f, 0.25f});
    const MaskPixels mask = fill.FillMask({2.0f, 0.0f});
    const Color32 c{255, 128, 0, 64};
    EXPECT_EQ(mask, (std::vector<Color32>{kEmpty, kEmpty, c, kEmpty, kEmpty, c}));
}

TEST(FloodFillTest, TouchCoordinatesAreTruncatedTowardZero) {
    const Page page = FromArt({"...#.", "...#."});
    // Truncation differs from rounding down only below zero: -0.9 becomes 0 where rounding down
    // would give -1, so touches just left of or below the page still hit its first column or row.
    FloodFill fill(page.pixels, {5, 2}, kThreshold, kWhite);
    // -0.9 truncates to column 0 and 3.99 to the wall column 3; 4.99 to column 4.
    EXPECT_EQ(fill.FillMask({-0.9f, -0.9f})[0], kFilled);
    // The touch lands on the wall pixel (3, 1). Index 3 is the wall pixel below it, in row 0, and
    // the picture check that follows covers the rest of the mask.
    EXPECT_EQ(fill.FillMask({3.99f, 1.5f})[3], kEmpty);
    EXPECT_EQ(ToArt(fill.FillMask({3.99f, 1.5f}), 5, 2),
              (std::vector<std::string>{".....", "....."}));
    EXPECT_EQ(ToArt(fill.FillMask({4.99f, 1.99f}), 5, 2),
              (std::vector<std::string>{"....X", "....X"}));
}

TEST(FloodFillTest, TouchOffThePageGivesAnEmptyMask) {
    const Page page = FromArt({"...", "..."});
    FloodFill fill(page.pixels, {3, 2}, kThreshold, kWhite);
    // The first four truncate to just outside the page: column -1, column 3 of 3, row 2 of 2 and
    // row -1. NaN, infinity and 1e30 have no int value, and converting them is undefined in C++,
    // yet they too must count as off the page.
    const Vector2 touches[] = {
        {-1.0f, 0.0f}, {3.0f, 0.0f},          {0.0f, 2.0f},
        {0.0f, -1.5f}, {std::nanf(""), 0.0f}, {0.0f, std::numeric_limits<float>::infinity()},
        {1e30f, 1e30f}};
    for (const Vector2 touch : touches) {
        SCOPED_TRACE(testing::Message() << "touch " << touch.x << "," << touch.y);
        // A missed touch still gives a mask of full size, six zero pixels here, unlike a page
        // without area, whose mask has no elements.
        EXPECT_EQ(fill.FillMask(touch), std::vector<Color32>(6, kEmpty));
    }
    // The object is still sound afterwards.
    EXPECT_EQ(fill.FillMask({1.0f, 1.0f}), std::vector<Color32>(6, kFilled));
}

TEST(FloodFillTest, EveryCallReturnsAFreshArray) {
    const Page page = FromArt({"..#..", "..#.."});
    FloodFill fill(page.pixels, {5, 2}, kThreshold, kWhite);
    // Not const, because it is overwritten further down to see whether the change reaches a later
    // fill.
    MaskPixels left = fill.FillMask({0.0f, 0.0f});
    const MaskPixels right = fill.FillMask({4.0f, 1.0f});
    const MaskPixels leftAgain = fill.FillMask({1.0f, 1.0f});
    EXPECT_EQ(ToArt(left, 5, 2), (std::vector<std::string>{"XX...", "XX..."}));
    EXPECT_EQ(ToArt(right, 5, 2), (std::vector<std::string>{"...XX", "...XX"}));
    // The two touches differ but lie in the same region, so the masks must be equal whichever
    // pixel the fill starts from.
    EXPECT_EQ(leftAgain, left);
    // Both masks are alive here, so different addresses show that the second call did not hand out
    // the first one's memory again.
    EXPECT_NE(left.data(), leftAgain.data());
    // If the object kept using the memory it returned, these odd values would show up as '?' in
    // the next picture.
    std::fill(left.begin(), left.end(), Color32{1, 2, 3, 4});
    EXPECT_EQ(ToArt(fill.FillMask({0.0f, 1.0f}), 5, 2),
              (std::vector<std::string>{"XX...", "XX..."}));
}

TEST(FloodFillTest, ShortPixelArrayCountsMissingPixelsAsWalls) {
    // Seven pixels for a 4x3 page fill row 0 and columns 0 to 2 of row 1. Indices 7 to 11 have no
    // pixel behind them.
    const std::vector<Color32> white(7, Color32{255, 255, 255, 255});
    FloodFill fill(white, {4, 3}, kThreshold, kWhite);
    const MaskPixels mask = fill.FillMask({0.0f, 0.0f});
    // The mask follows the stated size, 4 * 3, not the number of pixels supplied.
    ASSERT_EQ(mask.size(), 12u);
    EXPECT_EQ(ToArt(mask, 4, 3), (std::vector<std::string>{"....", "XXX.", "XXXX"}));
    // Index 7 lies inside the 4x3 page but past the end of the array, so the size alone cannot
    // decide whether an index is valid.
    EXPECT_FALSE(fill.CheckPixel(7));
    // This touch is index 11, which has no pixel, so it behaves like a touch on a wall.
    EXPECT_EQ(fill.FillMask({3.0f, 2.0f}), std::vector<Color32>(12, kEmpty));
}

TEST(FloodFillTest, EmptyOrNegativeSizeGivesEmptyMasks) {
    const std::vector<Color32> white(4, Color32{255, 255, 255, 255});
    for (const Vector2Int size : {Vector2Int{0, 4}, Vector2Int{4, 0}, Vector2Int{-2, 2}}) {
        FloodFill fill(white, size, kThreshold, kWhite);
        // One side that is zero or negative makes both zero: {0, 4} is reported as {0, 0}, not
        // with its valid height.
        EXPECT_EQ(fill.TextureDimensions(), (Vector2Int{0, 0}));
        EXPECT_TRUE(fill.FillMask({0.0f, 0.0f}).empty());
        // Four white pixels were passed in, but with no page area even index 0 is out of range.
        EXPECT_FALSE(fill.CheckPixel(0));
    }
}

// The plain reference: a breadth-first search over 4-neighbours, straight from the pixels.
std::vector<Color32> ReferenceFill(const std::vector<Color32>& pixels, int width, int height,
                                   float tollerance, int seedX, int seedY) {
    // The seed must lie on the page and pixels must hold width * height entries, since neither is
    // checked. The mask also serves as the record of visited pixels.
    std::vector<Color32> mask(pixels.size(), kEmpty);
    auto passable = [&](int x, int y) {
        const Color32 c = pixels[x + y * width];
        // Written as the negation of "all channels below", so a NaN threshold makes every pixel
        // passable, as the passability test expects.
        return !(c.r < tollerance && c.g < tollerance && c.b < tollerance);
    };
    if (!passable(seedX, seedY)) {
        return mask;
    }
    std::queue<std::pair<int, int>> open;
    // Pixels are marked when they are queued, not when they are taken out. Otherwise a pixel with
    // several filled neighbours could be queued more than once.
    mask[seedX + seedY * width] = kFilled;
    open.emplace(seedX, seedY);
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop();
        const int dx[] = {1, -1, 0, 0};
        const int dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k];
            const int ny = y + dy[k];
            // Must come before the mask is indexed: nx == width would otherwise read the first
            // pixel of the next row and let the fill wrap around the border.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                continue;
            }
            if (mask[nx + ny * width] == kEmpty && passable(nx, ny)) {
                mask[nx + ny * width] = kFilled;
                open.emplace(nx, ny);
            }
        }
    }
    return mask;
}

// Pages of real size: a mask that is mostly clear starts as zero pages and only its region is
// written, a mostly filled one is written pixel by pixel into reused memory. Both must give
// the exact mask, also when the memory last held another mask.
TEST(FloodFillTest, LargePagesGiveExactMasksForSmallAndLargeRegions) {
    const int width = 640;
    const int height = 480;
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height,
                                Color32{255, 255, 255, 255});
    auto wall = [&](int x, int y) {
        pixels[x + static_cast<std::size_t>(y) * width] = {0, 0, 0, 255};
    };
    // The right half (x > 320) is one large region. The left half has a band of 40 rows at the
    // top and, below it, cells of 7x7 pixels.
    for (int y = 0; y < height; ++y) {
        // Leaves columns 321 to 639 on the right, 319 * 480 pixels without a wall.
        wall(320, y);
    }
    for (int x = 0; x < 320; ++x) {
        // Closes the band from below: rows 440 to 479 stay open, 320 * 40 pixels.
        wall(x, 439);
    }
    // Walls in every eighth row and, below, every eighth column enclose the cells. The touch at
    // (100, 100) lies between walls at 96 and 104, so its cell spans 97 to 103 both ways, 49
    // pixels. The uppermost cells are only 6 rows high, 433 to 438, and are not touched here.
    for (int y = 0; y < 439; y += 8) {
        for (int x = 0; x < 320; ++x) {
            wall(x, y);
        }
    }
    for (int x = 0; x < 320; x += 8) {
        for (int y = 0; y < 439; ++y) {
            wall(x, y);
        }
    }
    // Fails if the page is smaller than kMapBytes, so a later change to that constant or to the
    // page size cannot quietly take away the large masks this test is about.
    ASSERT_GE(pixels.size() * sizeof(Color32), MaskPixels::kMapBytes);
    FloodFill fill(pixels, {width, height}, kThreshold, kWhite);
    struct Touch {
        const char* what;
        int x;
        int y;
        std::size_t regionPixels;
    };
    // Large and small regions are mixed and some are touched again later, so fills follow others
    // of a different size. The pixel counts are worked out by hand from the walls, which gives a
    // check that does not depend on ReferenceFill.
    const Touch touches[] = {
        {"right half", 500, 200, 319u * 480u},
        {"top band", 10, 460, 320u * 40u},
        {"one cell", 100, 100, 49u},
        {"right half again", 639, 0, 319u * 480u},
        {"cell at the origin", 1, 1, 49u},
        {"wall", 320, 5, 0u},
        {"top band again", 319, 479, 320u * 40u},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.what);
        // The mask goes out of scope at the end of each round, so a later one may come to lie in
        // the same memory and must not show what was there before.
        const MaskPixels mask = fill.FillMask({static_cast<float>(t.x), static_cast<float>(t.y)});
        ASSERT_EQ(mask, ReferenceFill(pixels, width, height, kThreshold, t.x, t.y));
        EXPECT_EQ(static_cast<std::size_t>(std::count(mask.begin(), mask.end(), kFilled)),
                  t.regionPixels);
    }
    // Masks kept side by side stay intact.
    const MaskPixels cell = fill.FillMask({100.0f, 100.0f});
    const MaskPixels half = fill.FillMask({500.0f, 200.0f});
    const MaskPixels band = fill.FillMask({10.0f, 460.0f});
    // The comparisons wait until all three masks exist, so a fill that wrote into an earlier mask
    // would be noticed.
    EXPECT_EQ(cell, ReferenceFill(pixels, width, height, kThreshold, 100, 100));
    EXPECT_EQ(half, ReferenceFill(pixels, width, height, kThreshold, 500, 200));
    EXPECT_EQ(band, ReferenceFill(pixels, width, height, kThreshold, 10, 460));
}

// Random pages: noise of varying density, plus random straight wall lines so that regions
// have long runs and wind around.
std::vector<Color32> RandomPage(std::mt19937& rng, int width, int height) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> channel(0, 255);
    // The share of dark pixels differs from page to page, from none up to 60 percent.
    const float density = unit(rng) * 0.6f;
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    for (Color32& p : pixels) {
        if (unit(rng) < density) {
            // Dividing by 3 keeps each colour channel at 85 or less, so at kThreshold these pixels
            // are all walls. With a lower threshold some become passable. The braces also fix the
            // order of the random draws from left to right, so a seed repeats its page.
            p = {static_cast<std::uint8_t>(channel(rng) / 3),
                 static_cast<std::uint8_t>(channel(rng) / 3),
                 static_cast<std::uint8_t>(channel(rng) / 3),
                 static_cast<std::uint8_t>(channel(rng))};
        } else {
            // These can be walls too: at threshold 128 each channel is below it half the time, so
            // about one pixel in eight blocks.
            p = {static_cast<std::uint8_t>(channel(rng)), static_cast<std::uint8_t>(channel(rng)),
                 static_cast<std::uint8_t>(channel(rng)), static_cast<std::uint8_t>(channel(rng))};
        }
    }
    const int lines = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int l = 0; l < lines; ++l) {
        const bool horizontal = unit(rng) < 0.5f;
        // The position is a row for a horizontal line and a column for a vertical one, so its
        // upper limit is the other dimension's last index.
        const int at =
            std::uniform_int_distribution<int>(0, (horizontal ? height : width) - 1)(rng);
        for (int i = 0; i < (horizontal ? width : height); ++i) {
            // About 3 pixels in 100 are left out, so a line usually has a few gaps through which a
            // region can continue on the other side.
            if (unit(rng) < 0.97f) {
                pixels[horizontal ? i + at * width : at + i * width] = {0, 0, 0, 255};
            }
        }
    }
    return pixels;
}

// The smallest box around the set pixels of a mask (empty when none is set).
FloodFill::RegionBounds BoxAround(const std::vector<Color32>& mask, int width) {
    // The start values are worse than any real pixel, so the first set pixel replaces all four.
    // The height is not passed in, so 1 << 30 stands in as an upper limit for minY.
    FloodFill::RegionBounds box{width, -1, 1 << 30, -1};
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == kEmpty) continue;
        // Reverses x + y * width: on a page 3 wide, index 7 is column 1 of row 2.
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        // The limits are inclusive, so a single set pixel gives minX == maxX and minY == maxY.
        box = {std::min(box.minX, x), std::max(box.maxX, x), std::min(box.minY, y), std::max(box.maxY, y)};
    }
    // With no pixel set the start values are still there; a default RegionBounds replaces them,
    // which is what LastRegionBounds must equal after a touch on a wall.
    return box.IsEmpty() ? FloodFill::RegionBounds{} : box;
}

TEST(FloodFillPropertyTest, MatchesABreadthFirstFillOnRandomPages) {
    // Each run tries new pages. The seed appears in the trace of a failure, so the failing page
    // can be built again.
    const unsigned baseSeed = std::random_device{}();
    for (int round = 0; round < 60; ++round) {
        const unsigned seed = baseSeed + static_cast<unsigned>(round);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        // Rounds 0, 10, 20 and so on use the larger limits. This depends on the round, not on the
        // generator, so replaying a seed needs the same setting.
        const bool large = round % 10 == 0;
        const int width = std::uniform_int_distribution<int>(1, large ? 400 : 70)(rng);
        const int height = std::uniform_int_distribution<int>(1, large ? 300 : 50)(rng);
        const std::vector<Color32> pixels = RandomPage(rng, width, height);
        const float tollerance = std::uniform_real_distribution<float>(0.0f, 140.0f)(rng);
        FloodFill fill(pixels, {width, height}, tollerance, kWhite);
        for (int touch = 0; touch < 12; ++touch) {
            const int x = std::uniform_int_distribution<int>(0, width - 1)(rng);
            const int y = std::uniform_int_distribution<int>(0, height - 1)(rng);
            // The fraction stops at 0.99 so that adding it in float cannot round up to the next
            // whole number; FillMask must still land on column x.
            const float fx =
                static_cast<float>(x) + std::uniform_real_distribution<float>(0.0f, 0.99f)(rng);
            const float fy =
                static_cast<float>(y) + std::uniform_real_distribution<float>(0.0f, 0.99f)(rng);
            SCOPED_TRACE(testing::Message() << "page " << width << "x" << height << " threshold "
                                            << tollerance << " touch " << x << "," << y);
            const std::vector<Color32> expected =
                ReferenceFill(pixels, width, height, tollerance, x, y);
            const MaskPixels mask = fill.FillMask({fx, fy});
            ASSERT_EQ(mask, expected);
            // The bounds describe the latest fill, so they are read before the next touch replaces
            // them.
            ASSERT_EQ(fill.LastRegionBounds(), BoxAround(expected, width));
        }
    }
}

// Rows are handled 64 pixels at a time; widths around those steps are where runs, row ends
// and row starts meet word edges.
TEST(FloodFillPropertyTest, MatchesABreadthFirstFillAtWordEdges) {
    const unsigned baseSeed = std::random_device{}();
    int round = 0;
    // 63, 64 and 65 pixels end just before, exactly at and just after the first word edge. The
    // later groups do the same for two and three words, and 1 and 2 are the narrowest pages.
    for (const int width : {1, 2, 63, 64, 65, 127, 128, 129, 191, 192, 193}) {
        const unsigned seed = baseSeed + static_cast<unsigned>(round++);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " width " << width);
        std::mt19937 rng(seed);
        const int height = std::uniform_int_distribution<int>(1, 40)(rng);
        const std::vector<Color32> pixels = RandomPage(rng, width, height);
        FloodFill fill(pixels, {width, height}, kThreshold, kWhite);
        for (int touch = 0; touch < 20; ++touch) {
            const int x = std::uniform_int_distribution<int>(0, width - 1)(rng);
            const int y = std::uniform_int_distribution<int>(0, height - 1)(rng);
            SCOPED_TRACE(testing::Message() << "touch " << x << "," << y);
            ASSERT_EQ(fill.FillMask({static_cast<float>(x), static_cast<float>(y)}),
                      ReferenceFill(pixels, width, height, kThreshold, x, y));
        }
    }
}

// A page's object serves hundreds of fills; what one fill reached must never leak into the
// next, however many there were before.
TEST(FloodFillPropertyTest, StaysExactOverManyFillsOfOnePage) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const int width = 61;
    const int height = 23;
    const std::vector<Color32> pixels = RandomPage(rng, width, height);
    // Created once, outside the loop, because the test is about state carried from fill to fill; a
    // new object for each touch would always start fresh.
    FloodFill fill(pixels, {width, height}, kThreshold, kWhite);
    for (int touch = 0; touch < 700; ++touch) {
        const int x = std::uniform_int_distribution<int>(0, width - 1)(rng);
        const int y = std::uniform_int_distribution<int>(0, height - 1)(rng);
        // The fill number tells how many fills came before a failure, which separates a fault that
        // builds up from one tied to a single touch.
        SCOPED_TRACE(testing::Message() << "fill " << touch << " at " << x << "," << y);
        ASSERT_EQ(fill.FillMask({static_cast<float>(x), static_cast<float>(y)}),
                  ReferenceFill(pixels, width, height, kThreshold, x, y));
    }
}

}  // namespace
}  // namespace TelvaDrawing
