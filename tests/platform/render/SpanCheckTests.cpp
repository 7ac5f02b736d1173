/*
 * Tests the check on the pixel runs a rasterizer fills, from the single run up to whole draws. A
 * table hands runs on a 20x10 target to SpanFault, which answers with a text, empty for a sound
 * run; a death test hands a bad run to CheckSpan, which ends the program with such a text. The
 * last test draws oversized shapes and reads the target back, so it finds stray pixels even in
 * builds that leave the runs unchecked.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/InvariantCheck.h"
#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SpanCheck.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

struct SpanCase {
    const char* what;
    RectInt clip;
    // Both ends count as part of the run: 0..19 fills a 20 pixel row, 6..6 is one pixel, and hi
    // below lo is an empty run.
    std::int64_t row, lo, hi;
    const char* fault;  // empty: the run is sound
};

TEST(SpanCheck, AcceptsRunsInsideTheClipAndNamesTheOthers) {
    // A 20x10 target.
    const SpanCase cases[] = {
        {"the whole target", {0, 0, 20, 10}, 9, 0, 19, ""},
        {"one pixel at a clip's corner", {4, 2, 3, 3}, 4, 6, 6, ""},
        {"past the clip's right side", {4, 2, 3, 3}, 3, 5, 7, "leaves the clip 4,2 3x3"},
        {"left of the clip", {4, 2, 3, 3}, 3, 3, 5, "leaves the clip"},
        {"above the clip", {4, 2, 3, 3}, 5, 4, 5, "leaves the clip"},
        {"below the target", {0, 0, 20, 10}, -1, 0, 3, "row -1 columns 0..3 leaves"},
        {"an empty run", {0, 0, 20, 10}, 2, 5, 4, "is empty"},
        {"a clip wider than the target", {0, 0, 21, 10}, 2, 0, 3, "is not inside the 20x10"},
        {"a clip below the target", {0, -1, 20, 5}, 2, 0, 3, "is not inside"},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = SpanFault(20, 10, c.clip, c.row, c.lo, c.hi);
        // An empty text is found in every string, so the search below would pass for any fault;
        // sound runs need the exact comparison.
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << "found: " << fault;
        }
    }
}

TEST(SpanCheckDeathTest, AFaultyRunStopsTheProgram) {
    // This style runs the test binary anew for the dying statement instead of only forking, so
    // threads already running cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The clip ends at column 19, so a run up to 20 is one pixel too long.
    EXPECT_DEATH(CheckSpan(20, 10, {0, 0, 20, 10}, 3, 15, 20),
                 "invariant broken: rasterizer: the run row 3 columns 15..20 leaves the clip");
}

TEST(SpanCheck, DrawsOverEveryEdgeStayInsideTheClip) {
    // A rectangle and a triangle hanging over every side of a clip and of the target, through
    // the textured loops and through a custom shader. In builds with the heavy checks each run
    // they fill is checked as well.
    const RectInt clip{5, 4, 20, 12};
    // Spans x -10.3 to 49.7 and y -7.7 to 32.3, past all four sides of the 32x24 target.
    const auto quad = testing::MakeQuad({-10.3f, -7.7f, 60.0f, 40.0f});
    const RasterVertex triangle[3] = {{{-20, 30}, {0, 0}, core::Color::White()},
                                      {{15, -20}, {1, 0}, core::Color::White()},
                                      {{50, 12.5f}, {1, 1}, core::Color::White()}};
    const int indices[3] = {0, 1, 2};
    Material textured;
    Material shaded = testing::VertexColorMaterial();
    for (const Material* material : {&textured, &shaded}) {
        // A fresh target for each material, so pixels from the first cannot count for the second.
        Texture2D target(32, 24);
        const core::Color32 before{1, 2, 3, 255};
        target.Fill(before);
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, *material, clip);
        rasterizer.DrawTriangles(target, triangle, indices, *material, clip);
        int inside = 0;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const core::Color32 p = target.Pixels()[x + y * target.width()];
                if (clip.Contains(x, y)) {
                    inside += p == before ? 0 : 1;
                } else {
                    EXPECT_EQ(p, before) << "pixel " << x << "," << y << " outside the clip";
                }
            }
        }
        // All 20 * 12 = 240 pixels must have changed, which also rules out passing by drawing
        // nothing.
        EXPECT_EQ(inside, clip.width * clip.height) << "the quad covers the whole clip";
    }
}

}  // namespace
}  // namespace engine::render
