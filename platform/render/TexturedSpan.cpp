#include "platform/render/TexturedSpan.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Rasterizer.h"

namespace engine::render {

using core::Color32;

namespace span {

std::int64_t FixedColor(float channel) {
    // Interpolated as given and clamped per pixel, so a color beyond 0..1 at a corner still
    // shades its neighbours as it would unclamped; pinned far out so the planes stay in range.
    constexpr float kLimit = 32768.0f;
    float c = 0.0f;  // NaN fails both tests
    if (channel >= -kLimit && channel <= kLimit) c = channel;
    else if (channel > kLimit) c = kLimit;
    else if (channel < -kLimit) c = -kLimit;
    // Scaling a float by 2^40 is exact; the conversion truncates bits below 2^-40.
    return static_cast<std::int64_t>(static_cast<double>(c) * 1099511627776.0);
}

int TintFactor(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return kFactorOne;
    return static_cast<int>(static_cast<double>(channel) * kFactorOne + 0.5);
}

}  // namespace span

namespace {

// Pixels are shaded in chunks through a small buffer on the stack, so each stage is a tight loop.
constexpr int kChunk = 128;
constexpr std::int64_t kTexel = std::int64_t{1} << kCoordFraction;

int Reduce(std::int64_t i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Repeat) {
        const std::int64_t r = i % size;
        return static_cast<int>(r < 0 ? r + size : r);
    }
    return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
}

// The same weights and rounding as Texture2D::SampleBilinear.
inline Color32 Mix(Color32 c00, Color32 c10, Color32 c01, Color32 c11, int wx, int wy) {
    const int w00 = (256 - wx) * (256 - wy);
    const int w10 = wx * (256 - wy);
    const int w01 = (256 - wx) * wy;
    const int w11 = wx * wy;
    auto mix = [&](int a, int b, int c, int d) {
        return static_cast<std::uint8_t>((a * w00 + b * w10 + c * w01 + d * w11 + 32768) >> 16);
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g),
            mix(c00.b, c10.b, c01.b, c11.b), mix(c00.a, c10.a, c01.a, c11.a)};
}

// Point samples for n pixels from (u, v) stepping (du, dv). Returns the samples: out, or the
// texture row itself when the run reads consecutive texels of one row.
const Color32* SamplePoint(const SpanSource& s, std::int64_t u, std::int64_t v, std::int64_t du,
                           std::int64_t dv, int n, Color32* out) {
    const int w = s.width;
    if (dv == 0) {
        const Color32* row = s.pixels + static_cast<std::size_t>(Reduce(v >> kCoordFraction, s.height, s.wrap)) * w;
        const std::int64_t x0 = u >> kCoordFraction;
        if (du == kTexel && x0 >= 0 && x0 + n <= w) return row + x0;
        if (s.wrap == TextureWrapMode::Clamp) {
            for (int i = 0; i < n; ++i, u += du) {
                const std::int64_t x = u >> kCoordFraction;
                out[i] = row[x < 0 ? 0 : (x >= w ? w - 1 : x)];
            }
        } else {
            for (int i = 0; i < n; ++i, u += du) out[i] = row[Reduce(u >> kCoordFraction, w, s.wrap)];
        }
        return out;
    }
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int x = Reduce(u >> kCoordFraction, w, s.wrap);
        const int y = Reduce(v >> kCoordFraction, s.height, s.wrap);
        out[i] = s.pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
    }
    return out;
}

// Two channels of a vertically blended texel column, one per 32-bit lane.
struct ColumnPair {
    std::uint64_t rb;
    std::uint64_t ga;
};

// Bilinear samples, like SamplePoint. Texel centres sit at i + 0.5; the weights are the 8-bit
// fraction past a centre.
const Color32* SampleBilinear(const SpanSource& s, std::int64_t u, std::int64_t v,
                              std::int64_t du, std::int64_t dv, int n, Color32* out) {
    constexpr int kDrop = kCoordFraction - 8;
    const int w = s.width;
    if (dv == 0) {
        const std::int64_t fy = (v >> kDrop) - 128;
        const int wy = static_cast<int>(fy & 255);
        const Color32* row0 = s.pixels + static_cast<std::size_t>(Reduce(fy >> 8, s.height, s.wrap)) * w;
        const Color32* row1 = s.pixels + static_cast<std::size_t>(Reduce((fy >> 8) + 1, s.height, s.wrap)) * w;
        const std::int64_t fx0 = (u >> kDrop) - 128;
        const std::int64_t fxLast = ((u + du * (n - 1)) >> kDrop) - 128;
        const std::int64_t lo = std::min(fx0, fxLast) >> 8;
        const std::int64_t hi = std::max(fx0, fxLast) >> 8;
        if (wy == 0 && du == kTexel && (fx0 & 255) == 0 && lo >= 0 && hi + 1 < w) {
            return row0 + (fx0 >> 8);  // texel centres on pixel centres: the texels themselves
        }
        if (hi - lo < kChunk + 1) {
            // At most one texel per pixel: blend each texel column of the two rows once, then
            // each pixel from two columns. The same sums as Mix, grouped by column.
            ColumnPair columns[kChunk + 2];
            const int wy0 = 256 - wy;
            for (std::int64_t x = lo; x <= hi + 1; ++x) {
                const std::size_t from = static_cast<std::size_t>(Reduce(x, w, s.wrap));
                const Color32 a = row0[from];
                const Color32 b = row1[from];
                ColumnPair& c = columns[x - lo];
                c.rb = static_cast<std::uint64_t>(a.r * wy0 + b.r * wy) |
                       (static_cast<std::uint64_t>(a.b * wy0 + b.b * wy) << 32);
                c.ga = static_cast<std::uint64_t>(a.g * wy0 + b.g * wy) |
                       (static_cast<std::uint64_t>(a.a * wy0 + b.a * wy) << 32);
            }
            constexpr std::uint64_t kRound = (std::uint64_t{1} << 15) | (std::uint64_t{1} << 47);
            for (int i = 0; i < n; ++i, u += du) {
                const std::int64_t fx = (u >> kDrop) - 128;
                const ColumnPair& c0 = columns[(fx >> 8) - lo];
                const ColumnPair& c1 = columns[(fx >> 8) - lo + 1];
                const std::uint64_t wx = static_cast<std::uint64_t>(fx & 255);
                const std::uint64_t rb = c0.rb * (256 - wx) + c1.rb * wx + kRound;
                const std::uint64_t ga = c0.ga * (256 - wx) + c1.ga * wx + kRound;
                out[i] = {static_cast<std::uint8_t>(rb >> 16), static_cast<std::uint8_t>(ga >> 16),
                          static_cast<std::uint8_t>(rb >> 48), static_cast<std::uint8_t>(ga >> 48)};
            }
            return out;
        }
        for (int i = 0; i < n; ++i, u += du) {
            const std::int64_t fx = (u >> kDrop) - 128;
            const int x0 = Reduce(fx >> 8, w, s.wrap);
            const int x1 = Reduce((fx >> 8) + 1, w, s.wrap);
            out[i] = Mix(row0[x0], row0[x1], row1[x0], row1[x1], static_cast<int>(fx & 255), wy);
        }
        return out;
    }
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const std::int64_t fx = (u >> kDrop) - 128;
        const std::int64_t fy = (v >> kDrop) - 128;
        const std::size_t x0 = static_cast<std::size_t>(Reduce(fx >> 8, w, s.wrap));
        const std::size_t x1 = static_cast<std::size_t>(Reduce((fx >> 8) + 1, w, s.wrap));
        const Color32* row0 = s.pixels + static_cast<std::size_t>(Reduce(fy >> 8, s.height, s.wrap)) * w;
        const Color32* row1 = s.pixels + static_cast<std::size_t>(Reduce((fy >> 8) + 1, s.height, s.wrap)) * w;
        out[i] = Mix(row0[x0], row0[x1], row1[x0], row1[x1], static_cast<int>(fx & 255),
                     static_cast<int>(fy & 255));
    }
    return out;
}

void BlendRun(const BlendState& blend, const Color32* from, Color32* to, int n) {
    if (!blend.enabled) {
        if (from != to) std::memmove(to, from, static_cast<std::size_t>(n) * sizeof(Color32));
        return;
    }
    if (blend == BlendState::AlphaBlend()) {
        for (int i = 0; i < n; ++i) {
            const Color32 s = from[i];
            // Exact shortcuts: a transparent texel leaves the pixel, an opaque one replaces it.
            if (s.a == 0) continue;
            to[i] = s.a == 255 ? s : span::AlphaOver(s, to[i]);
        }
        return;
    }
    for (int i = 0; i < n; ++i) to[i] = Rasterizer::Blend(from[i], to[i], blend);
}

}  // namespace

void TexturedSpan::Draw(const SpanSource& source) const {
    Color32 samples[kChunk];
    int factor[4];
    bool white = false;
    if (!colorVaries) {
        for (int c = 0; c < 4; ++c) factor[c] = span::PixelFactor(color[c], source.tint[c]);
        white = factor[0] == kFactorOne && factor[1] == kFactorOne && factor[2] == kFactorOne &&
                factor[3] == kFactorOne;
    }
    std::int64_t shade[4] = {color[0], color[1], color[2], color[3]};
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        const std::int64_t u0 = u + du * done;
        const std::int64_t v0 = v + dv * done;
        const Color32* run = source.filter == FilterMode::Point
                                 ? SamplePoint(source, u0, v0, du, dv, n, samples)
                                 : SampleBilinear(source, u0, v0, du, dv, n, samples);
        if (!white) {
            if (colorVaries) {
                for (int i = 0; i < n; ++i) {
                    const Color32 t = run[i];
                    samples[i] = {span::Scale(t.r, span::PixelFactor(shade[0], source.tint[0])),
                                  span::Scale(t.g, span::PixelFactor(shade[1], source.tint[1])),
                                  span::Scale(t.b, span::PixelFactor(shade[2], source.tint[2])),
                                  span::Scale(t.a, span::PixelFactor(shade[3], source.tint[3]))};
                    for (int c = 0; c < 4; ++c) shade[c] += dcolor[c];
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    const Color32 t = run[i];
                    samples[i] = {span::Scale(t.r, factor[0]), span::Scale(t.g, factor[1]),
                                  span::Scale(t.b, factor[2]), span::Scale(t.a, factor[3])};
                }
            }
            run = samples;
        }
        BlendRun(source.blend, run, pixels + done, n);
    }
}

}  // namespace engine::render
