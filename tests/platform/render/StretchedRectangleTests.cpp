#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/StretchedRectangle.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TexturedSpan.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using core::Color32;

constexpr std::int64_t kTexel = std::int64_t{1} << kCoordFraction;
constexpr std::int64_t kColorOne = std::int64_t{1} << kColorFraction;

// Random texels: a third transparent, a third opaque, the rest in between, so every blend
// shortcut and the general blend are all taken.
std::vector<Color32> RandomTexels(std::mt19937& random, int count) {
    std::vector<Color32> texels(static_cast<std::size_t>(count));
    for (Color32& t : texels) {
        t = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
             static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
        if (random() % 3 == 0) t.a = 0;
        if (random() % 3 == 1) t.a = 255;
    }
    return texels;
}

// The plain per-pixel arithmetic of a textured pixel, one channel at a time. Bilinear: the four
// taps wrapped or clamped, weighed by (256 - w) and w in each direction, rounded once, scaled by
// the color factor and blended by the general blend.
Color32 ReferencePixel(const SpanSource& s, std::int64_t u, std::int64_t v, const int factor[4],
                       Color32 destination) {
    if (s.filter == FilterMode::Point) {
        // The texel the coordinate falls in, wrapped or clamped.
        const Color32 t = s.pixels[span::Reduce(u >> kCoordFraction, s.width, s.wrap) +
                                   span::Reduce(v >> kCoordFraction, s.height, s.wrap) * s.width];
        const Color32 shaded{span::Scale(t.r, factor[0]), span::Scale(t.g, factor[1]),
                             span::Scale(t.b, factor[2]), span::Scale(t.a, factor[3])};
        return Rasterizer::Blend(shaded, destination, s.blend);
    }
    const std::int64_t fx = (u >> (kCoordFraction - 8)) - 128;
    const std::int64_t fy = (v >> (kCoordFraction - 8)) - 128;
    const int x[2] = {span::Reduce(fx >> 8, s.width, s.wrap),
                      span::Reduce((fx >> 8) + 1, s.width, s.wrap)};
    const int y[2] = {span::Reduce(fy >> 8, s.height, s.wrap),
                      span::Reduce((fy >> 8) + 1, s.height, s.wrap)};
    const int wx[2] = {256 - static_cast<int>(fx & 255), static_cast<int>(fx & 255)};
    const int wy[2] = {256 - static_cast<int>(fy & 255), static_cast<int>(fy & 255)};
    int out[4];
    for (int c = 0; c < 4; ++c) {
        int sum = 32768;
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                const Color32 t = s.pixels[x[i] + y[j] * s.width];
                const int channel[4] = {t.r, t.g, t.b, t.a};
                sum += channel[c] * wx[i] * wy[j];
            }
        }
        out[c] = span::Scale(sum >> 16, factor[c]);
    }
    const Color32 shaded{static_cast<std::uint8_t>(out[0]), static_cast<std::uint8_t>(out[1]),
                         static_cast<std::uint8_t>(out[2]), static_cast<std::uint8_t>(out[3])};
    return Rasterizer::Blend(shaded, destination, s.blend);
}

struct StretchCase {
    std::string name;
    int textureW, textureH;
    int columns, rows;
    double u, du, v, dv;  // texels at the first pixel's centre and per pixel
    TextureWrapMode wrap;
    float tint[4];
    double color[4];   // vertex color at the first row
    double dcolor[4];  // per row
    BlendState blend;
};

// clang-format off
const StretchCase kCases[] = {
    // The zoomed preview: magnified, untinted, blended over the page.
    {"magnified_alpha_blend", 37, 23, 64, 40, 3.3, 0.4, 5.1, 0.37, TextureWrapMode::Clamp,
     {1, 1, 1, 1}, {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    // An untinted copy without blending: the samples are written straight into the target.
    {"copy_odd_width", 17, 9, 31, 13, 0.1, 0.55, 0.2, 0.7, TextureWrapMode::Clamp, {1, 1, 1, 1},
     {1, 1, 1, 1}, {}, BlendState::Opaque()},
    {"one_column", 5, 5, 1, 9, 2.5, 0.3, 0.0, 0.6, TextureWrapMode::Clamp, {1, 1, 1, 1},
     {1, 1, 1, 1}, {}, BlendState::Opaque()},
    // Shrunk to less than a tap a texel, reading well past both edges of the texture.
    {"minified_past_edges", 40, 30, 27, 19, -6.0, 2.3, -4.0, 2.1, TextureWrapMode::Clamp,
     {1, 1, 1, 1}, {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    {"repeat_wraps_both_ways", 7, 5, 45, 21, -11.25, 0.61, -9.5, 0.83, TextureWrapMode::Repeat,
     {1, 1, 1, 1}, {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    // Mirrored: u falls along the row, v down the rows.
    {"mirrored", 19, 11, 33, 17, 18.7, -0.45, 10.9, -0.52, TextureWrapMode::Clamp, {1, 1, 1, 1},
     {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    // Texel centres on pixel centres, and half a texel off them.
    {"aligned_scale_one", 12, 8, 12, 8, 0.5, 1.0, 0.5, 1.0, TextureWrapMode::Clamp, {1, 1, 1, 1},
     {1, 1, 1, 1}, {}, BlendState::Opaque()},
    {"half_texel_scale_one", 12, 8, 13, 9, 0.0, 1.0, 0.0, 1.0, TextureWrapMode::Clamp,
     {1, 1, 1, 1}, {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    // Tints and vertex colors: the material's color, and colors fading down the rows.
    {"tinted_half_opaque", 23, 15, 29, 21, 1.7, 0.77, 2.2, 0.66, TextureWrapMode::Clamp,
     {1, 0.5f, 0.25f, 0.5f}, {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    {"vertex_colors_by_row", 23, 15, 30, 24, 1.7, 0.77, 2.2, 0.66, TextureWrapMode::Repeat,
     {1, 1, 1, 1}, {1.2, 0.9, 0.1, 1.0}, {-0.06, -0.03, 0.05, -0.045}, BlendState::AlphaBlend()},
    // Coordinates far out (as a hostile uv pins them): the taps still land inside the texture.
    {"far_coordinates_clamped", 6, 4, 21, 9, 2.6e8, 1.0e6, -2.6e8, -3.0e5,
     TextureWrapMode::Clamp, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    {"far_coordinates_repeated", 6, 4, 21, 9, -2.6e8, 1.3e5 + 0.37, 2.6e8, 7.1e4 + 0.61,
     TextureWrapMode::Repeat, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, BlendState::AlphaBlend()},
    {"additive", 9, 9, 20, 20, 0.3, 0.5, 0.3, 0.5, TextureWrapMode::Clamp, {0.8f, 0.8f, 1, 1},
     {1, 1, 1, 1}, {}, BlendState::Additive()},
};
// clang-format on

void ExpectPlainArithmeticAndSpanLoops(FilterMode filter) {
    std::mt19937 random(17);
    for (const StretchCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Color32> texels = RandomTexels(random, c.textureW * c.textureH);
        SpanSource source;
        source.pixels = texels.data();
        source.width = c.textureW;
        source.height = c.textureH;
        source.filter = filter;
        source.wrap = c.wrap;
        for (int k = 0; k < 4; ++k) source.tint[k] = span::TintFactor(c.tint[k]);
        source.blend = c.blend;

        // A target wider and taller than the rectangle, so a run past its ends would show.
        const int stride = c.columns + 4;
        const std::vector<Color32> start = RandomTexels(random, stride * (c.rows + 2));
        StretchedRectangle::Area area;
        area.stride = static_cast<std::size_t>(stride);
        area.columns = c.columns;
        area.rows = c.rows;
        auto fixed = [](double texels) { return static_cast<std::int64_t>(texels * kTexel); };
        area.u = fixed(c.u);
        area.du = fixed(c.du);
        area.v = fixed(c.v);
        area.dv = fixed(c.dv);
        for (int k = 0; k < 4; ++k) {
            area.color[k] = static_cast<std::int64_t>(c.color[k] * kColorOne);
            area.dcolor[k] = static_cast<std::int64_t>(c.dcolor[k] * kColorOne);
        }
        std::vector<Color32> stretched = start;
        area.pixels = stretched.data() + stride + 2;
        StretchedRectangle rectangle;
        rectangle.Draw(source, area);

        std::vector<Color32> spans = start;
        std::vector<Color32> reference = start;
        for (int row = 0; row < c.rows; ++row) {
            TexturedSpan run;
            run.pixels = spans.data() + (row + 1) * stride + 2;
            run.count = c.columns;
            run.u = area.u;
            run.du = area.du;
            run.v = area.v + area.dv * row;
            int factor[4];
            for (int k = 0; k < 4; ++k) {
                run.color[k] = area.color[k] + area.dcolor[k] * row;
                factor[k] = span::PixelFactor(run.color[k], source.tint[k]);
            }
            run.Draw(source);
            for (int col = 0; col < c.columns; ++col) {
                Color32& pixel = reference[static_cast<std::size_t>((row + 1) * stride + 2 + col)];
                pixel = ReferencePixel(source, area.u + area.du * col, run.v, factor, pixel);
            }
        }
        int differences = 0;
        for (std::size_t i = 0; i < start.size(); ++i) {
            if (stretched[i] == reference[i] && spans[i] == reference[i]) continue;
            if (++differences <= 3) {
                ADD_FAILURE() << "pixel " << i % stride << "," << i / stride << ": stretched "
                              << stretched[i] << ", spans " << spans[i] << ", plain "
                              << reference[i];
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST(StretchedRectangle, EveryPixelIsThePlainArithmeticAndTheSpanLoops) {
    ExpectPlainArithmeticAndSpanLoops(FilterMode::Bilinear);
}

TEST(StretchedRectangle, PointSampledPixelsAreThePlainArithmeticAndTheSpanLoops) {
    ExpectPlainArithmeticAndSpanLoops(FilterMode::Point);
}

// Through the rasterizer: a picture stretched into an axis-aligned quad (the stretched path) has
// the pixels of its two triangles drawn one by one (the span loops), clipped or not, for both
// built-in shaders and a pixel-misaligned quad.
TEST(StretchedRectangle, QuadsDrawTheSamePixelsAsTheirTrianglesOneByOne) {
    std::mt19937 random(23);
    auto texture = std::make_shared<Texture2D>(29, 17);
    texture->SetPixels32(RandomTexels(random, 29 * 17));
    const FilterMode filters[] = {FilterMode::Bilinear, FilterMode::Point};
    const struct {
        core::Rect rect;
        core::Rect uv;
        bool blitCopy;
        std::optional<RectInt> clip;
    } quads[] = {
        {{0, 0, 64, 48}, {0.2f, 0.1f, 0.45f, 0.6f}, false, std::nullopt},
        {{3.3f, 2.7f, 50.6f, 37.2f}, {1.0f, 0.9f, -0.8f, -0.7f}, false, std::nullopt},
        {{-10, -5, 90, 70}, {-0.5f, -0.5f, 2.0f, 2.0f}, true, RectInt{5, 7, 41, 29}},
        {{0, 0, 63, 47}, {0, 0, 1, 1}, true, std::nullopt},
    };
    for (const auto& q : quads) {
        for (int k = 0; k < 4; ++k) {
            texture->filterMode = filters[k % 2];
            texture->wrapMode = k < 2 ? TextureWrapMode::Clamp : TextureWrapMode::Repeat;
            auto quad = testing::MakeQuad(q.rect, {1, 0.8f, 0.6f, 0.9f});
            const core::Vector2 uv[4] = {{q.uv.x, q.uv.y},
                                         {q.uv.x, q.uv.yMax()},
                                         {q.uv.xMax(), q.uv.yMax()},
                                         {q.uv.xMax(), q.uv.y}};
            for (int i = 0; i < 4; ++i) quad.vertices[static_cast<std::size_t>(i)].uv = uv[i];
            Material material(q.blitCopy ? Shader::BlitCopy() : Shader::UIDefault());
            material.SetMainTexture(texture);
            Texture2D whole(64, 48);
            whole.SetPixels32(RandomTexels(random, 64 * 48));
            Texture2D separate(whole);
            Rasterizer rasterizer;
            rasterizer.DrawTriangles(whole, quad.vertices, quad.indices, material, q.clip);
            rasterizer.DrawTrianglesSeparately(separate, quad.vertices, quad.indices, material,
                                               q.clip);
            EXPECT_EQ(whole.GetPixels32(), separate.GetPixels32())
                << "quad at " << q.rect.x << "," << q.rect.y;
        }
    }
}

}  // namespace
}  // namespace engine::render
