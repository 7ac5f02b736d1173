#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "color_by_number/DataLoader.h"
#include "color_by_number/board/LevelCheck.h"
#include "color_by_number/board/PanZoom.h"
#include "color_by_number/board/ShapeLocator.h"

namespace colorwood::bynumber {
namespace {

// How many pictures each by-number category ships; the gallery shows them all.
struct Category {
    const char* name;
    int pictures;
};
constexpr Category kCategories[] = {{"Animals", 24}, {"Vehicles", 12}};

// A fingertip on a phone held upright is about 36 of the 1080 pixels across; the board
// shows the 1024-pixel picture about one screen pixel per picture pixel at its start zoom.
constexpr float kFingertip = 36.0f;

std::string LevelPath(const char* category, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "L%02d", number);
    return std::string(COLORWOOD_RESOURCES_DIR) + "/" + category + "/" + name + "_bytes.bytes";
}

bool Load(const std::string& path, ShapesData& level) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    DataLoader loader;
    loader.Start(std::move(bytes));
    if (loader.Wait() != DataLoader::LoadResult::Complete) return false;
    level = std::move(loader.shData());
    return true;
}

TEST(BuiltLevels, EveryPictureLoadsAndPassesTheBoardsChecks) {
    for (const Category& category : kCategories) {
        for (int n = 1; n <= category.pictures; ++n) {
            const std::string path = LevelPath(category.name, n);
            ShapesData level;
            ASSERT_TRUE(Load(path, level)) << path;
            EXPECT_EQ(LevelCheck::Problem(level), "") << path;
        }
        // Exactly as many as listed: a picture added to the build shows up here.
        EXPECT_FALSE(std::ifstream(LevelPath(category.name, category.pictures + 1)).good())
            << category.name;
    }
}

// Every numbered shape can be filled: a tap on its number, with that number selected and
// nothing colored yet, finds it; and its number's square inside the shape is a fingertip
// wide at the start zoom, or at the board's deepest zoom.
TEST(BuiltLevels, EveryShapeCanBeTappedAtTheStartZoomOrByZoomingIn) {
    const float maxZoom = PanZoom{}.maxZoom;
    int needZoom = 0;
    for (const Category& category : kCategories) {
        for (int n = 1; n <= category.pictures; ++n) {
            const std::string path = LevelPath(category.name, n);
            ShapesData level;
            ASSERT_TRUE(Load(path, level)) << path;
            ShapeLocator locator;
            locator.Build(level);
            for (std::size_t k = 0; k < level.shapes.size(); ++k) {
                const Shape& shape = level.shapes[k];
                if (shape.colorIndex < 0) continue;
                EXPECT_EQ(locator.GetRegionAt(level, shape.colorIndex, shape.numberX,
                                              shape.numberY),
                          int(k))
                    << path << " shape " << k;
                const float room = float(shape.numberSize);
                if (room < kFingertip) ++needZoom;
                EXPECT_GE(room * maxZoom, kFingertip)
                    << path << " shape " << k << " (" << shape.bounds.toString() << ")";
            }
        }
    }
    std::printf("shapes that need zooming in: %d\n", needZoom);
}

}  // namespace
}  // namespace colorwood::bynumber
