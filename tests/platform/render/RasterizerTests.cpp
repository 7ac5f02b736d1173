/*
 * Draws triangles into small textures and checks the exact bytes that result. The tests cover
 * which pixels a triangle owns, blending and rounding, texture sampling, color interpolation,
 * clipping, custom shaders and unusable input. Most follow one path: build a quad, hand its
 * vertices, indices and a material to DrawTriangles, then read the target back. Pixel rows count
 * from the bottom, while the expected pictures list the top row first. Expected numbers are worked
 * out by hand, so a change in rounding or in the rule for shared edges shows up here.
 */
#include "platform/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using core::Color;
using core::Color32;
using core::Rect;
using testing::kBlue;
using testing::kClear;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::MakeQuad;
using testing::Mask;
using testing::VertexColorMaterial;

struct CoverageCase {
    const char* label;
    int width;
    int height;
    // In pixels, with y pointing up, as x, y, width and height.
    Rect quad;
    std::vector<std::string> expected;  // top row first
};

class QuadCoverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(QuadCoverage, CoversExactlyThePixelsWhoseCentresAreInside) {
    const CoverageCase& c = GetParam();
    Texture2D target(c.width, c.height);
    Rasterizer rasterizer;
    const auto quad = MakeQuad(c.quad);
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, VertexColorMaterial());
    // A new texture starts out transparent, so a pixel that still equals kClear was not drawn.
    EXPECT_EQ(Mask(target, kClear), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Rasterizer, QuadCoverage,
    ::testing::Values(
        CoverageCase{"2x2 whole", 2, 2, {0, 0, 2, 2}, {"##", "##"}},
        CoverageCase{"4x4 whole", 4, 4, {0, 0, 4, 4}, {"####", "####", "####", "####"}},
        CoverageCase{"4x4 inner", 4, 4, {1, 1, 2, 2}, {"....", ".##.", ".##.", "...."}},
        // Edges through pixel centres: the left and top edges own them, right and bottom not.
        CoverageCase{"half-pixel edges", 4, 4, {0.5f, 0.5f, 2, 2}, {"....", "##..", "##..", "...."}},
        CoverageCase{"sub-pixel sliver", 4, 4, {1.6f, 0, 0.3f, 4}, {"....", "....", "....", "...."}},
        CoverageCase{"beyond the target", 4, 4, {-3, 2.25f, 10, 10}, {"####", "####", "....", "...."}},
        CoverageCase{"entirely outside", 4, 4, {5, 5, 2, 2}, {"....", "....", "....", "...."}}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name) {
            // Test names may hold only letters, digits and underscores, so "2x2 whole" becomes
            // "2x2_whole". The cast matters because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Every pixel of a tiling must be drawn exactly once: counted with an additive blend of 1/255.
Material CountingMaterial() {
    Material material(std::make_shared<const Shader>(
        "Test/Count",
        [](const ShaderContext&, std::span<Fragment> fragments) {
            // One step of an 8-bit channel. Color factors of One and One add it to what is there,
            // so the red byte ends up as the number of times the pixel was drawn. Alpha is simply
            // replaced.
            for (Fragment& f : fragments) f.output = {1.0f / 255.0f, 0, 0, 1};
        },
        std::vector<ShaderProperty>{},
        BlendState{true, BlendFactor::One, BlendFactor::One, BlendFactor::One, BlendFactor::Zero}));
    return material;
}

TEST(Rasterizer, SharedDiagonalIsBlendedOnceNotTwice) {
    // The diagonal of a 4x4 quad passes through the centres of the pixels (i, i).
    for (const std::vector<int>& indices :
         {std::vector<int>{0, 1, 2, 0, 2, 3}, std::vector<int>{0, 1, 3, 1, 2, 3}}) {
        // The two index lists cut the same quad along its two different diagonals, so the shared
        // edge is tried in both directions.
        Texture2D target(4, 4);
        target.Fill(kWhite);
        // Half transparent on purpose: a second blend would be visible. Over white, green falls to
        // 127 after one draw and would fall to about 63 after two.
        auto quad = MakeQuad({0, 0, 4, 4}, Color{1, 0, 0, 128.0f / 255.0f});
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(target, quad.vertices, indices,
                                 VertexColorMaterial(BlendState::AlphaBlend()));
        // Taken from the blend function itself, so this test depends only on how often a pixel is
        // blended; the arithmetic has its own test.
        const Color32 once = Rasterizer::Blend({255, 0, 0, 128}, kWhite, BlendState::AlphaBlend());
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(target.GetPixel32(x, y), once) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(Rasterizer, RandomFanTilingCoversEveryPixelExactlyOnce) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const int size = 12;
        // A fan from a random inner point to points along the border, in order around it, tiles
        // the square; half of the border points sit on pixel-centre lines to hit the tie rule.
        const auto f = static_cast<float>(size);
        struct BorderPoint {
            float perimeter;  // distance along the border, counter-clockwise from (0, 0)
            core::Vector2 position;
        };
        // The four corners are always included. Without them the outline would cut across a corner
        // and leave pixels there uncovered.
        std::vector<BorderPoint> border{{0, {0, 0}}, {f, {f, 0}}, {2 * f, {f, f}}, {3 * f, {0, f}}};
        for (int i = 0; i < 14; ++i) {
            const int side = static_cast<int>(random() % 4);
            float along = unit(random) * f;
            // Moves the point onto a pixel-centre line, for example 7.3 to 7.5. Several points may
            // end up at the same place; the triangle between them then has no area and must draw
            // nothing.
            if (random() % 2 == 0) along = std::floor(along) + 0.5f;
            // Walks the sides counter-clockwise, so the top and left sides run backwards. On side
            // 2 with along = 3 the point is (9, 12), at distance 27 along the border.
            const core::Vector2 p = side == 0   ? core::Vector2{along, 0}
                                    : side == 1 ? core::Vector2{f, along}
                                    : side == 2 ? core::Vector2{f - along, f}
                                                : core::Vector2{0, f - along};
            border.push_back({side * f + along, p});
        }
        // Neighbours in this list become the outer edge of one triangle. Unsorted, the triangles
        // would overlap and the counts would no longer be one.
        std::sort(border.begin(), border.end(),
                  [](const BorderPoint& a, const BorderPoint& b) { return a.perimeter < b.perimeter; });
        std::vector<RasterVertex> vertices;
        // Kept at least one pixel away from the border, so the fan opens to all sides. It is
        // vertex 0, and the border points follow from 1.
        vertices.push_back({{1 + unit(random) * (f - 2), 1 + unit(random) * (f - 2)}, {}, {}});
        // All 18 triangles then meet on one pixel centre, and still exactly one of them may draw
        // that pixel.
        if (seed % 3 == 0) vertices[0].position = {6.5f, 5.5f};  // a centre on every spoke
        for (const BorderPoint& b : border) vertices.push_back({b.position, {}, {}});
        std::vector<int> indices;
        const int rim = static_cast<int>(vertices.size()) - 1;
        for (int i = 0; i < rim; ++i) {
            // Alternate the winding: nothing is culled, and the tie rule must not depend on it.
            const int a = 1 + i;
            // The remainder closes the fan: with 18 border points the last triangle joins vertex
            // 18 back to vertex 1.
            const int b = 1 + (i + 1) % rim;
            if (i % 2 == 0) {
                indices.insert(indices.end(), {0, a, b});
            } else {
                indices.insert(indices.end(), {0, b, a});
            }
        }
        Texture2D target(size, size);
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(target, vertices, indices, CountingMaterial());
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // A 0 means a gap between triangles and a 2 an overlap. The assertion ends the
                // test at the first wrong pixel instead of reporting hundreds.
                ASSERT_EQ(target.GetPixel32(x, y).r, 1) << "pixel " << x << "," << y;
            }
        }
    }
}

struct BlendCase {
    const char* label;
    BlendState state;
    Color32 source;
    Color32 destination;
    Color32 expected;
};

TEST(Rasterizer, BlendValues) {
    // In the first case red is 255 * 128 / 255 = 128 and blue keeps 255 * 127 / 255 = 127. Alpha
    // is not weighted by itself: two layers of 128 give 128 + 128 * 127 / 255, about 192. Additive
    // leaves the destination's alpha alone, hence the 50 in its row.
    const BlendCase cases[] = {
        {"half red over opaque blue", BlendState::AlphaBlend(), {255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
        {"transparent leaves the pixel", BlendState::AlphaBlend(), {255, 255, 255, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"opaque replaces", BlendState::AlphaBlend(), {50, 60, 70, 255}, {1, 2, 3, 4}, {50, 60, 70, 255}},
        {"over a transparent target", BlendState::AlphaBlend(), {200, 100, 0, 64}, {0, 0, 0, 0}, {50, 25, 0, 64}},
        {"alpha accumulates coverage", BlendState::AlphaBlend(), {0, 0, 0, 128}, {255, 255, 255, 128}, {127, 127, 127, 192}},
        {"additive", BlendState::Additive(), {100, 100, 100, 128}, {200, 10, 0, 50}, {250, 60, 50, 50}},
        {"additive saturates", BlendState::Additive(), {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"blending off", BlendState::Opaque(), {1, 2, 3, 0}, {200, 200, 200, 200}, {1, 2, 3, 0}},
        {"multiply", {true, BlendFactor::DstColor, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero},
         {128, 255, 0, 255}, {255, 100, 200, 255}, {128, 100, 0, 255}},
    };
    for (const BlendCase& c : cases) {
        EXPECT_EQ(Rasterizer::Blend(c.source, c.destination, c.state), c.expected) << c.label;
    }
    // The same arithmetic when drawing: a 1x1 target with the first case.
    Texture2D target(1, 1);
    target.Fill({0, 0, 255, 255});
    // The byte color goes through floats and back on its way to the target, so this also shows
    // that no rounding error is added on that path.
    const auto quad = MakeQuad({0, 0, 1, 1}, Color32{255, 0, 0, 128}.ToColor());
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices,
                             VertexColorMaterial(BlendState::AlphaBlend()));
    EXPECT_EQ(target.GetPixel32(0, 0), (Color32{128, 0, 127, 255}));
}

TEST(Rasterizer, OutputChannelsAreClampedAndRounded) {
    EXPECT_EQ(Rasterizer::ToByte(-0.5f), 0);
    // NaN needs its own answer, because converting it to an integer is undefined in C++.
    EXPECT_EQ(Rasterizer::ToByte(std::nanf("")), 0);
    EXPECT_EQ(Rasterizer::ToByte(2.0f), 255);
    EXPECT_EQ(Rasterizer::ToByte(0.5f), 128);  // 127.5 rounds up
    // A byte turned into a float and back must be unchanged, or copies would drift.
    EXPECT_EQ(Rasterizer::ToByte(100.0f / 255.0f), 100);
}

// A 2x2 four-color texture stretched over a 4x4 target through the default UI shader.
std::vector<Color32> DrawStretched(FilterMode filter, bool flipV) {
    Texture2D target(4, 4);
    Material material;  // UI/Default
    // Without blending the sampled color is stored as it is, so the result does not depend on the
    // empty target.
    material.blend = BlendState::Opaque();
    material.SetMainTexture(testing::FourColorTexture(filter));
    auto quad = MakeQuad({0, 0, 4, 4});
    if (flipV) {
        // Swaps 0 and 1 at the corners, so the picture is read from top to bottom while the quad
        // stays where it is.
        for (auto& v : quad.vertices) v.uv.y = 1.0f - v.uv.y;
    }
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
    return target.GetPixels32();
}

TEST(Rasterizer, NearestSamplingRepeatsTexelsInBlocks) {
    const auto pixels = DrawStretched(FilterMode::Point, false);
    // Row 0 is the bottom one. Dividing a pixel coordinate by 2 gives its texel, as each texel
    // fills a 2x2 block.
    const Color32 texel[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};  // [row][column]
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixels[x + y * 4], texel[y / 2][x / 2]) << "pixel " << x << "," << y;
        }
    }
}

TEST(Rasterizer, BilinearSamplingBlendsNeighbouringTexels) {
    const auto pixels = DrawStretched(FilterMode::Bilinear, false);
    // Weights of the right column (x) and the top row (y) at the pixel centres: 0, 1/4, 3/4, 1,
    // so green = 255 * wx, blue = 255 * wy and red = 255 * ((1 - wx)(1 - wy) + wx * wy).
    const int ramp[4] = {0, 64, 191, 255};
    // At pixel (1, 1) both weights are 1/4, so red is 255 * (9/16 + 1/16) = 159. The outer pixels
    // have their centres beyond the outermost texel centres and take the edge texel unmixed, which
    // gives the weights 0 and 1.
    const int red[4][4] = {  // [y][x]
        {255, 191, 64, 0},
        {191, 159, 96, 64},
        {64, 96, 159, 191},
        {0, 64, 191, 255},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Color32 expected{static_cast<std::uint8_t>(red[y][x]),
                                   static_cast<std::uint8_t>(ramp[x]),
                                   static_cast<std::uint8_t>(ramp[y]), 255};
            EXPECT_EQ(pixels[x + y * 4], expected) << "pixel " << x << "," << y;
        }
    }
}

TEST(Rasterizer, FlippedTextureCoordinatesTurnThePictureUpsideDown) {
    const auto upright = DrawStretched(FilterMode::Point, false);
    const auto flipped = DrawStretched(FilterMode::Point, true);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(flipped[x + y * 4], upright[x + (3 - y) * 4]) << "pixel " << x << "," << y;
        }
    }
    // Blue is the upper left texel, so after the flip it is in the bottom row. This guards against
    // a flip that changes nothing in both pictures.
    EXPECT_EQ(flipped[0], kBlue);
}

TEST(Rasterizer, VertexColorsInterpolateAtPixelCentres) {
    Texture2D target(4, 2);
    auto quad = MakeQuad({0, 0, 4, 2});
    quad.vertices[0].color = Color::Black();  // left side black, right side white
    quad.vertices[1].color = Color::Black();
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, VertexColorMaterial());
    // The value is taken at the pixel centre, so neither end reaches pure black or white: 255 *
    // 0.125 = 31.9 rounds to 32, and 255 * 0.875 = 223.1 to 223.
    const std::uint8_t expected[4] = {32, 96, 159, 223};  // 255 * (x + 0.5) / 4
    // Color varies only with x, so the two rows must match even though the diagonal splits them
    // differently between the two triangles.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t v = expected[x];
            EXPECT_EQ(target.GetPixel32(x, y), (Color32{v, v, v, 255})) << "pixel " << x << "," << y;
        }
    }
}

TEST(Rasterizer, UiTrianglesAreSkippedOnlyWhenAllThreeVerticesAreClear) {
    // Under the UI shader a clear vertex still shares the triangle with visible ones: only a
    // triangle whose three vertices are clear may be left out.
    Texture2D target(4, 1);
    Material ui(Shader::UIDefault());
    auto quad = MakeQuad({0, 0, 4, 1}, Color{1, 0, 0, 1});
    // Clears the two left corners and leaves the right ones red, so each triangle keeps at least
    // one visible vertex.
    quad.vertices[0].color = Color::Clear();
    quad.vertices[1].color = Color::Clear();
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, ui);
    EXPECT_EQ(target.GetPixel32(0, 0).a, 32);  // an eighth of the way from clear to red
    EXPECT_EQ(target.GetPixel32(3, 0).a, 223);
    // Color and alpha are both 7/8 here, and blending multiplies them: 255 * 0.875 * 0.875 is
    // about 195.
    EXPECT_GT(target.GetPixel32(3, 0).r, 150);

    // All clear: the picture stays as it was, blended or not.
    Texture2D painted(4, 1);
    // A visible background is needed, since drawing nothing on a transparent target would look the
    // same as writing clear pixels.
    for (auto& p : painted.Pixels()) p = kBlue;
    auto clear = MakeQuad({0, 0, 4, 1}, Color::Clear());
    rasterizer.DrawTriangles(painted, clear.vertices, clear.indices, ui);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(painted.GetPixel32(x, 0), kBlue) << x;
    // An opaque material writes clear vertices like any other.
    Material opaque(Shader::UIDefault());
    // Leaving a clear triangle out is only right when blending would keep the pixel. Without
    // blending the clear color itself is the result, so it has to be written.
    opaque.blend = BlendState::Opaque();
    rasterizer.DrawTriangles(painted, clear.vertices, clear.indices, opaque);
    EXPECT_EQ(painted.GetPixel32(1, 0), kClear);
}

TEST(Rasterizer, ClipRectangleLimitsTheDraw) {
    struct ClipCase {
        RectInt clip;
        std::vector<std::string> expected;
    };
    // The second rectangle reaches outside the target: columns 2 to 11 and rows -5 to 1 are cut to
    // columns 2 to 3 and rows 0 to 1. The third has no width and must draw nothing, not count as
    // having no clip.
    const ClipCase cases[] = {
        {{1, 1, 2, 2}, {"....", ".##.", ".##.", "...."}},
        {{2, -5, 10, 7}, {"....", "....", "..##", "..##"}},
        {{0, 0, 0, 4}, {"....", "....", "....", "...."}},
    };
    for (const ClipCase& c : cases) {
        Texture2D target(4, 4);
        const auto quad = MakeQuad({0, 0, 4, 4});
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, VertexColorMaterial(), c.clip);
        EXPECT_EQ(Mask(target, kClear), c.expected);
    }
}

// A shader's draw state lives for one draw: made on its first run, seen by the draw's other
// runs, and gone at the next draw, which sees the material's new values.
TEST(Rasterizer, ShaderDrawStateIsKeptForOneDrawOnly) {
    struct Level : ShaderDrawState {
        float value = 0;
        int runs = 0;
    };
    // Static, so the shader function can reach it without a capture.
    static int made = 0;
    Material material(std::make_shared<const Shader>(
        "Test/DrawState",
        [](const ShaderContext& context, std::span<Fragment> fragments) {
            // The slot is empty when a draw begins, so only the first run gets here; later runs of
            // the same draw find the state already made.
            if (!context.drawState) {
                auto state = std::make_unique<Level>();
                state->value = context.material.GetFloat("_Level");
                context.drawState = std::move(state);
                ++made;
            }
            // The cast holds because this shader is the one that filled the slot, and it puts
            // nothing but a Level there.
            auto& state = static_cast<Level&>(*context.drawState);
            ++state.runs;
            // Red carries the level read at the first run, and green the number of the run that
            // wrote the pixel, as a byte.
            for (Fragment& f : fragments) f.output = {state.value, static_cast<float>(state.runs) / 255.0f, 0, 1};
        },
        std::vector<ShaderProperty>{}, BlendState::Opaque()));
    Texture2D target(3, 3);
    const auto quad = MakeQuad({0, 0, 3, 3});
    Rasterizer rasterizer;
    for (const float level : {0.2f, 0.6f}) {
        // If state survived into the second draw, red would still show 0.2 instead of 0.6.
        material.SetFloat("_Level", level);
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
        EXPECT_EQ(target.GetPixel32(0, 0).r, Rasterizer::ToByte(level)) << "the draw's own value";
        int lastRun = 0;
        // The highest run number found in the picture. If each run had its own state, it would be
        // 1 throughout.
        for (const Color32& p : target.GetPixels32()) lastRun = std::max(lastRun, static_cast<int>(p.g));
        EXPECT_GE(lastRun, 3) << "the three rows' runs share one state";
    }
    EXPECT_EQ(made, 2);
}

TEST(Rasterizer, CustomShaderSeesPositionsAndDestinationAndMayDiscard) {
    // Keeps a checkerboard, and writes the destination's red channel into green.
    Material material(std::make_shared<const Shader>(
        "Test/Checker",
        [](const ShaderContext& context, std::span<Fragment> fragments) {
            // The test never sets this property, so it reads the declared default of 0.5, which
            // becomes the 128 expected in red.
            const float level = context.material.GetFloat("_Level");
            for (Fragment& f : fragments) {
                // A discarded fragment leaves its pixel alone whatever the output holds, which is
                // why those squares keep the fill color.
                f.discard = (f.x + f.y) % 2 == 1;
                // The destination arrives as bytes and has to be scaled to the 0 to 1 range of the
                // output. Dividing y by 3 gives 0, 85, 170 and 255 for the four rows.
                f.output = {level, f.destination.r / 255.0f, f.y / 3.0f, 1};
            }
        },
        std::vector<ShaderProperty>{{"_Level", ShaderPropertyType::Float, {0.5f, 0, 0, 0}}},
        BlendState::Opaque()));
    Texture2D target(4, 4);
    target.Fill({10, 0, 0, 255});
    const auto quad = MakeQuad({0, 0, 4, 4});
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Color32 expected = (x + y) % 2 == 1
                                         ? Color32{10, 0, 0, 255}
                                         : Color32{128, 10, static_cast<std::uint8_t>(y * 85), 255};
            EXPECT_EQ(target.GetPixel32(x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

TEST(Rasterizer, BadInputIsSkippedSafely) {
    core::Log::SetEcho(false);
    core::LogCapture log;
    Texture2D target(4, 4);
    Rasterizer rasterizer;
    auto quad = MakeQuad({0, 0, 4, 4});
    const std::vector<int> badIndices{0, 1, 7};
    rasterizer.DrawTriangles(target, quad.vertices, badIndices, VertexColorMaterial());
    EXPECT_TRUE(log.Contains("triangle index 7 is outside 4 vertices"));

    // Coordinates that are not finite or far too large cannot be turned into pixel bounds, so
    // triangles using them must be dropped before that conversion.
    quad.vertices[2].position = {std::nanf(""), 1};
    quad.vertices[3].position = {1e30f, 0};
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, VertexColorMaterial());
    // Three points on one line enclose no area, and an edge calculation dividing by that area
    // would divide by zero.
    const std::vector<RasterVertex> line{{{0, 0}, {}, {}}, {{2, 2}, {}, {}}, {{4, 4}, {}, {}}};
    const std::vector<int> one{0, 1, 2};
    rasterizer.DrawTriangles(target, line, one, VertexColorMaterial());
    // The draws above share one target, so a single check shows that none of them wrote a pixel.
    EXPECT_EQ(Mask(target, kClear), (std::vector<std::string>{"....", "....", "....", "...."}));

    Texture2D empty(0, 0);
    // Uses fresh corners because the earlier quad now holds unusable positions. The temporary
    // lives until the call returns, so the rasterizer can read from it.
    rasterizer.DrawTriangles(empty, MakeQuad({0, 0, 4, 4}).vertices, quad.indices,
                             VertexColorMaterial());
    EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
}  // namespace engine::render
