#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace engine::render {

// Fixed-point units of the textured span loops. Texture coordinates are in texels with 32
// fraction bits: the sampler's 1/256 texel with 24 more bits, so stepping along a row never drifts
// by a visible amount. Color factors are 0..1 with 40 fraction bits; a pixel uses the top 16.
inline constexpr int kCoordFraction = 32;
inline constexpr int kColorFraction = 40;
inline constexpr int kFactorOne = 1 << 16;

// The picture a span samples and how its result lands on the target: the texture's pixels (never
// empty: an empty texture is given as one transparent pixel), the tint per channel (0..kFactorOne)
// and the blending.
struct SpanSource {
    const core::Color32* pixels = nullptr;
    int width = 0;
    int height = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    int tint[4] = {kFactorOne, kFactorOne, kFactorOne, kFactorOne};
    BlendState blend;
    // Every texel is `texel` (a plain white texture, an empty one): every sample, point or
    // bilinear, is that texel wherever it falls, so a run of one color is one solid color.
    bool uniform = false;
    core::Color32 texel{};
};

// Whether every texel of pixels[0..count) is the first one (count > 0); stops at the first
// that is not.
bool IsUniform(const core::Color32* pixels, std::size_t count);

// One horizontal run of target pixels drawn by a built-in textured shader: each pixel is the
// texture sample times the vertex color times the tint, blended into the target. The attributes
// step by a constant per pixel, so the run is shaded with integer loops and no per-pixel call.
struct TexturedSpan {
    core::Color32* pixels = nullptr;  // the run's first target pixel
    int count = 0;                    // pixels in the run, > 0
    std::int64_t u = 0;               // texture coordinate at the first pixel, kCoordFraction
    std::int64_t v = 0;
    std::int64_t du = 0;  // per pixel to the right
    std::int64_t dv = 0;
    std::int64_t color[4] = {};  // vertex color r, g, b, a at the first pixel, kColorFraction
    std::int64_t dcolor[4] = {};
    bool colorVaries = false;  // false: color stays as at the first pixel

    void Draw(const SpanSource& source) const;
};

// The arithmetic shared by the span loops and the built-in shaders' fragment functions, so both
// give the same pixel for the same inputs.
namespace span {

// A vertex color channel in kColorFraction fixed point (NaN as 0, pinned to +-32768). Values
// outside 0..1 are kept: a pixel's factor is clamped after interpolation.
std::int64_t FixedColor(float channel);
// A tint channel (0..1, clamped; NaN as 0) as a factor 0..kFactorOne.
int TintFactor(float channel);
// The factor of a pixel whose interpolated color channel is color (kColorFraction) under tint.
inline int PixelFactor(std::int64_t color, int tint) {
    std::int64_t m = color >> (kColorFraction - 16);
    m = m < 0 ? 0 : (m > kFactorOne ? kFactorOne : m);
    return static_cast<int>((m * tint + (1 << 15)) >> 16);
}
// A texel channel scaled by a factor 0..kFactorOne, rounded to nearest.
inline std::uint8_t Scale(int channel, int factor) {
    return static_cast<std::uint8_t>((channel * factor + (1 << 15)) >> 16);
}
// a + b and a * k with two's complement wrap-around: a step past a run's last pixel may leave
// the range.
inline std::int64_t Add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t Times(std::int64_t a, int k) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(k));
}
// A texel index brought inside 0..size-1 by the wrap mode.
inline int Reduce(std::int64_t i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Repeat) {
        const std::int64_t r = i % size;
        return static_cast<int>(r < 0 ? r + size : r);
    }
    return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
}
// x / 255 rounded down, exact for 0 <= x <= 255 * 255 + 255.
inline int Div255(int x) { return (x + 1 + (x >> 8)) >> 8; }
// Straight alpha over the target, the same result as Rasterizer::Blend with AlphaBlend.
inline core::Color32 AlphaOver(core::Color32 s, core::Color32 d) {
    const int a = s.a;
    const int na = 255 - a;
    return {static_cast<std::uint8_t>(Div255(s.r * a + d.r * na + 127)),
            static_cast<std::uint8_t>(Div255(s.g * a + d.g * na + 127)),
            static_cast<std::uint8_t>(Div255(s.b * a + d.b * na + 127)),
            static_cast<std::uint8_t>(Div255(s.a * 255 + d.a * na + 127))};
}

// Every pixel of a run scaled by one factor per channel (0..kFactorOne), as Scale does; from and
// to may be the same run.
void ScaleRun(const core::Color32* from, core::Color32* to, int n, const int factor[4]);
// A run of shaded pixels blended into the target's run (they may be the same run when blending
// is off), with the same results as Rasterizer::Blend.
void BlendRun(const BlendState& blend, const core::Color32* from, core::Color32* to, int n);

}  // namespace span

}  // namespace engine::render
