#include "coloring_book/StampPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "coloring_book/BrushRim.h"
#include "coloring_book/PaintShader.h"
#include "coloring_book/StampGroups.h"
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

// The rasterizer's alpha blending of an 8-bit source of alpha a over d, inlined.
inline Color32 Over(std::uint8_t r, std::uint8_t g, std::uint8_t b, int a, Color32 d) {
    const int na = 255 - a;
    return {static_cast<std::uint8_t>((r * a + d.r * na + 127) / 255), static_cast<std::uint8_t>((g * a + d.g * na + 127) / 255),
            static_cast<std::uint8_t>((b * a + d.b * na + 127) / 255),
            static_cast<std::uint8_t>((a * 255 + d.a * na + 127) / 255)};
}

// Four pixels at once: lanes of 16 bits hold their channels, so the same blending runs on all
// sixteen together (the compiler's vector types, which both our compilers and the browser's
// understand).
using engine::render::span::I32x4;
using engine::render::span::U16x8;
using engine::render::span::U8x16;

inline U16x8 Blend(U16x8 s, U16x8 d, U16x8 a) {
    // t = s * a + d * (255 - a) + 128 with one multiplication (the lanes wrap in between but not
    // at the end); (t * 257) >> 16 is floor((t - 1) / 255), Over()'s rounding, for every t a
    // blend can reach.
    const U16x8 t = (d << 8) - d + (s - d) * a + 128;
    return engine::render::span::MulHigh(t, U16x8{} + 257);
}

// Over() for the four pixels at `at`, of sources s01 (the first two pixels' lanes) and s23 (the
// last two's), alpha 255, and the four alphas (0..255) in the lanes of `alphas`. Each alpha is
// put in both halves of its lane, then the lanes repeated, so that every pixel's four channels
// meet their alpha.
inline void OverFour(Color32* at, U16x8 s01, U16x8 s23, I32x4 alphas) {
    U8x16 bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    const U8x16 zero{};
    const U16x8 d0 = (U16x8)__builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const U16x8 d1 =
        (U16x8)__builtin_shufflevector(bytes, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    const I32x4 twice = alphas | (alphas << 16);
    const U8x16 q0 = (U8x16)Blend(s01, d0, (U16x8)__builtin_shufflevector(twice, twice, 0, 0, 1, 1));
    const U8x16 q1 = (U8x16)Blend(s23, d1, (U16x8)__builtin_shufflevector(twice, twice, 2, 2, 3, 3));
    // Every lane is at most 255: its low byte is the channel.
    bytes = __builtin_shufflevector(q0, q1, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    std::memcpy(static_cast<void*>(at), &bytes, sizeof bytes);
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
    if (region == 255 && opaque) return brush_rim::Alpha(coverage);
    return Rasterizer::ToByte(std::clamp(paintA * (static_cast<float>(region) / 255.0f * coverage), 0.0f, 1.0f));
}

using brush_rim::kInner;
using brush_rim::kOuter;

// The four alpha bytes of `alphas` (the first pixel's lowest) in the lanes of a vector.
inline I32x4 Lanes(std::uint32_t alphas) {
    // Made as a vector with the word in its first lane (one move) rather than written over a
    // vector in memory, which a compiler does by two stores that the next load must wait for.
    const U8x16 bytes = (U8x16)(I32x4{static_cast<std::int32_t>(alphas), 0, 0, 0});
    const U8x16 zero{};
    const U8x16 words = __builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    return (I32x4)__builtin_shufflevector(words, zero, 0, 1, 16, 17, 2, 3, 18, 19, 4, 5, 20, 21, 6, 7, 22, 23);
}

}  // namespace

// The pixels of one row of a stamp, by source: a plain color by the alpha bytes of the stamp's
// shape; glitter and patterns by the rim's columns [lo, innerLo) and [innerHi, hi) with their
// coverage and the middle [innerLo, innerHi) at full strength.
struct StampPainter::RowPainter {
    const Settings& st;
    const Color32* mask;
    const Color32* line;
    Color32* out;
    bool opaque;
    // A plain color's channels for blending (two pixels' lanes) and four pixels of it.
    U16x8 source{};
    U8x16 plainFour{};

    // The stamp: the picture's column of its column 0, and its square's corner and side.
    int left;
    float x0, y0;
    float size;

    RowPainter(const Settings& settings, const Color32* maskPixels, const Color32* linePixels, Color32* outPixels, bool isOpaque,
               int firstColumn, float cornerX, float cornerY, float side)
        : st(settings), mask(maskPixels), line(linePixels), out(outPixels), opaque(isOpaque), left(firstColumn), x0(cornerX),
          y0(cornerY), size(side) {
        const std::uint8_t r = st.byLine[255][0], g = st.byLine[255][1], b = st.byLine[255][2];
        source = U16x8{r, g, b, 255, r, g, b, 255};
        plainFour = U8x16{r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
    }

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

    // The columns [from, to) of picture row py (its first pixel of column 0 at index row) of a
    // plain color one pixel at a time, of the stamp's alpha bytes `alpha` there (those of an
    // opaque paint in a whole region) and the squared distances across (or, without them, those
    // of the columns' centres from the stamp's). The brush's coverage is needed only where the
    // region is partial or the paint translucent: worked out there. Kept out of the group
    // loops below, which then keep their pointers in registers rather than on the stack.
    [[gnu::noinline]] void ColorPixels(std::size_t row, int py, std::size_t from, std::size_t to, const std::uint8_t* alpha,
                                       const float* across) const {
        const float vy2 = brush_rim::AxisDistance2(py, y0, size);
        auto acrossAt = [&](std::size_t i) {
            return across ? across[i] : brush_rim::AxisDistance2(left + static_cast<int>(i), x0, size);
        };
        const Color32 plain{st.byLine[255][0], st.byLine[255][1], st.byLine[255][2], 255};
        for (std::size_t i = from; i < to; ++i) {
            const std::size_t at = row + i;
            const Color32 m = mask ? mask[at] : kWhite;
            const int a = opaque && IsWhite(m) ? alpha[i] : Alpha(std::min(m.r, m.a), brush_rim::Coverage(acrossAt(i) + vy2), st.color.a, opaque);
            if (a == 0) continue;
            const Color32 l = line ? line[at] : kWhite;
            if (IsWhite(l)) {
                Put(at, a, plain.r, plain.g, plain.b);
            } else {
                Put(at, a, st.byLine[l.r][0], st.byLine[l.g][1], st.byLine[l.b][2]);
            }
        }
    }

    // The same, four pixels at a time, in the picture's groups of four (16 bytes on a 16-byte
    // boundary, so that no access straddles two cache lines), by their kinds: the color stored
    // where all four alphas are 255, blended by them where some are less, nothing where all are
    // 0. Lanes outside [from, to) get an alpha of 0, which leaves their pixels as they are:
    // `clipped` says that some alphas there are not 0 (the box cuts the stamp's row), so that a
    // row that is not clipped is drawn without masking any group.
    void Colors(std::size_t row, int py, std::size_t from, std::size_t to, const std::uint8_t* alpha, const float* across,
                const StampGroups::Kind* kinds, bool clipped) const {
        if (!opaque) {
            ColorPixels(row, py, from, to, alpha, across);
        } else if (clipped) {
            ColorGroups<true>(row, py, from, to, alpha, across, kinds);
        } else {
            ColorGroups<false>(row, py, from, to, alpha, across, kinds);
        }
    }

    template <bool kClipped>
    void ColorGroups(std::size_t row, int py, std::size_t from, std::size_t to, const std::uint8_t* alpha, const float* across,
                     const StampGroups::Kind* kinds) const {
        // Everything the loop reads, in locals: its stores are of bytes, which may alias any
        // member, so members would be read again after every group.
        const Color32* const l = line;
        Color32* const o = out;
        const U16x8 plain = source;
        const U8x16 four = plainFour;
        const auto* const by = st.byLine.data();
        const auto first = static_cast<std::ptrdiff_t>(from);
        const auto end = static_cast<std::ptrdiff_t>(to);
        for (std::ptrdiff_t i = first - static_cast<std::ptrdiff_t>((row + from) & 3); i < end; i += 4) {
            std::uint32_t alphas;
            std::memcpy(&alphas, alpha + i, sizeof alphas);  // the shape's rows are padded with 0
            if (kClipped) {
                if (i < first) alphas &= ~std::uint32_t{0} << (8 * (first - i));
                if (i + 4 > end) alphas &= (std::uint32_t{1} << (8 * (end - i))) - 1u;
            }
            if (alphas == 0) continue;
            const std::size_t at = row + static_cast<std::size_t>(i);
            const StampGroups::Kind kind = kinds[at / 4];
            if (kind == StampGroups::Clean) {
                if (alphas == ~std::uint32_t{0}) {
                    std::memcpy(static_cast<void*>(o + at), &four, sizeof four);
                } else {
                    OverFour(o + at, plain, plain, Lanes(alphas));
                }
            } else if (kind == StampGroups::Ink) {
                const Color32* p = l + at;
                const U16x8 s01{by[p[0].r][0], by[p[0].g][1], by[p[0].b][2], 255, by[p[1].r][0], by[p[1].g][1], by[p[1].b][2], 255};
                const U16x8 s23{by[p[2].r][0], by[p[2].g][1], by[p[2].b][2], 255, by[p[3].r][0], by[p[3].g][1], by[p[3].b][2], 255};
                OverFour(o + at, s01, s23, Lanes(alphas));
            } else if (kind == StampGroups::Mixed) {
                ColorPixels(row, py, static_cast<std::size_t>(std::max(i, first)), static_cast<std::size_t>(std::min(i + 4, end)),
                            alpha, across);
            }
        }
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

    // The stamp's square, its corner on the nearest eighth of a pixel.
    const float x0 = StampShapes::Snap(x - size * 0.5f);
    const float y0 = StampShapes::Snap(y - size * 0.5f);
    // Pixels whose centres lie in the square, inside the box and the picture.
    const StampShapes::Square square = StampShapes::PixelsOf(x0, y0, size);
    const int left = std::max({box.x, 0, square.left});
    const int right = std::min({box.xMax(), w, square.right});
    const int bottom = std::max({box.y, 0, square.bottom});
    const int top = std::min({box.yMax(), h, square.top});
    if (left >= right || bottom >= top) return true;
    const std::size_t columns = static_cast<std::size_t>(right - left);
    if (m_across.size() < columns) {
        m_across.resize(columns);
        m_coverage.resize(columns);
    }
    const bool opaque = st.color.a >= 1.0f;
    // The horizontal distance from the centre of every column, worked out once per stamp where
    // most pixels need it: not for an opaque color, which takes its alphas from the shape.
    const bool everyColumn = !opaque || st.source != Source::Colors;
    if (everyColumn)
        for (int px = left; px < right; ++px) m_across[static_cast<std::size_t>(px - left)] = brush_rim::AxisDistance2(px, x0, size);
    const Color32* mask = st.mask ? st.mask->Pixels().data() : nullptr;
    const Color32* line = st.outline ? st.outline->Pixels().data() : nullptr;
    Color32* out = picture.Pixels().data();
    const std::size_t stride = static_cast<std::size_t>(w);
    const float* across = everyColumn ? m_across.data() : nullptr;
    float* coverage = m_coverage.data();
    const RowPainter painter{st, mask, line, out, opaque, left, x0, y0, size};

    if (st.source == Source::Colors) {
        // A plain color draws from the stamp's shape: every row's span of alphas not 0, inside
        // the box.
        const StampShapes::Shape shape = m_shapes.Get(x0, y0, size);
        m_groups.Follow(st.mask, st.outline, w, h);
        const int skipped = left - shape.left;  // columns of the square left of the box
        for (int py = bottom; py < top; ++py) {
            const StampShapes::Span span = shape.spans[py - shape.bottom];
            const int from = std::max(span.first - skipped, 0);
            const int to = std::clamp(span.end - skipped, 0, static_cast<int>(columns));
            const bool clipped = from != span.first - skipped || to != span.end - skipped;
            if (from >= to) continue;
            const std::uint8_t* alpha =
                shape.alpha + static_cast<std::size_t>(py - shape.bottom) * shape.stride + static_cast<std::size_t>(skipped);
            painter.Colors(static_cast<std::size_t>(py) * stride + static_cast<std::size_t>(left), py, static_cast<std::size_t>(from),
                           static_cast<std::size_t>(to), alpha, across, m_groups.Row(py), clipped);
        }
        picture.MarkChanged();
        return true;
    }

    // Glitter and patterns work out the brush's coverage row by row.
    const float half = size * 0.5f;
    // Where the stamp's centre lies in column units (column i's pixel centre is at i).
    const float centre = x0 + half - 0.5f - static_cast<float>(left);
    // The columns from the first whose centre is at most `reach` (in half-sides) left of the
    // stamp's centre on a row to the last whose centre is at most `reach` right of it, as
    // [first, end), before the margins that keep the float arithmetic here from putting a
    // column on the wrong side (the exact test is each pixel's own), clamped to the stamp.
    const float last = static_cast<float>(columns);
    auto columnsWithin = [&](float reach, float firstMargin, float endMargin) {
        const float first = std::floor(centre - reach * half) + firstMargin;
        const float end = std::floor(centre + reach * half) + 1.0f + endMargin;
        return std::pair{static_cast<std::size_t>(std::clamp(first, 0.0f, last)),
                         static_cast<std::size_t>(std::clamp(end, 0.0f, last))};
    };
    for (int py = bottom; py < top; ++py) {
        const float vy2 = brush_rim::AxisDistance2(py, y0, size);
        if (!(vy2 < kOuter)) continue;  // the whole row lies outside the circle
        // The row's span of the circle, a column wider on each side than it is (the brush
        // covers nothing outside it), and inside that the full-strength middle, a column
        // inside it on each side; the soft rim lies between them, where every pixel's own
        // distance decides.
        const auto [lo, hi] = columnsWithin(std::sqrt(kOuter - vy2), -1.0f, 1.0f);
        std::size_t innerLo = hi;
        std::size_t innerHi = hi;
        if (vy2 < kInner) {
            std::tie(innerLo, innerHi) = columnsWithin(std::sqrt(kInner - vy2), 2.0f, -1.0f);
            innerLo = std::max(lo, innerLo);
            innerHi = std::min(hi, innerHi);
            if (innerLo >= innerHi) innerLo = innerHi = hi;  // no full-strength middle on this row
        }
        const std::size_t row = static_cast<std::size_t>(py) * stride + static_cast<std::size_t>(left);
        // One pass without branches for each side of the rim (a vector loop).
        auto rim = [vy2](const float* __restrict from, const float* to, float* __restrict into) {
            for (; from < to; ++from, ++into) *into = brush_rim::Coverage(*from + vy2);
        };
        rim(across + lo, across + innerLo, coverage + lo);
        rim(across + innerHi, across + hi, coverage + innerHi);
        if (st.source == Source::Glitter) {
            painter.Glitter(row, left, py, lo, innerLo, innerHi, hi, coverage);
        } else {
            painter.Pattern(row, left, py, lo, innerLo, innerHi, hi, coverage);
        }
    }
    picture.MarkChanged();
    return true;
}

}  // namespace colorwood
