#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TexturedSpan.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using core::Color;
using core::Color32;
using core::Vector2;

std::uint8_t RandomByte(std::mt19937& random) { return static_cast<std::uint8_t>(random() & 255); }

// Random pixels; a third of them fully transparent and a third opaque, so the blend shortcuts
// are taken as often as the general case.
std::shared_ptr<Texture2D> RandomTexture(std::mt19937& random, int width, int height) {
    auto texture = std::make_shared<Texture2D>(width, height);
    for (Color32& p : texture->Pixels()) {
        p = {RandomByte(random), RandomByte(random), RandomByte(random), RandomByte(random)};
        const int kind = static_cast<int>(random() % 3);
        if (kind == 0) p.a = 0;
        if (kind == 1) p.a = 255;
    }
    return texture;
}

void FillRandom(std::mt19937& random, Texture2D& target) {
    for (Color32& p : target.Pixels()) {
        p = {RandomByte(random), RandomByte(random), RandomByte(random), RandomByte(random)};
    }
}

// Counts the pixels that differ and reports the first few.
int CountDifferences(const Texture2D& actual, const Texture2D& expected) {
    int differences = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const Color32 a = actual.Pixels()[x + y * actual.width()];
            const Color32 e = expected.Pixels()[x + y * actual.width()];
            if (a == e) continue;
            if (++differences <= 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << a << " instead of " << e;
            }
        }
    }
    return differences;
}

// --- The arithmetic shared by the loops -------------------------------------------------------

TEST(TexturedSpanArithmetic, AlphaOverEqualsTheGeneralBlendForEveryChannelAndAlpha) {
    // Every source channel, source alpha and destination channel; the destination alpha takes
    // the destination channel's value, which covers all its values too.
    for (int a = 0; a < 256; ++a) {
        for (int s = 0; s < 256; ++s) {
            for (int d = 0; d < 256; ++d) {
                const Color32 source{static_cast<std::uint8_t>(s), 0, 255,
                                     static_cast<std::uint8_t>(a)};
                const Color32 destination{static_cast<std::uint8_t>(d), 255, 0,
                                          static_cast<std::uint8_t>(d)};
                const Color32 fast = span::AlphaOver(source, destination);
                const Color32 general =
                    Rasterizer::Blend(source, destination, BlendState::AlphaBlend());
                if (fast != general) {
                    FAIL() << "source " << source << " over " << destination << ": " << fast
                           << " instead of " << general;
                }
            }
        }
    }
    // The loops skip transparent texels and copy opaque ones: both exact.
    EXPECT_EQ(span::AlphaOver({9, 8, 7, 0}, {1, 2, 3, 4}), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(span::AlphaOver({9, 8, 7, 255}, {1, 2, 3, 4}), (Color32{9, 8, 7, 255}));
}

TEST(TexturedSpanArithmetic, ColorFactorsRoundOnceAndWhiteKeepsTheTexel) {
    const int one = kFactorOne;
    EXPECT_EQ(span::PixelFactor(span::FixedColor(1.0f), span::TintFactor(1.0f)), one);
    EXPECT_EQ(span::PixelFactor(span::FixedColor(0.5f), span::TintFactor(0.5f)), one / 4);
    EXPECT_EQ(span::PixelFactor(span::FixedColor(0.0f), one), 0);
    // A pixel's color is clamped to 0..1 after interpolation; NaN counts as 0.
    EXPECT_EQ(span::PixelFactor(span::FixedColor(2.0f), one), one);
    EXPECT_EQ(span::PixelFactor(span::FixedColor(-1.0f), one), 0);
    EXPECT_EQ(span::PixelFactor(span::FixedColor(1e30f), one), one);
    EXPECT_EQ(span::FixedColor(std::nanf("")), 0);
    // Halfway between an over-bright and a dark corner is 0.75, not the clamped corners' 0.5.
    EXPECT_EQ(span::PixelFactor((span::FixedColor(2.0f) + span::FixedColor(-0.5f)) / 2, one),
              3 * one / 4);
    EXPECT_EQ(span::TintFactor(7.0f), one);
    EXPECT_EQ(span::TintFactor(std::nanf("")), 0);
    for (int t = 0; t < 256; ++t) {
        ASSERT_EQ(span::Scale(t, one), t);
        ASSERT_EQ(span::Scale(t, 0), 0);
        // Half of t, rounded to nearest with halves up.
        ASSERT_EQ(span::Scale(t, one / 2), (t + 1) / 2);
    }
}

TEST(TexturedSpanArithmetic, DrawnBlendEqualsTheGeneralBlendForEverySourceAndAlpha) {
    // A 256x256 picture holding every channel value (x) at every alpha (y), drawn at scale 1 over
    // random pixels: the row loops blend two pixels at a time, and each must equal Blend.
    auto every = std::make_shared<Texture2D>(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            every->SetPixel32(x, y,
                              {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x),
                               static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(y)});
        }
    }
    Material material;
    material.SetMainTexture(every);
    const auto quad = testing::MakeQuad({0, 0, 256, 256});
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Texture2D target(256, 256);
        FillRandom(random, target);
        const std::vector<Color32> before = target.GetPixels32();
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const Color32 expected =
                Rasterizer::Blend(every->Pixels()[i], before[i], BlendState::AlphaBlend());
            ASSERT_EQ(target.Pixels()[i], expected) << "pixel " << i;
        }
    }
}

// --- Rectangles against their two triangles ---------------------------------------------------

struct RandomQuad {
    std::vector<RasterVertex> vertices;
    std::vector<int> indices;
};

// A screen-aligned rectangle at sub-pixel positions with affine texture coordinates (scaled,
// flipped, turned a quarter, reaching past the texture) and affine vertex colors, split along
// either diagonal, in either winding.
RandomQuad MakeRandomRectangle(std::mt19937& random, int size) {
    std::uniform_real_distribution<float> place(-4.0f, static_cast<float>(size) + 4.0f);
    auto snapToGrid = [&](float v) {  // half the corners exactly on pixel-centre lines
        return random() % 2 == 0 ? std::floor(v) + 0.5f : std::round(v * 256.0f) / 256.0f;
    };
    float x0 = snapToGrid(place(random));
    float x1 = snapToGrid(place(random));
    float y0 = snapToGrid(place(random));
    float y1 = snapToGrid(place(random));
    if (x0 == x1) x1 += 1.0f;
    if (y0 == y1) y1 += 1.0f;
    std::uniform_real_distribution<float> coordinate(-0.5f, 1.5f);
    const Vector2 origin{coordinate(random), coordinate(random)};
    Vector2 across{coordinate(random) - origin.x, 0};
    Vector2 up{0, coordinate(random) - origin.y};
    if (random() % 4 == 0) {  // a quarter turn: u runs up the rectangle, v across it
        std::swap(across.x, across.y);
        std::swap(up.x, up.y);
    }
    // Colors in steps of 1/64 so that the fourth corner is exactly affine.
    auto level = [&] { return static_cast<float>(random() % 33) / 64.0f; };
    const Color base{level(), level(), level(), level()};
    const Color alongX{level(), level(), level(), level()};
    const Color alongY{level(), level(), level(), level()};
    const Vector2 cornerPos[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    const int along[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // (x, y) steps of each corner
    RandomQuad q;
    for (int i = 0; i < 4; ++i) {
        const float sx = static_cast<float>(along[i][0]);
        const float sy = static_cast<float>(along[i][1]);
        const Vector2 uv{origin.x + across.x * sx + up.x * sy,
                         origin.y + across.y * sx + up.y * sy};
        const Color color = base + alongX * sx + alongY * sy;
        q.vertices.push_back({cornerPos[i], uv, color});
    }
    // Mesh quads, the other diagonal, and the UI's vertex helper order.
    const std::vector<int> orders[3] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}, {0, 1, 2, 2, 3, 0}};
    q.indices = orders[random() % 3];
    if (random() % 2 == 0) {
        std::swap(q.indices[1], q.indices[2]);
        std::swap(q.indices[4], q.indices[5]);
    }
    return q;
}

BlendState RandomBlend(std::mt19937& random) {
    switch (random() % 4) {
        case 0:
            return BlendState::Opaque();
        case 1:
            return BlendState::Additive();
        default:
            return BlendState::AlphaBlend();
    }
}

TEST(TexturedSpan, RectanglesDrawTheSamePixelsAsTheirTwoTriangles) {
    const std::uint32_t firstSeed = 1000;
    for (std::uint32_t seed = firstSeed; seed < firstSeed + 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const int size = 6 + static_cast<int>(random() % 20);
        auto texture = RandomTexture(random, 1 + static_cast<int>(random() % 9),
                                     1 + static_cast<int>(random() % 9));
        texture->filterMode = random() % 2 == 0 ? FilterMode::Point : FilterMode::Bilinear;
        texture->wrapMode = random() % 2 == 0 ? TextureWrapMode::Clamp : TextureWrapMode::Repeat;
        Material material(random() % 3 == 0 ? Shader::BlitCopy() : Shader::UIDefault());
        material.SetMainTexture(texture);
        material.SetColor({0.25f + static_cast<float>(random() % 4) * 0.25f, 1.0f, 0.6f,
                           random() % 2 == 0 ? 1.0f : 0.7f});
        material.blend = RandomBlend(random);
        const RandomQuad quad = MakeRandomRectangle(random, size);
        std::optional<RectInt> clip;
        if (random() % 3 == 0) {
            clip = RectInt{static_cast<int>(random() % size) - 2,
                           static_cast<int>(random() % size) - 2, static_cast<int>(random() % size),
                           static_cast<int>(random() % size)};
        }
        Texture2D whole(size, size);
        FillRandom(random, whole);
        Texture2D halves = whole;
        const Texture2D before = whole;
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(whole, quad.vertices, quad.indices, material, clip);
        rasterizer.DrawTrianglesSeparately(halves, quad.vertices, quad.indices, material, clip);
        ASSERT_EQ(CountDifferences(whole, halves), 0);
    }
}

TEST(TexturedSpan, RectanglesCoverTheSamePixelsAsTheirTwoTriangles) {
    // Coverage alone, counted: every pixel of the rectangle once, nothing outside it.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        RandomQuad quad = MakeRandomRectangle(random, 10);
        for (RasterVertex& v : quad.vertices) v.color = Color::White();
        Material material(Shader::UIDefault());
        material.blend = {true, BlendFactor::One, BlendFactor::One, BlendFactor::One,
                          BlendFactor::One};
        auto one = std::make_shared<Texture2D>(1, 1);
        one->Fill({1, 1, 1, 1});
        material.SetMainTexture(one);
        Texture2D whole(10, 10);
        Texture2D halves(10, 10);
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(whole, quad.vertices, quad.indices, material);
        rasterizer.DrawTrianglesSeparately(halves, quad.vertices, quad.indices, material);
        for (const Color32& p : whole.Pixels()) ASSERT_LE(p.r, 1);
        ASSERT_EQ(CountDifferences(whole, halves), 0);
    }
}

// --- The loops against the UI shader's own fragment function ----------------------------------

// Runs the UI shader's function on fragments, as any custom shader is run, so its texture
// coordinates come from the interpolated fragments instead of the integer planes.
Material FragmentUIMaterial() {
    return Material(std::make_shared<const Shader>(
        "Test/UIByFragments",
        [](const ShaderContext& context, std::span<Fragment> fragments) {
            Shader::UIDefault()->Run(context, fragments);
        },
        Shader::UIDefault()->properties(), BlendState::AlphaBlend()));
}

TEST(TexturedSpan, RowLoopsMatchTheUIShaderOnFragments) {
    // Power-of-two sizes and coordinates in 1/64 steps, at which both ways are exact: any
    // difference is a fault in the loops' sampling, tint, color or blending.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const int tw = 1 << (random() % 5);
        const int th = 1 << (random() % 5);
        auto texture = RandomTexture(random, tw, th);
        // Every fourth texture has one color throughout, so its rows are drawn as solid spans.
        if (seed % 4 == 0) texture->Fill(texture->Pixels()[0]);
        texture->filterMode = random() % 2 == 0 ? FilterMode::Point : FilterMode::Bilinear;
        texture->wrapMode = random() % 2 == 0 ? TextureWrapMode::Clamp : TextureWrapMode::Repeat;
        const int w = 1 << (1 + random() % 5);
        const int h = 1 << (1 + random() % 4);
        const float x0 = static_cast<float>(random() % 8);
        const float y0 = static_cast<float>(random() % 8);
        auto step = [&] {
            return static_cast<float>(static_cast<int>(random() % 129) - 32) / 64.0f;
        };
        const Vector2 uv0{step(), step()};
        Vector2 across{step() - uv0.x, 0};
        Vector2 up{0, step() - uv0.y};
        if (random() % 3 == 0) {
            std::swap(across.x, across.y);
            std::swap(up.x, up.y);
        }
        auto level = [&] { return static_cast<float>(random() % 17) / 16.0f; };
        const Color c0{level(), level(), level(), level()};
        const Color cx =
            random() % 2 == 0 ? Color{0, 0, 0, 0} : Color{level(), -level(), 0, -level()} * 0.5f;
        std::vector<RasterVertex> vertices{
            {{x0, y0}, uv0, c0},
            {{x0, y0 + h}, {uv0.x + up.x, uv0.y + up.y}, c0},
            {{x0 + w, y0 + h}, {uv0.x + across.x + up.x, uv0.y + across.y + up.y}, c0 + cx},
            {{x0 + w, y0}, {uv0.x + across.x, uv0.y + across.y}, c0 + cx}};
        const std::vector<int> indices{0, 1, 2, 0, 2, 3};
        // Any tint, and any constant vertex color: both are taken exactly on either way.
        std::uniform_real_distribution<float> any(-0.1f, 1.1f);
        const Color tint{any(random), any(random), any(random), any(random)};
        if (cx == Color{0, 0, 0, 0}) {
            const Color c{any(random), any(random), any(random), any(random)};
            for (RasterVertex& v : vertices) v.color = c;
        }

        Material loops(Shader::UIDefault());
        Material fragments = FragmentUIMaterial();
        for (Material* m : {&loops, &fragments}) {
            m->SetMainTexture(texture);
            m->SetColor(tint);
        }
        Texture2D expected(48, 32);
        FillRandom(random, expected);
        Texture2D actual = expected;
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(actual, vertices, indices, loops);
        rasterizer.DrawTriangles(expected, vertices, indices, fragments);
        ASSERT_EQ(CountDifferences(actual, expected), 0);
        // The triangles one by one give the same pixels (no rectangle shortcut involved).
        Texture2D separately = expected;
        FillRandom(random, separately);
        Texture2D reference = separately;
        rasterizer.DrawTrianglesSeparately(separately, vertices, indices, loops);
        rasterizer.DrawTriangles(reference, vertices, indices, fragments);
        ASSERT_EQ(CountDifferences(separately, reference), 0);
    }
}

// --- Copies, shortcuts and hostile input ------------------------------------------------------

TEST(TexturedSpan, SolidSpansOfAUniformTextureAreItsSampledSpans) {
    // A texture of one color drawn as solid spans (uniform) and sampled texel by texel, over
    // every blend, with a constant and a varying vertex color, with both filters.
    std::mt19937 random(31);
    const Color32 colors[] = {{200, 100, 50, 255}, {200, 100, 50, 0}, {200, 100, 50, 99}};
    const BlendState blends[] = {BlendState::AlphaBlend(), BlendState::Opaque(),
                                 BlendState::Additive()};
    for (const Color32 color : colors) {
        std::vector<Color32> texels(12, color);
        for (const BlendState& blend : blends) {
            for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
                for (bool varies : {false, true}) {
                    SpanSource source;
                    source.pixels = texels.data();
                    source.width = 4;
                    source.height = 3;
                    source.filter = filter;
                    source.blend = blend;
                    source.tint[1] = span::TintFactor(0.7f);
                    TexturedSpan run;
                    run.count = 301;  // more than one chunk
                    run.u = -(std::int64_t{5} << kCoordFraction);
                    run.du = std::int64_t{3} << (kCoordFraction - 4);
                    run.v = std::int64_t{1} << kCoordFraction;
                    run.dv = varies ? std::int64_t{1} << (kCoordFraction - 6) : 0;
                    for (int c = 0; c < 4; ++c) run.color[c] = span::FixedColor(0.9f);
                    if (varies) {
                        run.colorVaries = true;
                        run.dcolor[3] = -span::FixedColor(0.003f);
                    }
                    Texture2D sampled(run.count, 1);
                    FillRandom(random, sampled);
                    Texture2D solid = sampled;
                    run.pixels = sampled.Pixels().data();
                    run.Draw(source);
                    source.uniform = true;
                    source.texel = color;
                    run.pixels = solid.Pixels().data();
                    run.Draw(source);
                    ASSERT_EQ(CountDifferences(solid, sampled), 0);
                }
            }
        }
    }
}

TEST(TexturedSpan, OneDifferentTexelIsSampledNotTakenForTheRest) {
    // Only the last texel differs: a texture scanned for one color must not miss it.
    auto texture = std::make_shared<Texture2D>(4, 4);
    texture->Fill({255, 255, 255, 255});
    texture->SetPixel32(3, 3, {255, 0, 0, 255});
    EXPECT_FALSE(IsUniform(texture->Pixels().data(), texture->Pixels().size()));
    Material copy(Shader::BlitCopy());
    copy.SetMainTexture(texture);
    const auto quad = testing::MakeQuad({0, 0, 4, 4});
    Texture2D target(4, 4);
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, copy);
    EXPECT_EQ(target.GetPixels32(), texture->GetPixels32());
}

TEST(TexturedSpan, SameSizeCopiesAreExactForBothFilters) {
    std::mt19937 random(5);
    const auto texture = RandomTexture(random, 37, 23);
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        texture->filterMode = filter;
        const auto quad = testing::MakeQuad({0, 0, 37, 23});
        Material copy(Shader::BlitCopy());
        copy.SetMainTexture(texture);
        Texture2D target(37, 23);
        target.Fill({1, 2, 3, 4});
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(target, quad.vertices, quad.indices, copy);
        EXPECT_EQ(target.GetPixels32(), texture->GetPixels32());

        // The UI shader blends the same texels over a background: transparent texels keep it.
        Material ui;
        ui.SetMainTexture(texture);
        Texture2D over(37, 23);
        over.Fill({10, 20, 30, 40});
        rasterizer.DrawTriangles(over, quad.vertices, quad.indices, ui);
        for (std::size_t i = 0; i < over.Pixels().size(); ++i) {
            const Color32 expected =
                Rasterizer::Blend(texture->Pixels()[i], {10, 20, 30, 40}, BlendState::AlphaBlend());
            ASSERT_EQ(over.Pixels()[i], expected) << "pixel " << i;
        }
    }
}

TEST(TexturedSpan, ShiftedByHalfATexelBilinearAveragesNeighbours) {
    // Moved right by half a pixel at scale 1, each pixel is the rounded mean of two texels.
    auto texture = std::make_shared<Texture2D>(4, 1);
    texture->SetPixels32(
        std::vector<Color32>{{0, 0, 0, 255}, {100, 0, 0, 255}, {201, 0, 0, 255}, {255, 0, 0, 255}});
    Material material;
    material.SetMainTexture(texture);
    const auto quad = testing::MakeQuad({0.5f, 0, 4, 1});
    Texture2D target(5, 1);
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
    // Pixel 0's centre is on the quad's left edge, so it is drawn, clamped to the first texel;
    // pixel 4's is on the right edge, so it is not.
    const std::uint8_t expected[4] = {0, 50, 151, 228};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(target.GetPixel32(x, 0), (Color32{expected[x], 0, 0, 255})) << "pixel " << x;
    }
    EXPECT_EQ(target.GetPixel32(4, 0), testing::kClear);
}

TEST(TexturedSpan, HostileCoordinatesStayInsideTheTexture) {
    std::mt19937 random(9);
    const auto texture = RandomTexture(random, 3, 5);
    int lowest[4] = {255, 255, 255, 255};
    int highest[4] = {0, 0, 0, 0};
    for (const Color32& t : texture->Pixels()) {
        const int c[4] = {t.r, t.g, t.b, t.a};
        for (int k = 0; k < 4; ++k) {
            lowest[k] = std::min(lowest[k], c[k]);
            highest[k] = std::max(highest[k], c[k]);
        }
    }
    const float hostile[] = {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f, 3e9f, 1e-30f};
    for (TextureWrapMode wrap : {TextureWrapMode::Clamp, TextureWrapMode::Repeat}) {
        for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
            texture->wrapMode = wrap;
            texture->filterMode = filter;
            Material material(Shader::BlitCopy());
            material.SetMainTexture(texture);
            for (float value : hostile) {
                auto quad = testing::MakeQuad({0, 0, 8, 8});
                quad.vertices[1].uv = {value, 0.5f};
                quad.vertices[2].uv = {0.5f, value};
                Texture2D target(8, 8);
                target.Fill({1, 1, 1, 1});  // outside the texture's range: lowest is 0
                Rasterizer rasterizer;
                rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
                // A sliver: huge coordinate steps across a sub-pixel width.
                const std::vector<RasterVertex> sliver{{{0, 0}, {0, 0}, Color::White()},
                                                       {{8, 8}, {value, -value}, Color::White()},
                                                       {{0.01f, 0}, {1e6f, 1}, Color::White()}};
                rasterizer.DrawTriangles(target, sliver, std::vector<int>{0, 1, 2}, material);
                for (const Color32& p : target.Pixels()) {
                    if (p == Color32{1, 1, 1, 1}) continue;  // not drawn
                    if (filter == FilterMode::Point) {
                        bool isTexel = false;
                        for (const Color32& t : texture->Pixels()) isTexel = isTexel || p == t;
                        ASSERT_TRUE(isTexel) << p;
                    } else {
                        const int c[4] = {p.r, p.g, p.b, p.a};
                        for (int k = 0; k < 4; ++k) {
                            ASSERT_GE(c[k], lowest[k]) << p;
                            ASSERT_LE(c[k], highest[k]) << p;
                        }
                    }
                }
            }
        }
    }
}

// FNV-1a over every channel of every pixel.
std::uint64_t FrameHash(const Texture2D& frame) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const Color32& p : frame.Pixels()) {
        for (std::uint8_t c : {p.r, p.g, p.b, p.a}) hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

TEST(TexturedSpan, AFixedSceneHasTheSamePixelsOnEveryBuild) {
    // Stretched, shrunk, shifted by fractions, turned, tinted, gradient-colored, wrapped quads and
    // a few triangles: the whole integer arithmetic of the loops in one picture. Any compiler,
    // machine or optimisation must give this hash; a change of the arithmetic shows here first,
    // with the new value to pin deliberately. The texture and the starting frame come from the
    // Mersenne Twister's raw output and the placement from the app's Random, both of which a seed
    // replays alike with every standard library.
    std::mt19937 random(77);
    core::Random::InitState(77);
    auto texture = RandomTexture(random, 13, 9);
    Texture2D frame(64, 48);
    FillRandom(random, frame);
    Rasterizer rasterizer;
    for (int i = 0; i < 40; ++i) {
        texture->filterMode = i % 3 == 0 ? FilterMode::Point : FilterMode::Bilinear;
        texture->wrapMode = i % 4 == 0 ? TextureWrapMode::Repeat : TextureWrapMode::Clamp;
        Material material(i % 5 == 0 ? Shader::BlitCopy() : Shader::UIDefault());
        material.SetMainTexture(texture);
        material.SetColor({1.0f - i / 80.0f, 0.9f, 1.0f, i % 2 == 0 ? 1.0f : 0.6f});
        auto at = [] { return core::Random::Range(-8.0f, 60.0f); };
        auto uv = [] { return core::Random::Range(-0.3f, 1.3f); };
        const float x = at(), y = at(), w = 2 + at() / 2, h = 2 + at() / 2;
        std::vector<RasterVertex> vertices{
            {{x, y}, {uv(), uv()}, Color::White()},
            {{x, y + h}, {uv(), uv()}, Color::White()},
            {{x + w, y + h}, {uv(), uv()}, Color{0.5f, 1, 0.25f, 1}},
            {{x + w, y}, {uv(), uv()}, Color::White()}};
        const std::vector<int> indices =
            i % 7 == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
        rasterizer.DrawTriangles(frame, vertices, indices, material);
        // The same corners as an exact rectangle with affine coordinates.
        auto rectangle = testing::MakeQuad({x + 0.3f, y - 0.6f, w, h});
        rasterizer.DrawTriangles(frame, rectangle.vertices, rectangle.indices, material);
    }
    EXPECT_EQ(FrameHash(frame), 4608649160996113027ull)
        << "hash of the frame: " << FrameHash(frame);
}

TEST(TexturedSpan, OneTexelRunsMatchTheUIShaderOnFragments) {
    // The white texture of untextured graphics and other textures of one color: under every
    // filter, wrap, blend and constant vertex color, in runs longer than a chunk, at sub-pixel
    // corners, the shortcut gives the shader's pixels.
    std::mt19937 random(77);
    std::uniform_real_distribution<float> any(-0.1f, 1.1f);
    std::uniform_real_distribution<float> corner(-3.0f, 3.0f);
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // One texel; a few texels of one color (drawn as one); a few with one apart (not).
        const int side = i % 3 == 0 ? 1 : (i % 3 == 1 ? 4 : 3);
        auto texel = RandomTexture(random, side, side);
        texel->Fill(Color32::FromColor(i % 4 == 0 ? Color{1, 1, 1, 1}
                                                  : Color{any(random), any(random), any(random), any(random)}));
        if (side == 3) texel->SetPixel(1, 2, {0.2f, 0.9f, 0.4f, 0.5f});
        texel->filterMode = i % 2 == 0 ? FilterMode::Point : FilterMode::Bilinear;
        texel->wrapMode = (i / 2) % 2 == 0 ? TextureWrapMode::Clamp : TextureWrapMode::Repeat;
        const Color c = i % 8 < 4 ? Color::White() : Color{any(random), any(random), any(random), any(random)};
        const float x0 = corner(random), y0 = corner(random);
        const float x1 = 300.0f + corner(random), y1 = 9.0f + corner(random);
        const std::vector<RasterVertex> vertices{
            {{x0, y0}, {0, 0}, c}, {{x0, y1}, {0, 1}, c}, {{x1, y1}, {1, 1}, c}, {{x1 - 40.0f, y0}, {1, 0}, c}};
        const std::vector<int> indices{0, 1, 2, 0, 2, 3};
        Material loops(Shader::UIDefault());
        Material fragments = FragmentUIMaterial();
        const BlendState blend = RandomBlend(random);
        const Color tint = i % 3 == 0 ? Color::White() : Color{any(random), 1.0f, 0.5f, any(random)};
        for (Material* m : {&loops, &fragments}) {
            m->SetMainTexture(texel);
            m->SetColor(tint);
            m->blend = blend;
        }
        Texture2D expected(300, 12);
        FillRandom(random, expected);
        Texture2D actual = expected;
        Rasterizer rasterizer;
        rasterizer.DrawTriangles(actual, vertices, indices, loops);
        rasterizer.DrawTriangles(expected, vertices, indices, fragments);
        ASSERT_EQ(CountDifferences(actual, expected), 0);
    }
}

TEST(TexturedSpan, EmptyTextureDrawsTransparentBlack) {
    core::Log::SetEcho(false);
    core::LogCapture log;
    auto empty = std::make_shared<Texture2D>(0, 0);
    Material material;
    material.SetMainTexture(empty);
    Texture2D target(2, 2);
    target.Fill({10, 20, 30, 255});
    const auto quad = testing::MakeQuad({0, 0, 2, 2});
    Rasterizer rasterizer;
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
    EXPECT_EQ(target.GetPixels32(), std::vector<Color32>(4, Color32{10, 20, 30, 255}));
    material.blend = BlendState::Opaque();
    rasterizer.DrawTriangles(target, quad.vertices, quad.indices, material);
    EXPECT_EQ(target.GetPixels32(), std::vector<Color32>(4, testing::kClear));
}

}  // namespace
}  // namespace engine::render
