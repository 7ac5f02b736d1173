#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "color_by_number/board/CustomImage.h"
#include "color_by_number/board/JsonHelper.h"
#include "color_by_number/mode/BoardSnapshot.h"
#include "color_by_number/mode/ProgressWriter.h"
#include "platform/render/Texture2D.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/prefs/Prefs.h"
#include "tests/color_by_number/board/BoardFixtures.h"
#include "tests/platform/io/TempFolder.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace colorwood::bynumber {
namespace {

using engine::prefs::Prefs;
using testing::BoxShape;

// A 100 x 100 picture on the board's base layer: number 1 at (0..49, 0..49) colored red, number
// 2 at (50..99, 50..99) empty, the rest of the picture black.
class ProgressWriterTest : public engine::ui::testing::UiTest {
protected:
    ProgressWriterTest() : UiTest(100, 100) {}

    void SetUp() override {
        UiTest::SetUp();
        Prefs::Open(folder / "prefs.json");
        auto level = std::make_shared<ShapesData>(
            testing::Level(100, 100, 2, {BoxShape(0, 0, 0, 0, 50, 50), BoxShape(1, 1, 50, 50, 50, 50)}));
        level->colors[0] = {1.0f, 0.0f, 0.0f, 1.0f};
        level->shapes[0].Colored = true;
        base = Box("Base", canvas->gameObject(), 0, 0, 100, 100)->gameObject()->AddComponent<CustomImage>();
        base->Setup(true, false, false, false);
        base->SetLevel(level);
    }
    void TearDown() override {
        Prefs::Close();
        UiTest::TearDown();
    }

    engine::io::testing::TempFolder folder;
    CustomImage* base = nullptr;
};

TEST_F(ProgressWriterTest, WritesTheThumbnailAndTheProgressTogether) {
    const std::string path = folder / "MyCreation/Animals_L01.png";
    const auto written = ProgressWriter::Write({base}, path, "Animals-L01", {0, 7});
    ASSERT_TRUE(written.thumbnailSaved) << written.error;
    EXPECT_TRUE(written.error.empty());

    // The store on disk holds the ids in coloring order, in the stored format.
    Prefs::Close();
    Prefs::Open(folder / "prefs.json");
    EXPECT_EQ(Prefs::GetString("Animals-L01"), JsonHelper::ToJson(std::vector<std::int32_t>{0, 7}, true));

    // A 512 x 512 picture, top row first: the empty number 2 white at the top right, the red
    // number 1 at the bottom left, black between them.
    const auto bytes = engine::io::File::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    const auto image = engine::io::PngCodec::Decode(*bytes, engine::io::kThumbnailPixels);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 512);
    ASSERT_EQ(image->height, 512);
    auto pixel = [&](int x, int yFromTop) {
        const std::uint8_t* p = image->rgba.data() + 4 * (std::size_t(x) + std::size_t(yFromTop) * 512);
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(400, 100), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(pixel(100, 400), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(100, 100), (std::vector<int>{0, 0, 0, 255}));
}

// Shapes of every size and place, across the bands' edges and past the picture's sides, on two
// layers: the thumbnail drawn band by band has every pixel of the picture drawn at once.
TEST_F(ProgressWriterTest, TheThumbnailDrawnInBandsIsThePictureDrawnAtOnce) {
    std::mt19937 random(11);
    ShapesData many = testing::Level(100, 100, 5, {});
    for (int k = 0; k < 60; ++k) {
        const int w = 1 + int(random() % 40), h = 1 + int(random() % 60);
        Shape shape = BoxShape(k, k % 5, int(random() % 110) - 10, int(random() % 110) - 10, w, h);
        // A slanted corner, so not every pair of triangles is a rectangle.
        if (k % 3 == 0) shape.vertices[2].x += float(w) / 2;
        shape.Colored = k % 2 == 0;
        many.shapes.push_back(shape);
    }
    for (std::size_t k = 0; k < many.shapes.size(); ++k) many.shapes[k].id = std::int32_t(k);
    auto level = std::make_shared<ShapesData>(many);
    base->SetLevel(level);
    auto* highlight =
        Box("Highlight", canvas->gameObject(), 0, 0, 100, 100)->gameObject()->AddComponent<CustomImage>();
    highlight->Setup(false, true, false, false);
    highlight->SetLevel(level);
    highlight->SelectedIndex = 1;

    const auto atOnce = BoardSnapshot::Render({base, highlight});
    engine::render::Texture2D banded(BoardSnapshot::kSide, BoardSnapshot::kSide);
    banded.Fill({255, 255, 255, 255});
    std::vector<int> finished;
    BoardSnapshot::DrawInBands({base, highlight}, banded, [&](int rows) { finished.push_back(rows); });
    EXPECT_EQ(finished, (std::vector<int>{16, 40, 80, 136, 208, 296, 400, 512}));
    ASSERT_EQ(banded.GetPixels32(), atOnce->GetPixels32());

    // The bands drawn at once on two threads, the bottom ones first, give the same pixels.
    const auto plan = BoardSnapshot::PlanBands({base, highlight});
    engine::render::Texture2D together(BoardSnapshot::kSide, BoardSnapshot::kSide);
    together.Fill({255, 255, 255, 255});
    std::thread odd([&] {
        for (int b = BoardSnapshot::kBands - 1; b >= 0; b -= 2) BoardSnapshot::DrawBand(*plan, b, together);
    });
    for (int b = BoardSnapshot::kBands - 2; b >= 0; b -= 2) BoardSnapshot::DrawBand(*plan, b, together);
    odd.join();
    ASSERT_EQ(together.GetPixels32(), atOnce->GetPixels32());

    // The file holds the same pixels, top row first.
    const std::string path = folder / "banded.png";
    ASSERT_TRUE(ProgressWriter::Write({base, highlight}, path, "Animals-L02", {0}).thumbnailSaved);
    const auto image = engine::io::PngCodec::Decode(*engine::io::File::ReadAllBytes(path),
                                                    engine::io::kThumbnailPixels);
    ASSERT_TRUE(image);
    const auto pixels = atOnce->GetPixels32();
    int differing = 0;
    for (int y = 0; y < BoardSnapshot::kSide; ++y) {
        for (int x = 0; x < BoardSnapshot::kSide; ++x) {
            const auto& p = pixels[std::size_t(x + (BoardSnapshot::kSide - 1 - y) * BoardSnapshot::kSide)];
            const std::uint8_t* q = image->rgba.data() + 4 * std::size_t(x + y * BoardSnapshot::kSide);
            differing += p.r != q[0] || p.g != q[1] || p.b != q[2] || p.a != q[3];
        }
    }
    EXPECT_EQ(differing, 0);
}

// The picture stays placed between leaves: what the child paints in between, and a picture that
// moved or changed its shapes, still show in the next thumbnail.
TEST_F(ProgressWriterTest, EachLeaveDrawsThePictureAsItIsThen) {
    auto draw = [&] {
        engine::render::Texture2D banded(BoardSnapshot::kSide, BoardSnapshot::kSide);
        banded.Fill({255, 255, 255, 255});
        BoardSnapshot::DrawInBands({base}, banded, {});
        return banded.GetPixels32();
    };
    auto level = std::make_shared<ShapesData>(*base->level());
    base->SetLevel(level);
    const auto before = draw();
    ASSERT_EQ(before, BoardSnapshot::Render({base})->GetPixels32());

    // Number 2 painted in place, as a tap paints it.
    level->shapes[1].Colored = true;
    base->RecolorShape(1);
    const auto painted = draw();
    EXPECT_NE(painted, before);
    EXPECT_EQ(painted, BoardSnapshot::Render({base})->GetPixels32());

    // A plan still held keeps the picture it was made of when the picture is painted and
    // planned again.
    auto drawPlan = [](const BoardSnapshot::BandPlan& plan) {
        engine::render::Texture2D texture(BoardSnapshot::kSide, BoardSnapshot::kSide);
        texture.Fill({255, 255, 255, 255});
        for (int b = 0; b < BoardSnapshot::kBands; ++b) BoardSnapshot::DrawBand(plan, b, texture);
        return texture.GetPixels32();
    };
    const auto held = BoardSnapshot::PlanBands({base});
    level->shapes[1].Colored = false;
    base->RecolorShape(1);
    const auto again = BoardSnapshot::PlanBands({base});
    EXPECT_EQ(drawPlan(*held), painted);
    EXPECT_EQ(drawPlan(*again), before);
    level->shapes[1].Colored = true;
    base->RecolorShape(1);

    // Another picture with the same number of corners: number 1 moved to the right.
    auto moved = std::make_shared<ShapesData>(*level);
    moved->shapes[0] = BoxShape(0, 0, 20, 0, 50, 50);
    moved->shapes[0].Colored = true;
    base->SetLevel(moved);
    const auto afterMove = draw();
    EXPECT_NE(afterMove, painted);
    EXPECT_EQ(afterMove, BoardSnapshot::Render({base})->GetPixels32());

    // The board resized on screen: the same mesh maps differently onto the thumbnail.
    base->rectTransform()->SetSizeDelta({80, 100});
    const auto resized = draw();
    EXPECT_EQ(resized, BoardSnapshot::Render({base})->GetPixels32());
}

TEST_F(ProgressWriterTest, AThumbnailThatCannotBeWrittenKeepsTheProgress) {
    // A file stands where the thumbnails' folder should be.
    folder.Write("MyCreation", "not a folder");
    const auto written = ProgressWriter::Write({base}, folder / "MyCreation/Animals_L01.png", "Animals-L01", {0});
    EXPECT_FALSE(written.thumbnailSaved);
    EXPECT_FALSE(written.error.empty());
    Prefs::Close();
    Prefs::Open(folder / "prefs.json");
    EXPECT_EQ(Prefs::GetString("Animals-L01"), JsonHelper::ToJson(std::vector<std::int32_t>{0}, true));
}

}  // namespace
}  // namespace colorwood::bynumber
