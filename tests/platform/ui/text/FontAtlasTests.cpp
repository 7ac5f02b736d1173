/*
 * Checks how a glyph atlas stores coverage bitmaps in a square texture and what it does when space
 * runs out. Bitmaps go in through Add, which gives back a pixel rectangle or nothing, and the
 * tests read the texture at that rectangle. Running out of room first doubles the texture and
 * raises the generation; at the largest size the contents are cleared instead and clearCount goes
 * up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/text/FontAtlas.h"

namespace engine::ui {
namespace {

using core::Color32;

TEST(FontAtlas, CopiesCoverageUprightWithATransparentRing) {
    FontAtlas atlas(16, 64);
    const render::Texture2D& texture = *atlas.texture();
    // The solid block in the corner is opaque white.
    const core::Rect solid = atlas.SolidUV();
    // Both corners of the rectangle are sampled, so a solid fill stays fully opaque wherever it
    // samples inside.
    EXPECT_EQ(texture.Sample(solid.x, solid.y), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(texture.Sample(solid.xMax(), solid.yMax()), (Color32{255, 255, 255, 255}));

    // Two columns, three rows, top row first.
    const std::vector<std::uint8_t> coverage = {10, 20, 30, 40, 50, 60};
    const auto placed = atlas.Add(2, 3, coverage, 2);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->width, 2);
    EXPECT_EQ(placed->height, 3);
    // The loop runs one pixel past each side of the rectangle, so the ring is compared along with
    // the glyph.
    for (int y = placed->y - 1; y <= placed->yMax(); ++y) {
        for (int x = placed->x - 1; x <= placed->xMax(); ++x) {
            std::uint8_t expected = 0;
            if (placed->Contains(x, y)) {
                // The topmost atlas row, y = placed->y + 2, gives row 0 with coverage 10 and 20; y
                // = placed->y gives row 2 with 50 and 60.
                const int row = placed->yMax() - 1 - y;  // atlas rows go up, bitmap rows down
                expected = coverage[row * 2 + (x - placed->x)];
            }
            // Colour is white even where alpha is 0, so filtering at a glyph's edge blends in no
            // dark fringe.
            EXPECT_EQ(texture.GetPixel32(x, y), (Color32{255, 255, 255, expected}))
                << x << "," << y;
        }
    }
    const core::Rect uv = atlas.ToUV(*placed);
    EXPECT_FLOAT_EQ(uv.x, placed->x / 16.0f);
    EXPECT_FLOAT_EQ(uv.height, 3 / 16.0f);
}

TEST(FontAtlas, GrowsKeepingItsPixelsThenClearsWhenFullAtTheLargestSize) {
    FontAtlas atlas(16, 32);
    const std::vector<std::uint8_t> coverage(100, 200);
    const auto first = atlas.Add(10, 10, coverage, 10);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(atlas.generation(), 0u);
    // The second does not fit next to the first in 16 x 16.
    const auto second = atlas.Add(10, 10, coverage, 10);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(atlas.texture()->width(), 32);
    EXPECT_EQ(atlas.generation(), 1u);
    EXPECT_EQ(atlas.clearCount(), 0u);
    // Pixel positions survive the growth, so the old rectangle still finds its glyph; UVs worked
    // out for width 16 would not.
    EXPECT_EQ(atlas.texture()->GetPixel32(first->x, first->y).a, 200);
    EXPECT_EQ(atlas.texture()->GetPixel32(first->xMax() - 1, first->yMax() - 1).a, 200);

    core::LogCapture log;
    // Starts at 2 for the glyphs already placed. With rings each takes 12 x 12, so a 32 x 32
    // texture fills within a few rounds; the cap of 100 only stops an endless loop.
    int added = 2;
    while (atlas.clearCount() == 0 && added < 100) {
        ASSERT_TRUE(atlas.Add(10, 10, coverage, 10).has_value());
        ++added;
    }
    EXPECT_EQ(atlas.clearCount(), 1u);
    EXPECT_EQ(atlas.texture()->width(), 32);
    EXPECT_TRUE(log.Contains("Font atlas full"));
    // After clearing, only the glyph that caused it is there.
    EXPECT_EQ(atlas.texture()->GetPixel32(first->x, first->y).a, 200);
    // One 12-pixel cell to the right lies the interior of a neighbouring cell, which must be
    // transparent again.
    EXPECT_EQ(atlas.texture()->GetPixel32(first->x + 12, first->y).a, 0);
}

TEST(FontAtlas, RefusesWhatCannotFitOrIsMalformed) {
    FontAtlas atlas(16, 32);
    const std::vector<std::uint8_t> big(40 * 40, 255);
    EXPECT_FALSE(atlas.Add(40, 40, big, 40).has_value());
    EXPECT_FALSE(atlas.Add(31, 31, big, 31).has_value());  // with its ring it needs 33
    // A 4 x 4 bitmap needs 16 bytes and 15 are given; the next call has a row stride of 3, shorter
    // than its width of 4.
    EXPECT_FALSE(atlas.Add(4, 4, std::vector<std::uint8_t>(15, 1), 4).has_value());
    EXPECT_FALSE(atlas.Add(4, 4, big, 3).has_value());
    EXPECT_FALSE(atlas.Add(0, 4, big, 4).has_value());
    EXPECT_EQ(atlas.clearCount(), 0u);
    // Refusals leave the atlas usable, and exactly width times height bytes is enough.
    EXPECT_TRUE(atlas.Add(4, 4, std::vector<std::uint8_t>(16, 1), 4).has_value());
}

}  // namespace
}  // namespace engine::ui
