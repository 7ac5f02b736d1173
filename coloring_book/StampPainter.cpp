#include "coloring_book/StampPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "coloring_book/PaintShader.h"
#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SpanVectors.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Color;
using engine::core::Color32;
using engine::render::BlendState;
using engine::render::Material;
using engine::render::Rasterizer;
using engine::render::RectInt;
using engine::render::Texture2D;

namespace {

// ToByte of a value already known to lie in 0..1: the same rounding without its tests.
inline std::uint8_t UnitToByte(float value) { return static_cast<std::uint8_t>(value * 255.0f + 0.5f); }

// The rasterizer's alpha blending of an 8-bit source of alpha a over d, inlined.
inline Color32 Over(std::uint8_t r, std::uint8_t g, std::uint8_t b, int a, Color32 d) {
    const int na = 255 - a;
    return {static_cast<std::uint8_t>((r * a + d.r * na + 127) / 255), static_cast<std::uint8_t>((g * a + d.g * na + 127) / 255),
            static_cast<std::uint8_t>((b * a + d.b * na + 127) / 255),
            static_cast<std::uint8_t>((a * 255 + d.a * na + 127) / 255)};
}

// Four pixels at once: lanes of 16 bits hold their channels, so the same blending runs on all
// sixteen together (the compiler's vector types, which both our compilers and the browser's
// understand). floor(y / 255) is (y + 1 + (y >> 8)) >> 8 for every y a blend can reach.
using engine::render::span::U16x8;
using engine::render::span::U8x16;

inline U16x8 Blend(U16x8 s, U16x8 d, U16x8 a) {
    const U16x8 sum = s * a + d * (255 - a) + 127;
    return (sum + 1 + (sum >> 8)) >> 8;
}

// Over() for the four pixels at `at`, of source s (two pixels' lanes, alpha 255) and the four
// alphas in the bytes of `alphas` (the first pixel's lowest).
inline void OverFour(Color32* at, U16x8 s, std::uint32_t alphas) {
    U8x16 bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    const U8x16 zero{};
    const U16x8 d0 = (U16x8)__builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const U16x8 d1 =
        (U16x8)__builtin_shufflevector(bytes, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    const auto a0 = static_cast<std::uint16_t>(alphas & 255u);
    const auto a1 = static_cast<std::uint16_t>((alphas >> 8) & 255u);
    const auto a2 = static_cast<std::uint16_t>((alphas >> 16) & 255u);
    const auto a3 = static_cast<std::uint16_t>(alphas >> 24);
    const U8x16 q0 = (U8x16)Blend(s, d0, U16x8{a0, a0, a0, a0, a1, a1, a1, a1});
    const U8x16 q1 = (U8x16)Blend(s, d1, U16x8{a2, a2, a2, a2, a3, a3, a3, a3});
    // Every lane is at most 255: its low byte is the channel.
    bytes = __builtin_shufflevector(q0, q1, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    std::memcpy(static_cast<void*>(at), &bytes, sizeof bytes);
}

// Whether the four pixels from p are all opaque white, or all zero.
inline bool FourWhite(const Color32* p) {
    std::uint64_t bits[2];
    std::memcpy(bits, p, sizeof bits);
    return (bits[0] & bits[1]) == ~std::uint64_t{0};
}
inline bool FourClear(const Color32* p) {
    std::uint64_t bits[2];
    std::memcpy(bits, p, sizeof bits);
    return (bits[0] | bits[1]) == 0;
}

// The product of two 8-bit channels as the shader forms it (each over 255, multiplied,
// rounded to 8 bits): a pattern texel times the line art.
struct Products {
    std::uint8_t of[256][256];
    Products() {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                of[a][b] = Rasterizer::ToByte((static_cast<float>(a) / 255.0f) * (static_cast<float>(b) / 255.0f));
    }
};
const Products& ProductTable() {
    static const Products table;
    return table;
}

// A texture the shader reads by picture pixel: picture-sized and readable (read directly),
// absent or the plain white texture (white everywhere: returned as null), or anything else,
// which this path leaves to the rasterizer.
bool PictureSized(const std::shared_ptr<Texture2D>& texture, int width, int height, std::shared_ptr<Texture2D>& out) {
    if (!texture || texture == Texture2D::WhiteTexture()) {
        out = nullptr;
        return true;
    }
    if (texture->width() != width || texture->height() != height || !texture->isReadable()) return false;
    out = texture;
    return true;
}

inline bool StillReadable(const std::shared_ptr<Texture2D>& texture, int width, int height) {
    return !texture || (texture->isReadable() && texture->width() == width && texture->height() == height);
}

// The mask's coverage byte at index i (the shader's min of red and alpha); 255 without a mask.
inline int Region(const Color32* mask, std::size_t i) { return mask ? std::min(mask[i].r, mask[i].a) : 255; }

// The stamp's alpha where the region gives `region`, the brush `coverage` and the paint
// alpha `paintA`, as the shader rounds it.
inline int Alpha(int region, float coverage, float paintA, bool opaque) {
    if (region == 255 && opaque) return UnitToByte(coverage);
    return Rasterizer::ToByte(std::clamp(paintA * (static_cast<float>(region) / 255.0f * coverage), 0.0f, 1.0f));
}

// The squared distances from the stamp's centre (in half-sides) where the shader's rim
// starts and ends: sqrt(d2) <= 0.8 exactly when d2 <= kInner, and sqrt(d2) < 1 exactly when
// d2 < kOuter, found on the floats themselves so that no pixel is put on the wrong side.
float LargestWithRootAtMost(float limit) {
    float d = limit * limit;
    while (std::sqrt(d) > limit) d = std::nextafter(d, 0.0f);
    while (std::sqrt(std::nextafter(d, 2.0f)) <= limit) d = std::nextafter(d, 2.0f);
    return d;
}
const float kInner = LargestWithRootAtMost(0.8f);
const float kOuter = std::nextafter(LargestWithRootAtMost(std::nextafter(1.0f, 0.0f)), 2.0f);

// The brush's coverage at squared distance d2 (in half-sides) from the stamp's centre, on its
// rim (kInner < d2 < kOuter), where PaintShader::SoftRim is the plain smooth step.
inline float RimCoverage(float d2) {
    const float t = (std::sqrt(d2) - 0.8f) / 0.2f;
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// UnitToByte(RimCoverage(d2)) by table, without the square root: on the rim that byte falls
// by one at 255 distances, never rises, and two falls lie more than 9e-4 apart. The table
// splits the rim's squared distances by the high bits of their floats into steps of less
// than 6.2e-5; a step holds its first distance's byte and the distance where it falls by one
// (beyond the step when it does not).
class RimAlphas {
public:
    static const RimAlphas& Get() {
        static const RimAlphas table;
        return table;
    }
    std::uint8_t operator()(float d2) const {
        const std::size_t step = Step(d2);
        return static_cast<std::uint8_t>(m_first[step] - (d2 >= m_fall[step] ? 1 : 0));
    }

private:
    static constexpr int kShift = 10;
    static std::uint32_t Bits(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    static float Float(std::uint32_t bits) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    static std::uint8_t Exact(float d2) { return UnitToByte(RimCoverage(d2)); }
    static std::uint32_t Base() { return Bits(0.64f) >> kShift; }
    static std::size_t Step(float d2) { return (Bits(d2) >> kShift) - Base(); }
    RimAlphas() {
        const std::uint32_t steps = (Bits(1.0f) >> kShift) - Base();
        m_first.resize(steps);
        m_fall.resize(steps);
        for (std::uint32_t s = 0; s < steps; ++s) {
            std::uint32_t lo = (Base() + s) << kShift;
            std::uint32_t hi = ((Base() + s + 1) << kShift) - 1;
            const std::uint8_t first = Exact(Float(lo));
            m_first[s] = first;
            m_fall[s] = 2.0f;  // beyond every distance of the rim
            if (Exact(Float(hi)) == first) continue;
            // The first distance of the step with the lower byte.
            while (lo < hi) {
                const std::uint32_t mid = lo + (hi - lo) / 2;
                if (Exact(Float(mid)) == first) {
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            m_fall[s] = Float(lo);
        }
    }
    std::vector<std::uint8_t> m_first;
    std::vector<float> m_fall;
};

// The first index of the interval of in() that holds `centre` (in() is true there), found
// from the guess `from` (at most centre), never below `least`.
template <typename In>
std::size_t LeftEdge(std::size_t from, std::size_t centre, std::size_t least, const In& in) {
    if (in(from)) {
        while (from > least && in(from - 1)) --from;
    } else {
        while (from < centre && !in(from)) ++from;
    }
    return from;
}
// The end of that interval (one past its last index), from the guess `from` (above centre),
// never above `most`.
template <typename In>
std::size_t RightEdge(std::size_t from, std::size_t centre, std::size_t most, const In& in) {
    if (in(from - 1)) {
        while (from < most && in(from)) ++from;
    } else {
        while (from > centre + 1 && !in(from - 1)) --from;
    }
    return from;
}

}  // namespace

// The pixels of one row of a stamp, by source: the rim's columns [lo, innerLo) and
// [innerHi, hi) with their coverage, the middle [innerLo, innerHi) at full strength.
struct StampPainter::RowPainter {
    const Settings& st;
    const Color32* mask;
    const Color32* line;
    Color32* out;
    std::size_t pixels;  // in the picture
    bool opaque;

    static constexpr Color32 kWhite{255, 255, 255, 255};
    static bool IsWhite(Color32 c) {
        std::uint32_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        return bits == 0xffffffffu;
    }

    void Put(std::size_t at, int a, std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        if (a == 255) {
            out[at] = {r, g, b, 255};
        } else if (a != 0) {
            out[at] = Over(r, g, b, a, out[at]);
        }
    }

    void Colors(std::size_t row, std::size_t lo, std::size_t innerLo, std::size_t innerHi, std::size_t hi,
                const float* across, float vy2, const std::uint8_t* rimAlpha) const {
        // The brush's coverage is needed only where the region is partial or the paint
        // translucent: worked out there.
        auto coverage = [&](std::size_t i) { return RimCoverage(across[i] + vy2); };
        const Color32 plain{st.byLine[255][0], st.byLine[255][1], st.byLine[255][2], 255};
        // One pixel of the rim (onRim) or the middle, of alpha fullAlpha where the region is
        // whole and the paint opaque.
        auto pixel = [&](std::size_t i, bool onRim, int fullAlpha) {
            const std::size_t at = row + i;
            const Color32 m = mask ? mask[at] : kWhite;
            const int a = opaque && IsWhite(m) ? fullAlpha
                                               : Alpha(std::min(m.r, m.a), onRim ? coverage(i) : 1.0f, st.color.a, opaque);
            if (a == 0) return;
            const Color32 l = line ? line[at] : kWhite;
            if (IsWhite(l)) {
                Put(at, a, plain.r, plain.g, plain.b);
            } else {
                Put(at, a, st.byLine[l.r][0], st.byLine[l.g][1], st.byLine[l.b][2]);
            }
        };
        if (!opaque) {
            for (std::size_t i = lo; i < hi; ++i) {
                const bool middle = i >= innerLo && i < innerHi;
                pixel(i, !middle, middle ? 255 : rimAlpha[i]);
            }
            return;
        }
        // The rim: four pixels at a time where the region is whole and the paper white. Four
        // alphas of 0 leave their pixels as they are whatever the region (it can only lower
        // them).
        const U16x8 source{plain.r, plain.g, plain.b, 255, plain.r, plain.g, plain.b, 255};
        // A last group of fewer than four gives the pixels past its end an alpha of 0, which
        // writes them back as they were (rimAlpha has room for three bytes past the row).
        auto rim = [&](std::size_t i, std::size_t end) {
            for (; i < end; i += 4) {
                const std::size_t count = std::min<std::size_t>(4, end - i);
                const std::size_t at = row + i;
                if (at + 4 > pixels) {  // the picture's last pixels
                    for (; i < end; ++i) pixel(i, true, rimAlpha[i]);
                    return;
                }
                std::uint32_t alphas;
                std::memcpy(&alphas, rimAlpha + i, sizeof alphas);
                if (count < 4) alphas &= (1u << (8 * count)) - 1u;
                if (alphas == 0) continue;
                if ((mask && !FourWhite(mask + at)) || (line && !FourWhite(line + at))) {
                    for (std::size_t k = i; k < i + count; ++k) pixel(k, true, rimAlpha[k]);
                } else {
                    OverFour(out + at, source, alphas);
                }
            }
        };
        rim(lo, innerLo);
        // The middle of an opaque stamp, four pixels at a time: where the region is whole the
        // color times the line art replaces the pixel, where it is empty nothing changes.
        U8x16 plainFour;
        for (std::size_t k = 0; k < 16; k += 4) std::memcpy(reinterpret_cast<std::uint8_t*>(&plainFour) + k, &plain, 4);
        auto middle = [&](std::size_t i) {
            const std::size_t at = row + i;
            if (mask && !IsWhite(mask[at])) {
                pixel(i, false, 255);
                return;
            }
            const Color32 l = line ? line[at] : kWhite;
            out[at] = IsWhite(l) ? plain : Color32{st.byLine[l.r][0], st.byLine[l.g][1], st.byLine[l.b][2], 255};
        };
        std::size_t i = innerLo;
        for (; i + 4 <= innerHi; i += 4) {
            const std::size_t at = row + i;
            if (mask && !FourWhite(mask + at)) {
                if (FourClear(mask + at)) continue;
                for (std::size_t k = i; k < i + 4; ++k) pixel(k, false, 255);
                continue;
            }
            if (!line || FourWhite(line + at)) {
                std::memcpy(static_cast<void*>(out + at), &plainFour, sizeof plainFour);
            } else {
                for (std::size_t k = i; k < i + 4; ++k) middle(k);
            }
        }
        for (; i < innerHi; ++i) middle(i);
        rim(innerHi, hi);
    }

    void Glitter(std::size_t row, int px0, int py, std::size_t lo, std::size_t innerLo, std::size_t innerHi,
                 std::size_t hi, const float* coverage) const {
        const Color32* tile = st.tile->Pixels().data();
        const std::int64_t uMask = st.tile->width() - 1;
        const std::int64_t vMask = st.tile->height() - 1;
        const std::size_t tileStride = static_cast<std::size_t>(st.tile->width());
        const int x = px0 + static_cast<int>(lo);
        std::int64_t u = st.cu * x - st.su * py;
        std::int64_t v = st.su * x + st.cu * py;
        for (std::size_t i = lo; i < hi; ++i, u += st.cu, v += st.su) {
            const std::size_t at = row + i;
            const bool middle = i >= innerLo && i < innerHi;
            const int a = Alpha(Region(mask, at), middle ? 1.0f : coverage[i], st.color.a, opaque);
            if (a == 0) continue;
            const std::uint8_t level =
                tile[static_cast<std::size_t>((u >> 16) & uMask) + static_cast<std::size_t>((v >> 16) & vMask) * tileStride].r;
            const Color32 l = line ? line[at] : kWhite;
            if (IsWhite(l)) {
                const auto& p = st.glitterOnWhite[level];
                Put(at, a, p[0], p[1], p[2]);
            } else {
                const Color& p = st.glitter[level];
                const Color lc = l.ToColor();
                Put(at, a, Rasterizer::ToByte(p.r * lc.r), Rasterizer::ToByte(p.g * lc.g), Rasterizer::ToByte(p.b * lc.b));
            }
        }
    }

    void Pattern(std::size_t row, int px0, int py, std::size_t lo, std::size_t innerLo, std::size_t innerHi,
                 std::size_t hi, const float* coverage) const {
        const auto& product = ProductTable().of;
        const int tw = st.tile->width();
        const int th = st.tile->height();
        const Color32* tileRow =
            st.tile->Pixels().data() + static_cast<std::size_t>(((py % th) + th) % th) * static_cast<std::size_t>(tw);
        int tx = (px0 + static_cast<int>(lo)) % tw;
        for (std::size_t i = lo; i < hi; ++i) {
            const std::size_t at = row + i;
            const Color32 texel = tileRow[tx];
            if (++tx == tw) tx = 0;
            const float cov = i >= innerLo && i < innerHi ? 1.0f : coverage[i];
            const int region = Region(mask, at);
            const int a = texel.a == 255 ? Alpha(region, cov, 1.0f, true)
                                         : Alpha(region, cov, static_cast<float>(texel.a) / 255.0f, false);
            const Color32 l = line ? line[at] : kWhite;
            Put(at, a, product[texel.r][l.r], product[texel.g][l.g], product[texel.b][l.b]);
        }
    }
};

std::uint8_t StampPainter::RimAlpha(float d2) { return RimAlphas::Get()(d2); }

bool StampPainter::Refresh(const Material& paint, int width, int height) {
    Settings& st = m_settings;
    st.source = Source::None;
    st.width = width;
    st.height = height;
    st.mask.reset();
    st.outline.reset();
    st.tile.reset();
    if (paint.shader() != PaintShader::Get() || paint.GetInt("_PaintMode") != PaintShader::Stamp) return false;
    const engine::core::Vector4 size = paint.GetVector("_Size");
    const engine::core::Vector4 offset = paint.GetVector("_Offset");
    // The shader's own rule: a size under 1 pixel means the target's.
    const int sw = size.x >= 1.0f ? static_cast<int>(size.x) : width;
    const int sh = size.y >= 1.0f ? static_cast<int>(size.y) : height;
    if (sw != width || sh != height || static_cast<int>(offset.x) != 0 || static_cast<int>(offset.y) != 0) return false;
    if (!PictureSized(paint.GetTexture("_MaskTex"), width, height, st.mask) ||
        !PictureSized(paint.GetTexture("_OutlineTex"), width, height, st.outline))
        return false;
    st.color = paint.GetColor("_Color");
    const float channel[3] = {st.color.r, st.color.g, st.color.b};
    switch (paint.GetInt("_PlayMode")) {
    case PaintShader::Colors:
        for (int level = 0; level < 256; ++level)
            for (int c = 0; c < 3; ++c)
                st.byLine[static_cast<std::size_t>(level)][static_cast<std::size_t>(c)] =
                    Rasterizer::ToByte(channel[c] * (static_cast<float>(level) / 255.0f));
        st.source = Source::Colors;
        return true;
    case PaintShader::Glitter: {
        st.tile = paint.GetTexture("_GlitterTex");
        if (!st.tile || st.tile->IsEmpty()) st.tile = Texture2D::WhiteTexture();
        const int tw = st.tile->width();
        // Stepping by a mask needs power-of-two sides; other textures go to the rasterizer.
        if ((tw & (tw - 1)) != 0 || (st.tile->height() & (st.tile->height() - 1)) != 0) return false;
        const auto frame = PaintShader::GlitterFrame::Of(paint.GetFloat("_Rotation"), static_cast<float>(tw) / PaintShader::kGlitterTile);
        st.cu = frame.cu;
        st.su = frame.su;
        for (int level = 0; level < 256; ++level) {
            const Color g = PaintShader::GlitterPaint(st.color, static_cast<std::uint8_t>(level));
            st.glitter[static_cast<std::size_t>(level)] = g;
            const float gc[3] = {g.r, g.g, g.b};
            for (int c = 0; c < 3; ++c)
                st.glitterOnWhite[static_cast<std::size_t>(level)][static_cast<std::size_t>(c)] = Rasterizer::ToByte(gc[c] * 1.0f);
        }
        st.source = Source::Glitter;
        return true;
    }
    case PaintShader::Pattern:
        st.tile = paint.GetTexture("_PatterneTex");
        if (!st.tile || st.tile->IsEmpty() || !st.tile->isReadable()) return false;
        ProductTable();
        st.source = Source::Pattern;
        return true;
    default:
        return false;  // stickers are drawn by the rasterizer
    }
}

bool StampPainter::Stamp(const Material& paint, Texture2D& picture, float x, float y, float size, RectInt box) {
    const int w = picture.width();
    const int h = picture.height();
    if (&paint != m_material || paint.version() != m_version || m_settings.width != w || m_settings.height != h) {
        m_material = &paint;
        m_version = paint.version();
        Refresh(paint, w, h);
    }
    const Settings& st = m_settings;
    if (st.source == Source::None || !(paint.blend == BlendState::AlphaBlend()) || !(size > 0.0f)) return false;
    // A position or size that is not a sane number of pixels is the rasterizer's to refuse.
    constexpr float kFar = 1.0e6f;
    if (!(std::fabs(x) < kFar && std::fabs(y) < kFar && size < kFar)) return false;
    if (!StillReadable(st.mask, w, h) || !StillReadable(st.outline, w, h)) return false;

    const float x0 = x - size * 0.5f;
    const float y0 = y - size * 0.5f;
    // Pixels whose centres lie in the stamp's square, inside the box and the picture.
    const int left = std::max({box.x, 0, static_cast<int>(std::ceil(x0 - 0.5f))});
    const int right = std::min({box.xMax(), w, static_cast<int>(std::ceil(x0 + size - 0.5f))});
    const int bottom = std::max({box.y, 0, static_cast<int>(std::ceil(y0 - 0.5f))});
    const int top = std::min({box.yMax(), h, static_cast<int>(std::ceil(y0 + size - 0.5f))});
    if (left >= right || bottom >= top) return true;
    const std::size_t columns = static_cast<std::size_t>(right - left);
    if (m_across.size() < columns) {
        m_across.resize(columns);
        m_coverage.resize(columns);
        m_rimAlpha.resize(columns + 3);
    }
    // The horizontal distance from the centre of every column, worked out once per stamp.
    for (int px = left; px < right; ++px) {
        const float ux = (static_cast<float>(px) + 0.5f - x0) / size * 2.0f - 1.0f;
        m_across[static_cast<std::size_t>(px - left)] = ux * ux;
    }
    const Color32* mask = st.mask ? st.mask->Pixels().data() : nullptr;
    const Color32* line = st.outline ? st.outline->Pixels().data() : nullptr;
    Color32* out = picture.Pixels().data();
    const std::size_t stride = static_cast<std::size_t>(w);
    const bool opaque = st.color.a >= 1.0f;
    const float* across = m_across.data();
    float* coverage = m_coverage.data();
    std::uint8_t* rimAlpha = m_rimAlpha.data();

    const RimAlphas& rimAlphas = RimAlphas::Get();
    const RowPainter painter{st, mask, line, out, stride * static_cast<std::size_t>(h), opaque};
    // The column nearest the stamp's centre, inside the box: every row's span holds it.
    const std::size_t centre = static_cast<std::size_t>(
        std::clamp(static_cast<int>(std::lround(x - 0.5f)) - left, 0, static_cast<int>(columns) - 1));
    std::size_t lo = centre;
    std::size_t hi = centre + 1;
    std::size_t middleLo = centre;
    std::size_t middleHi = centre + 1;
    for (int py = bottom; py < top; ++py) {
        const float vy = (static_cast<float>(py) + 0.5f - y0) / size * 2.0f - 1.0f;
        const float vy2 = vy * vy;
        if (!(vy2 < kOuter)) continue;  // the whole row lies outside the circle
        // The row's span of the circle (the brush covers nothing outside it) and, inside
        // that, the span of the full-strength middle; the soft rim lies between them.
        // Both are intervals around the column nearest the centre, and change little from
        // row to row, so each edge is moved from where it was on the row before.
        const auto inCircle = [&](std::size_t i) { return across[i] + vy2 < kOuter; };
        const auto inMiddle = [&](std::size_t i) { return across[i] + vy2 <= kInner; };
        if (!inCircle(centre)) continue;
        lo = LeftEdge(std::min(lo, centre), centre, 0, inCircle);
        hi = RightEdge(std::clamp(hi, centre + 1, columns), centre, columns, inCircle);
        std::size_t innerLo = centre + 1;
        std::size_t innerHi = centre + 1;
        if (inMiddle(centre)) {
            innerLo = middleLo = LeftEdge(std::clamp(middleLo, lo, centre), centre, lo, inMiddle);
            innerHi = middleHi = RightEdge(std::clamp(middleHi, centre + 1, hi), centre, hi, inMiddle);
        } else {
            // No full-strength middle on this row: it is all rim.
            innerLo = innerHi = hi;
        }
        const std::size_t row = static_cast<std::size_t>(py) * stride + static_cast<std::size_t>(left);
        const int px0 = left;
        if (st.source == Source::Colors) {
            // The rim's alpha bytes (those of a whole region and an opaque paint) by table.
            for (std::size_t i = lo; i < innerLo; ++i) rimAlpha[i] = rimAlphas(across[i] + vy2);
            for (std::size_t i = innerHi; i < hi; ++i) rimAlpha[i] = rimAlphas(across[i] + vy2);
            painter.Colors(row, lo, innerLo, innerHi, hi, across, vy2, rimAlpha);
            continue;
        }
        // One pass without branches for each side of the rim (vector loops).
        auto rim = [vy2](const float* __restrict from, const float* to, float* __restrict into) {
            for (; from < to; ++from, ++into) *into = RimCoverage(*from + vy2);
        };
        rim(across + lo, across + innerLo, coverage + lo);
        rim(across + innerHi, across + hi, coverage + innerHi);
        switch (st.source) {
        case Source::Glitter:
            painter.Glitter(row, px0, py, lo, innerLo, innerHi, hi, coverage);
            break;
        case Source::Pattern:
            painter.Pattern(row, px0, py, lo, innerLo, innerHi, hi, coverage);
            break;
        case Source::Colors:
        case Source::None:
            break;
        }
    }
    picture.MarkChanged();
    return true;
}

}  // namespace colorwood
