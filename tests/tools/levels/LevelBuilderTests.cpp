#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "color_by_number/DataLoader.h"
#include "tests/tools/levels/LevelTestSupport.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelsCommand.h"
#include "tools/levels/PictureLoader.h"
#include "tools/levels/PngFile.h"

namespace tools::levels {
namespace {

using colorwood::bynumber::Shape;
using colorwood::bynumber::ShapesData;
using test::Paint;
using test::TempFolder;

// Top rows first. Two separate 'B' boxes share one color; the black line splits the sky
// from the ground; 'D' has a transparent hole; 'F' is almost 'E' and must join its color;
// 'E' at the bottom right touches 'D' with no outline between them.
const std::vector<std::string> kRows = {
    "AAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AA######AAAAAAAA######AA",  //
    "AA#BBBB#AAAAAAAA#BBBB#AA",  //
    "AA#BBBB#AAAAAAAA#BBBB#AA",  //
    "AA######AAAAAAAA######AA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAA",  //
    "########################",  //
    "CCCCCCCCCC#DDDDDDDDDDDDD",  //
    "CCCCCCCCCC#DDDDDDDDDDDDD",  //
    "CCC####CCC#DDDD....DDDDD",  //
    "CCC#EE#CCC#DDDD....DDDDD",  //
    "CCC#EE#CCC#DDDDDDDDDDDDD",  //
    "CCC####CCC#DDDDDDDDDDDDD",  //
    "CCCCCCCCCC#DDDDDDDDDDDDF",  //
    "CCCCCCCCCC#DDDDDDDDDDDDF",  //
};
const std::vector<Paint> kPaints = {
    {'A', 120, 200, 255}, {'B', 255, 200, 0},   {'C', 100, 220, 100},
    {'D', 250, 120, 160}, {'E', 255, 255, 255}, {'F', 250, 250, 252},
};
// The color each letter must end up with: 'F' joins 'E'.
const std::map<char, int> kExpectedIndex = {{'A', 0}, {'B', 1}, {'C', 2},
                                            {'D', 3}, {'E', 4}, {'F', 4}};

// Checks that every colored pixel of rows is covered by exactly one shape of the level,
// of the expected color, and that outline pixels are covered by none.
void ExpectExactCover(const ShapesData& level, const std::vector<std::string>& rows,
                      const std::map<char, int>& expectedIndex) {
    const auto cover = test::CoverageOf(level);
    int mismatches = 0;
    for (int row = 0; row < level.imageHeight; ++row) {
        for (int x = 0; x < level.imageWidth; ++x) {
            const char letter = rows[row][x];
            const auto& shapes = cover[std::size_t(row) * level.imageWidth + x];
            if (letter == '#' || letter == '.') {
                if (!shapes.empty()) ++mismatches;
                EXPECT_TRUE(shapes.empty()) << "outline pixel " << x << "," << row;
                continue;
            }
            if (shapes.size() != 1) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << row << " is in " << shapes.size()
                              << " shapes";
                continue;
            }
            EXPECT_EQ(level.shapes[shapes[0]].colorIndex, expectedIndex.at(letter))
                << "pixel " << x << "," << row;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

class SyntheticPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        picturePath = folder.File("blocks.png");
        std::string error;
        ASSERT_TRUE(PngFile::Write(picturePath, test::PaintPicture(kRows, kPaints), error))
            << error;
        std::ostringstream out, err;
        ASSERT_EQ(LevelsCommand::Run({"build", picturePath, folder.File("out"), "--name", "L1"},
                                     out, err),
                  LevelsCommand::kOk)
            << err.str();
        level = test::LoadLevel(folder.File("out/L1_bytes.bytes"));
    }

    TempFolder folder;
    std::string picturePath;
    ShapesData level;
};

TEST_F(SyntheticPictureTest, EveryColoredPixelIsInExactlyOneShapeOfItsColor) {
    ASSERT_EQ(level.imageWidth, 24);
    ASSERT_EQ(level.imageHeight, 16);
    ExpectExactCover(level, kRows, kExpectedIndex);
}

TEST_F(SyntheticPictureTest, ColorsAreNumberedByFirstOccurrenceAndMerged) {
    // Shapes in reading order: sky, left box, right box, grass, pink, white, almost-white.
    std::vector<int> indices;
    for (const Shape& shape : level.shapes) indices.push_back(shape.colorIndex);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 2, 3, 4, 4}));
    ASSERT_EQ(level.colors.size(), 5u);
    for (const auto& [letter, index] : kExpectedIndex) {
        if (letter == 'F') continue;
        const Paint& paint = *std::find_if(kPaints.begin(), kPaints.end(),
                                           [&](const Paint& p) { return p.letter == letter; });
        EXPECT_FLOAT_EQ(level.colors[index].r, paint.r / 255.0f) << letter;
        EXPECT_FLOAT_EQ(level.colors[index].g, paint.g / 255.0f) << letter;
        EXPECT_FLOAT_EQ(level.colors[index].b, paint.b / 255.0f) << letter;
    }
    for (std::size_t k = 0; k < level.shapes.size(); ++k) EXPECT_EQ(level.shapes[k].id, int(k));
}

TEST_F(SyntheticPictureTest, BoundsUseBottomLeftOriginWithYUp) {
    // The left box spans columns 3..6 and picture rows 3..4, which are level rows 12..11.
    const Shape& box = level.shapes.at(1);
    EXPECT_EQ(box.bounds, Shape::ShapeBounds(3, 11, 6, 12)) << box.bounds.toString();
    // The sky spans the top seven rows: level rows 9..15.
    EXPECT_EQ(level.shapes.at(0).bounds, Shape::ShapeBounds(0, 9, 23, 15));
    for (const Shape& shape : level.shapes) {
        for (const auto& v : shape.vertices) {
            EXPECT_GE(v.x, 0.0f);
            EXPECT_GE(v.y, 0.0f);
            EXPECT_LE(v.x, float(shape.bounds.Width()));
            EXPECT_LE(v.y, float(shape.bounds.Height()));
        }
    }
}

TEST_F(SyntheticPictureTest, NumberPointsLieInsideTheirShapes) {
    for (const Shape& shape : level.shapes) {
        EXPECT_TRUE(test::ShapeContainsPoint(shape, float(shape.numberX), float(shape.numberY)))
            << "shape " << shape.id << " number at " << shape.numberX << "," << shape.numberY;
        EXPECT_GE(shape.numberSize, 1);
    }
    // The grass is 10 columns wide with a box inside; its number must avoid the box.
    const Shape& grass = level.shapes.at(3);
    EXPECT_FALSE(grass.numberX >= 3 && grass.numberX <= 7 && grass.numberY >= 2 &&
                 grass.numberY <= 6);
}

TEST_F(SyntheticPictureTest, WritesOutlineAndSpecialPicturesUnderTheBoardsNames) {
    RgbaImage outline, special;
    std::string error;
    ASSERT_TRUE(PngFile::Read(folder.File("out/L1.png"), outline, error)) << error;
    ASSERT_TRUE(PngFile::Read(folder.File("out/S1.png"), special, error)) << error;
    ASSERT_EQ(outline.width, 24);
    ASSERT_EQ(outline.height, 16);
    ASSERT_EQ(special.width, 24);
    ASSERT_EQ(special.height, 16);
    for (int row = 0; row < 16; ++row) {
        for (int x = 0; x < 24; ++x) {
            const char letter = kRows[row][x];
            const bool gap = letter == '#' || letter == '.';
            EXPECT_EQ(outline.At(x, row)[3], gap ? 255 : 0) << x << "," << row;
            EXPECT_EQ(outline.At(x, row)[0], 0);
            // The special texture keeps each region's hue: its dominant channel stays put.
            if (letter == 'B') {
                EXPECT_GT(special.At(x, row)[0], special.At(x, row)[2]);
            }
        }
    }
}

TEST(LevelBuilder, NumbersFitInsideLargeShapes) {
    // A 40 x 30 field with a ring of outline and a blob: every pixel inside the square of
    // the number's size around its centre must belong to the shape.
    std::vector<std::string> rows(30, std::string(40, 'A'));
    for (int row = 8; row < 22; ++row) {
        for (int x = 20; x < 36; ++x) {
            const bool border = row == 8 || row == 21 || x == 20 || x == 35;
            rows[row][x] = border ? '#' : 'B';
        }
    }
    Picture picture{test::PaintPicture(rows, {{'A', 200, 80, 40}, {'B', 40, 80, 200}}), {}};
    BuiltLevel built;
    std::string error;
    ASSERT_TRUE(LevelBuilder::Build(picture, BuildOptions{}, built, error)) << error;
    ASSERT_EQ(built.level.shapes.size(), 2u);
    const auto cover = test::CoverageOf(built.level);
    for (const Shape& shape : built.level.shapes) {
        EXPECT_GT(shape.numberSize, 4) << "shape " << shape.id;
        const double half = shape.numberSize / 2.0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (std::abs(x + 0.5 - shape.numberX) >= half ||
                    std::abs(y + 0.5 - shape.numberY) >= half) {
                    continue;
                }
                const auto& ids = cover[std::size_t(29 - y) * 40 + x];
                EXPECT_EQ(ids, std::vector<int>{shape.id})
                    << "shape " << shape.id << " number box reaches pixel " << x << "," << y;
            }
        }
    }
    // The inner blob is 14 x 12 pixels; its number centres near its middle (x 27..28).
    const Shape& blob = built.level.shapes[1];
    EXPECT_NEAR(blob.numberX, 28, 1);
    EXPECT_NEAR(blob.numberY, 15, 1);
}

TEST(LevelBuilder, MergesRegionsTooSmallToTapIntoTheirNeighbour) {
    // A 2 x 2 dot of red inside the green field, fenced by outline, and a lone 2 x 2 blue dot
    // in a black corner with nothing in reach: the red one joins the green shape, the blue
    // one stays a shape of its own.
    std::vector<std::string> rows(24, std::string(24, 'G'));
    for (int row = 5; row < 9; ++row) {
        for (int x = 5; x < 9; ++x)
            rows[row][x] = (row == 5 || row == 8 || x == 5 || x == 8) ? '#' : 'R';
    }
    for (int row = 0; row < 24; ++row) {
        for (int x = 0; x < 24; ++x) {
            if (row >= 12 && x >= 12) rows[row][x] = '#';
        }
    }
    rows[20][20] = rows[20][21] = rows[21][20] = rows[21][21] = 'U';
    Picture picture{
        test::PaintPicture(rows, {{'G', 60, 200, 60}, {'R', 230, 30, 30}, {'U', 40, 40, 220}}), {}};
    BuildOptions options;
    options.scaleLimitsToPicture = false;
    options.regions.minArea = 10;
    options.regions.minThickness = 1;
    options.regions.mergeReach = 4;
    BuiltLevel built;
    std::string error;
    ASSERT_TRUE(LevelBuilder::Build(picture, options, built, error)) << error;
    EXPECT_EQ(built.regions.MergedRegionCount(), 1);
    ASSERT_EQ(built.level.shapes.size(), 2u);
    EXPECT_EQ(built.regions.Regions()[0].joinedRegions, 1);
    ASSERT_EQ(built.level.colors.size(), 2u);  // the red is gone from the palette
    EXPECT_FLOAT_EQ(built.level.colors[1].b, 220 / 255.0f);
    ExpectExactCover(built.level, rows, {{'G', 0}, {'R', 0}, {'U', 1}});
}

TEST(LevelBuilder, RejectsPicturesWithoutColoredRegions) {
    const std::vector<std::string> rows(8, std::string(8, '#'));
    Picture picture{test::PaintPicture(rows, {}), {}};
    BuiltLevel built;
    std::string error;
    EXPECT_FALSE(LevelBuilder::Build(picture, BuildOptions{}, built, error));
    EXPECT_NE(error.find("no colored regions"), std::string::npos) << error;
}

TEST(LevelBuilder, SpecialNameReplacesEveryL) {
    EXPECT_EQ(LevelBuilder::SpecialName("L01"), "S01");
    EXPECT_EQ(LevelBuilder::SpecialName("LL2"), "SS2");
    EXPECT_EQ(LevelBuilder::SpecialName("l3"), "l3");
}

// One of our real pictures, rendered small to keep the test quick.
TEST(LevelBuilderSvg, CatCoversEveryColoredPixelOnce) {
    std::string error;
    const std::optional<Picture> picture = PictureLoader::Load(
        std::string(COLORWOOD_ANIMALS_DIR) + "/cat.svg", PictureSize{256, 256}, error);
    ASSERT_TRUE(picture) << error;
    BuiltLevel built;
    ASSERT_TRUE(LevelBuilder::Build(*picture, BuildOptions{}, built, error)) << error;
    TempFolder folder;
    ASSERT_TRUE(LevelBuilder::WriteFiles(built, folder.Path().string(), "L07", error)) << error;
    for (const char* file : {"L07_bytes.bytes", "L07.png", "S07.png"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / file)) << file;
    }
    const ShapesData level = test::LoadLevel(folder.File("L07_bytes.bytes"));
    ASSERT_EQ(level.imageWidth, 256);
    ASSERT_EQ(level.imageHeight, 256);
    EXPECT_GE(level.shapes.size(), 10u);
    EXPECT_LE(level.shapes.size(), 80u);

    const RgbaImage& flat = picture->flat;
    const auto cover = test::CoverageOf(level);
    const RegionMap& map = built.regions;
    int colored = 0, wrongCount = 0, wrongColor = 0;
    for (int row = 0; row < 256; ++row) {
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t* p = flat.At(x, row);
            const bool outline = p[3] < 128 || std::max({p[0], p[1], p[2]}) <= 72;
            const auto& ids = cover[std::size_t(row) * 256 + x];
            if (outline) {
                wrongCount += !ids.empty();
                continue;
            }
            ++colored;
            if (ids.size() != 1) {
                ++wrongCount;
                continue;
            }
            const auto& c = level.colors.at(level.shapes[ids[0]].colorIndex);
            const bool same = std::lround(c.r * 255) == p[0] && std::lround(c.g * 255) == p[1] &&
                              std::lround(c.b * 255) == p[2];
            // Only regions that absorbed a small neighbour may hold other colors.
            if (!same && map.Regions()[ids[0]].joinedRegions == 0) ++wrongColor;
        }
    }
    EXPECT_GT(colored, 256 * 256 / 2);
    EXPECT_EQ(wrongCount, 0);
    EXPECT_EQ(wrongColor, 0);

    // First-occurrence numbering: each shape introduces at most the next new index.
    int next = 0;
    for (const Shape& shape : level.shapes) {
        ASSERT_LE(shape.colorIndex, next) << "shape " << shape.id;
        if (shape.colorIndex == next) ++next;
        EXPECT_TRUE(test::ShapeContainsPoint(shape, float(shape.numberX), float(shape.numberY)))
            << "shape " << shape.id;
    }
    EXPECT_EQ(next, int(level.colors.size()));
}

}  // namespace
}  // namespace tools::levels
