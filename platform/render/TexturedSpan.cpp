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
    if (channel >= -kLimit && channel <= kLimit)
        c = channel;
    else if (channel > kLimit)
        c = kLimit;
    else if (channel < -kLimit)
        c = -kLimit;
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

// Small integer vectors (GCC and Clang vector extensions): the compiler maps them to SSE2 or wasm
// SIMD where available and to plain integer code elsewhere, with the same results.
using U8x4 = std::uint8_t __attribute__((vector_size(4)));
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x4 = std::uint16_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

inline U16x4 Widen(Color32 c) {
    U8x4 bytes;
    std::memcpy(&bytes, &c, 4);
    return __builtin_convertvector(bytes, U16x4);
}
inline Color32 Narrow(U16x4 v) {  // every lane <= 255
    const U8x4 bytes = __builtin_convertvector(v, U8x4);
    Color32 c;
    std::memcpy(static_cast<void*>(&c), &bytes, 4);
    return c;
}

// a + b with two's complement wrap-around: a step past a run's last pixel may leave the range.
inline std::int64_t Add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t Times(std::int64_t a, int k) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(k));
}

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
        const Color32* row =
            s.pixels + static_cast<std::size_t>(Reduce(v >> kCoordFraction, s.height, s.wrap)) * w;
        const std::int64_t x0 = u >> kCoordFraction;
        if (du == kTexel && x0 >= 0 && x0 + n <= w) return row + x0;
        if (s.wrap == TextureWrapMode::Clamp) {
            for (int i = 0; i < n; ++i, u = Add(u, du)) {
                const std::int64_t x = u >> kCoordFraction;
                out[i] = row[x < 0 ? 0 : (x >= w ? w - 1 : x)];
            }
        } else {
            for (int i = 0; i < n; ++i, u = Add(u, du))
                out[i] = row[Reduce(u >> kCoordFraction, w, s.wrap)];
        }
        return out;
    }
    for (int i = 0; i < n; ++i, u = Add(u, du), v = Add(v, dv)) {
        const int x = Reduce(u >> kCoordFraction, w, s.wrap);
        const int y = Reduce(v >> kCoordFraction, s.height, s.wrap);
        out[i] = s.pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
    }
    return out;
}

// Bilinear samples, like SamplePoint. Texel centres sit at i + 0.5; the weights are the 8-bit
// fraction past a centre.
const Color32* SampleBilinear(const SpanSource& s, std::int64_t u, std::int64_t v, std::int64_t du,
                              std::int64_t dv, int n, Color32* out) {
    constexpr int kDrop = kCoordFraction - 8;
    const int w = s.width;
    if (dv == 0) {
        const std::int64_t fy = (v >> kDrop) - 128;
        const int wy = static_cast<int>(fy & 255);
        const Color32* row0 =
            s.pixels + static_cast<std::size_t>(Reduce(fy >> 8, s.height, s.wrap)) * w;
        const Color32* row1 =
            s.pixels + static_cast<std::size_t>(Reduce((fy >> 8) + 1, s.height, s.wrap)) * w;
        const std::int64_t fx0 = (u >> kDrop) - 128;
        const std::int64_t fxLast = (Add(u, Times(du, n - 1)) >> kDrop) - 128;
        const std::int64_t lo = std::min(fx0, fxLast) >> 8;
        const std::int64_t hi = std::max(fx0, fxLast) >> 8;
        if (wy == 0 && du == kTexel && (fx0 & 255) == 0 && lo >= 0 && hi < w) {
            // Texel centres on pixel centres: the texels themselves (the right and upper taps
            // have weight 0, so they need not exist).
            return row0 + (fx0 >> 8);
        }
        if (hi - lo <= 2 * kChunk) {
            // At most two texels per pixel: blend each texel column of the two rows once, then
            // each pixel from two columns. A column c = t0 * (256 - wy) + t1 * wy is kept as its
            // high and low bytes, so the horizontal sums fit 16 bits:
            // (256 * H + L + 32768) >> 16 == (H + (L >> 8) + 128) >> 8, the sum of Mix.
            U16x8 columns[2 * kChunk + 2];
            const std::uint16_t wy1 = static_cast<std::uint16_t>(wy);
            const std::uint16_t wy0 = static_cast<std::uint16_t>(256 - wy);
            auto column = [&](std::int64_t x) {
                const std::size_t from = static_cast<std::size_t>(Reduce(x, w, s.wrap));
                const U16x4 c = Widen(row0[from]) * wy0 + Widen(row1[from]) * wy1;
                columns[x - lo] = __builtin_shufflevector(c >> 8, c & 255, 0, 1, 2, 3, 4, 5, 6, 7);
            };
            std::int64_t x = lo;
            for (; x < 0 && x <= hi + 1; ++x) column(x);
            // Inside the texture two neighbouring columns come from one 8-byte load per row.
            const std::int64_t pairsEnd = std::min<std::int64_t>(hi + 1, w - 1);
            for (; x + 1 <= pairsEnd; x += 2) {
                U8x8 bytes;
                std::memcpy(&bytes, row0 + x, 8);
                const U16x8 t0 = __builtin_convertvector(bytes, U16x8);
                std::memcpy(&bytes, row1 + x, 8);
                const U16x8 t1 = __builtin_convertvector(bytes, U16x8);
                const U16x8 c = t0 * wy0 + t1 * wy1;
                const U16x8 high = c >> 8;
                const U16x8 low = c & 255;
                columns[x - lo] = __builtin_shufflevector(high, low, 0, 1, 2, 3, 8, 9, 10, 11);
                columns[x - lo + 1] =
                    __builtin_shufflevector(high, low, 4, 5, 6, 7, 12, 13, 14, 15);
            }
            for (; x <= hi + 1; ++x) column(x);
            if (du == kTexel) {
                // Scale 1 at a fractional offset: one weight for the whole run and consecutive
                // columns, a loop without indexing arithmetic.
                const std::size_t first = static_cast<std::size_t>((fx0 >> 8) - lo);
                const std::uint16_t wx = static_cast<std::uint16_t>(fx0 & 255);
                const std::uint16_t wx0 = static_cast<std::uint16_t>(256 - wx);
                for (int i = 0; i < n; ++i) {
                    const U16x8 sum = columns[first + i] * wx0 + columns[first + i + 1] * wx;
                    const U16x4 high = __builtin_shufflevector(sum, sum, 0, 1, 2, 3);
                    const U16x4 low = __builtin_shufflevector(sum, sum, 4, 5, 6, 7);
                    out[i] = Narrow((high + (low >> 8) + 128) >> 8);
                }
                return out;
            }
            // Two pixels a step: their high sums and low sums side by side in one vector each.
            auto sumAt = [&](std::int64_t at) {
                const std::int64_t fx = (at >> kDrop) - 128;
                const std::size_t k = static_cast<std::size_t>((fx >> 8) - lo);
                const std::uint16_t wx = static_cast<std::uint16_t>(fx & 255);
                return columns[k] * static_cast<std::uint16_t>(256 - wx) + columns[k + 1] * wx;
            };
            int i = 0;
            for (; i + 1 < n; i += 2) {
                const U16x8 a = sumAt(u);
                u = Add(u, du);
                const U16x8 b = sumAt(u);
                u = Add(u, du);
                const U16x8 high = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
                const U16x8 low = __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
                const U8x8 bytes = __builtin_convertvector((high + (low >> 8) + 128) >> 8, U8x8);
                std::memcpy(static_cast<void*>(out + i), &bytes, 8);
            }
            if (i < n) {
                const U16x8 a = sumAt(u);
                const U16x4 high = __builtin_shufflevector(a, a, 0, 1, 2, 3);
                const U16x4 low = __builtin_shufflevector(a, a, 4, 5, 6, 7);
                out[i] = Narrow((high + (low >> 8) + 128) >> 8);
            }
            return out;
        }
        for (int i = 0; i < n; ++i, u = Add(u, du)) {
            const std::int64_t fx = (u >> kDrop) - 128;
            const int x0 = Reduce(fx >> 8, w, s.wrap);
            const int x1 = Reduce((fx >> 8) + 1, w, s.wrap);
            out[i] = Mix(row0[x0], row0[x1], row1[x0], row1[x1], static_cast<int>(fx & 255), wy);
        }
        return out;
    }
    // Turned or sheared: both coordinates move. When every tap of the run lies inside the texture
    // (coordinates are linear, so the ends decide), each pixel blends its 2x2 block with two
    // loads per row and the grouped sums of the column path.
    const std::int64_t fxFirst = (u >> kDrop) - 128;
    const std::int64_t fyFirst = (v >> kDrop) - 128;
    const std::int64_t fxEnd = (Add(u, Times(du, n - 1)) >> kDrop) - 128;
    const std::int64_t fyEnd = (Add(v, Times(dv, n - 1)) >> kDrop) - 128;
    if ((std::min(fxFirst, fxEnd) >> 8) >= 0 && (std::max(fxFirst, fxEnd) >> 8) + 1 < w &&
        (std::min(fyFirst, fyEnd) >> 8) >= 0 && (std::max(fyFirst, fyEnd) >> 8) + 1 < s.height) {
        for (int i = 0; i < n; ++i, u = Add(u, du), v = Add(v, dv)) {
            const std::int64_t fx = (u >> kDrop) - 128;
            const std::int64_t fy = (v >> kDrop) - 128;
            const Color32* at = s.pixels + static_cast<std::size_t>(fy >> 8) * w +
                                static_cast<std::size_t>(fx >> 8);
            U8x8 bytes;
            std::memcpy(&bytes, at, 8);
            const U16x8 t0 = __builtin_convertvector(bytes, U16x8);
            std::memcpy(&bytes, at + w, 8);
            const U16x8 t1 = __builtin_convertvector(bytes, U16x8);
            const std::uint16_t wy = static_cast<std::uint16_t>(fy & 255);
            const U16x8 c = t0 * static_cast<std::uint16_t>(256 - wy) + t1 * wy;
            // Left column's high and low bytes, then the right column's.
            const U16x8 left = __builtin_shufflevector(c >> 8, c & 255, 0, 1, 2, 3, 8, 9, 10, 11);
            const U16x8 right =
                __builtin_shufflevector(c >> 8, c & 255, 4, 5, 6, 7, 12, 13, 14, 15);
            const std::uint16_t wx = static_cast<std::uint16_t>(fx & 255);
            const U16x8 sum = left * static_cast<std::uint16_t>(256 - wx) + right * wx;
            const U16x4 high = __builtin_shufflevector(sum, sum, 0, 1, 2, 3);
            const U16x4 low = __builtin_shufflevector(sum, sum, 4, 5, 6, 7);
            out[i] = Narrow((high + (low >> 8) + 128) >> 8);
        }
        return out;
    }
    for (int i = 0; i < n; ++i, u = Add(u, du), v = Add(v, dv)) {
        const std::int64_t fx = (u >> kDrop) - 128;
        const std::int64_t fy = (v >> kDrop) - 128;
        const std::size_t x0 = static_cast<std::size_t>(Reduce(fx >> 8, w, s.wrap));
        const std::size_t x1 = static_cast<std::size_t>(Reduce((fx >> 8) + 1, w, s.wrap));
        const Color32* row0 =
            s.pixels + static_cast<std::size_t>(Reduce(fy >> 8, s.height, s.wrap)) * w;
        const Color32* row1 =
            s.pixels + static_cast<std::size_t>(Reduce((fy >> 8) + 1, s.height, s.wrap)) * w;
        out[i] = Mix(row0[x0], row0[x1], row1[x0], row1[x1], static_cast<int>(fx & 255),
                     static_cast<int>(fy & 255));
    }
    return out;
}

// span::Scale over a run with one factor per channel, two pixels at a time in 16-bit lanes.
// With the factor's bytes f = 256 * fh + fl (a factor of kFactorOne scales like 65535):
// (t * f + 32768) >> 16 == (t * fh + ((t * fl) >> 8) + 128) >> 8, and no sum passes 65407.
void ScaleRun(const Color32* from, Color32* to, int n, const int factor[4]) {
    U16x8 high;
    U16x8 low;
    for (int c = 0; c < 4; ++c) {
        const int f = std::min(factor[c], kFactorOne - 1);
        high[c] = high[c + 4] = static_cast<std::uint16_t>(f >> 8);
        low[c] = low[c + 4] = static_cast<std::uint16_t>(f & 255);
    }
    int i = 0;
    for (; i + 1 < n; i += 2) {
        U8x8 bytes;
        std::memcpy(&bytes, from + i, 8);
        const U16x8 t = __builtin_convertvector(bytes, U16x8);
        bytes = __builtin_convertvector((t * high + ((t * low) >> 8) + 128) >> 8, U8x8);
        std::memcpy(static_cast<void*>(to + i), &bytes, 8);
    }
    if (i < n) {
        const Color32 t = from[i];
        to[i] = {span::Scale(t.r, factor[0]), span::Scale(t.g, factor[1]),
                 span::Scale(t.b, factor[2]), span::Scale(t.a, factor[3])};
    }
}

void BlendRun(const BlendState& blend, const Color32* from, Color32* to, int n) {
    if (!blend.enabled) {
        if (from != to) std::memmove(to, from, static_cast<std::size_t>(n) * sizeof(Color32));
        return;
    }
    if (blend == BlendState::AlphaBlend()) {
        // Two pixels at a time. Exact shortcuts: transparent texels leave the pixels, opaque
        // ones replace them; otherwise x = s * a + d * (255 - a) + 127 <= 65152 and x / 255 is
        // (x + 1 + (x >> 8)) >> 8, as in span::AlphaOver.
        constexpr std::uint64_t kAlphas = 0xff000000ff000000ull;
        const U16x8 keep = {0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};
        const U16x8 opaque = {0, 0, 0, 255, 0, 0, 0, 255};
        int i = 0;
        for (; i + 1 < n; i += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, from + i, 8);
            const std::uint64_t alphas = pair & kAlphas;
            if (alphas == 0) continue;
            if (alphas == kAlphas) {
                std::memcpy(static_cast<void*>(to + i), &pair, 8);
                continue;
            }
            U8x8 bytes;
            std::memcpy(&bytes, &pair, 8);
            const U16x8 src = __builtin_convertvector(bytes, U16x8);
            std::memcpy(&bytes, to + i, 8);
            const U16x8 dst = __builtin_convertvector(bytes, U16x8);
            const U16x8 a = __builtin_shufflevector(src, src, 3, 3, 3, 3, 7, 7, 7, 7);
            const U16x8 x = src * ((a & keep) | opaque) + dst * (255 - a) + 127;
            bytes = __builtin_convertvector((x + 1 + (x >> 8)) >> 8, U8x8);
            std::memcpy(static_cast<void*>(to + i), &bytes, 8);
        }
        if (i < n) {
            const Color32 s = from[i];
            if (s.a != 0) to[i] = s.a == 255 ? s : span::AlphaOver(s, to[i]);
        }
        return;
    }
    for (int i = 0; i < n; ++i) to[i] = Rasterizer::Blend(from[i], to[i], blend);
}

}  // namespace

void TexturedSpan::Draw(const SpanSource& source) const {
    // Left uninitialized on purpose: every run writes its samples before reading them.
    union Scratch {
        Scratch() {}
        Color32 pixels[kChunk];
    } scratch;
    Color32* const samples = scratch.pixels;
    int factor[4];
    bool white = false;
    if (!colorVaries) {
        for (int c = 0; c < 4; ++c) factor[c] = span::PixelFactor(color[c], source.tint[c]);
        white = factor[0] == kFactorOne && factor[1] == kFactorOne && factor[2] == kFactorOne &&
                factor[3] == kFactorOne;
    }
    if (!colorVaries && source.width == 1 && source.height == 1) {
        // One texel (the white texture of an untextured graphic) is every sample, whatever
        // the filter and wrap: the run is one color, shaded once.
        const Color32 t = source.pixels[0];
        const Color32 c = white ? t
                                : Color32{span::Scale(t.r, factor[0]), span::Scale(t.g, factor[1]),
                                          span::Scale(t.b, factor[2]), span::Scale(t.a, factor[3])};
        std::fill_n(samples, std::min(kChunk, count), c);
        for (int done = 0; done < count; done += kChunk) {
            BlendRun(source.blend, samples, pixels + done, std::min(kChunk, count - done));
        }
        return;
    }
    std::int64_t shade[4] = {color[0], color[1], color[2], color[3]};
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        const std::int64_t u0 = Add(u, Times(du, done));
        const std::int64_t v0 = Add(v, Times(dv, done));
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
                    for (int c = 0; c < 4; ++c) shade[c] = Add(shade[c], dcolor[c]);
                }
            } else {
                ScaleRun(run, samples, n, factor);
            }
            run = samples;
        }
        BlendRun(source.blend, run, pixels + done, n);
    }
}

}  // namespace engine::render
