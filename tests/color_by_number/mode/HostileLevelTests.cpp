/*
 * Gives the board damaged level files and checks that each is refused with one log line, after
 * which the app returns to the gallery. Most cases take a good two-shape level, spoil one thing
 * and write it with LevelWriter; others change or supply the raw bytes. The files go into a
 * temporary resource root that links to the app's own resources, so the scenes still load. All
 * cases run in one test, so the log is cleared before each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "color_by_number/LevelWriter.h"
#include "platform/io/File.h"
#include "platform/io/Resources.h"
#include "tests/color_by_number/mode/ByNumberFixture.h"

namespace colorwood::bynumber {
namespace {

namespace fs = std::filesystem;

// A good little level: two numbers over a 64 x 64 picture.
ShapesData Good() {
    // This level must be valid in every respect, or a case could be refused for something other
    // than the one thing it spoils.
    ShapesData level;
    level.imageWidth = 64;
    level.imageHeight = 64;
    level.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    for (int k = 0; k < 2; ++k) {
        Shape shape;
        shape.id = k;
        shape.colorIndex = k;
        shape.bounds = Shape::ShapeBounds::FromBox(32 * k, 0, 32, 64);
        shape.numberX = 32 * k + 16;
        shape.numberY = 32;
        shape.numberSize = 20;
        shape.vertices = {{0, 0}, {32, 0}, {32, 64}, {0, 64}};
        // Two triangles over four vertices, so 3 is the highest valid index.
        shape.triangles = {0, 1, 2, 0, 2, 3};
        level.shapes.push_back(shape);
    }
    return level;
}

// The name serves as trace label and as part of the file name, so it must be unique and fit for a
// path. The bytes are built only when the case has its turn.
struct Hostile {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
};

std::vector<std::uint8_t> Spoiled(const std::function<void(ShapesData&)>& spoil) {
    ShapesData level = Good();
    spoil(level);
    return LevelWriter::Write(level);
}

// Each hostile level is put where the board looks for a picture, with the app's own
// resources beside it; the board boots on its own, as in development.
class HostileLevel : public testing::ByNumberTest {
protected:
    void SetUp() override {
        ByNumberTest::SetUp();
        root = dir / "resources";
        // This folder is a real one while the others are links, so the damaged files are never
        // written into the app's own resources.
        fs::create_directories(root / "Hostile");
        const fs::path real = engine::io::Resources::Root();
        for (const auto& entry : fs::directory_iterator(real)) {
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
        engine::io::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        // The root is shared by the whole process and must not go on pointing into this test's
        // folder.
        engine::io::Resources::SetRoot("");
        ByNumberTest::TearDown();
    }
    fs::path root;
};

TEST_F(HostileLevel, IsRefusedWithOneLineAndTheBoardReturnsToTheGallery) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Hostile cases[] = {
        {"IndexPastTheVertices",
         [] { return Spoiled([](ShapesData& l) { l.shapes[1].triangles[2] = 9; }); }},
        {"IndexCountNotAMultipleOf3",
         [] { return Spoiled([](ShapesData& l) { l.shapes[0].triangles.pop_back(); }); }},
        {"ColorIndexPastThePalette",
         [] { return Spoiled([](ShapesData& l) { l.shapes[1].colorIndex = 2; }); }},
        {"AGapInTheColorIndices",
         [] {
             return Spoiled([](ShapesData& l) {
                 // With three colors and shapes on 0 and 2, each index is within the palette, but
                 // the middle number has no shape. In the case before, index 2 lies past a palette
                 // of two.
                 l.colors.push_back({0, 1, 0, 1});
                 l.shapes[1].colorIndex = 2;
             });
         }},
        {"WidthZero", [] { return Spoiled([](ShapesData& l) { l.imageWidth = 0; }); }},
        {"NaNVertex", [nan] { return Spoiled([nan](ShapesData& l) { l.shapes[0].vertices[2].x = nan; }); }},
        {"SixteenBytes", [] { return std::vector<std::uint8_t>{64, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }},
        {"Truncated",
         [] {
             auto bytes = LevelWriter::Write(Good());
             bytes.resize(bytes.size() - 10);
             return bytes;
         }},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = std::string("L") + c.name;
        const auto bytes = c.bytes();
        ASSERT_TRUE(engine::io::File::WriteAllBytes(
            (root / "Hostile" / (image + "_bytes.bytes")).string(), bytes));
        // Sets the names a tile would have set, since the gallery has no tile for these pictures.
        InstanceInfo::CategoryName = "Hostile";
        InstanceInfo::ImageName = image;
        log.Clear();
        engine::core::SceneManager::LoadScene("MiniColoringNumber");
        // From the second case on the app already stands in the gallery, so the board scene must
        // be seen first; otherwise the next wait could pass without the level being loaded.
        ASSERT_TRUE(RunUntilScene("MiniColoringNumber", 2.0));
        ASSERT_TRUE(RunUntilScene("HomeColoringNumber", 5.0));
        // Runs on for a while, so that a second refusal line arriving late would still be counted.
        backend->RunFrames(30);
        EXPECT_EQ(log.Count("cannot be played"), 1u);
        EXPECT_LE(log.Count("Error message: "), 1u);
        EXPECT_FALSE(ColoringManager::instance);
    }
}

}  // namespace
}  // namespace colorwood::bynumber
