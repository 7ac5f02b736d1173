#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/InvariantCheck.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/SpanCheck.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TexturedSpan.h"

namespace engine::render {

using core::Color;
using core::Color32;
using core::Vector2;
using core::Vector3;

namespace {

// Sub-pixel precision of snapped positions: 8 bits, 1/256 pixel.
constexpr std::int64_t kSub = 256;
constexpr std::int64_t kHalf = kSub / 2;
// Farthest vertex accepted, in pixels; keeps every edge product inside 64 bits.
constexpr double kGuard = 1 << 20;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }  // b > 0

struct Fixed {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const Fixed&) const = default;
};

bool Snap(Vector2 p, Fixed& out) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (std::fabs(p.x) > kGuard || std::fabs(p.y) > kGuard) return false;
    out.x = static_cast<std::int64_t>(std::floor(static_cast<double>(p.x) * kSub + 0.5));
    out.y = static_cast<std::int64_t>(std::floor(static_cast<double>(p.y) * kSub + 0.5));
    return true;
}

// One edge a -> b of a counter-clockwise triangle; the inside is on its left, where E > 0.
struct Edge {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    Fixed a{};
    std::int64_t bias = 0;  // 0 on top and left edges, -1 elsewhere: those need E > 0

    Edge() = default;
    Edge(Fixed from, Fixed to) : dx(to.x - from.x), dy(to.y - from.y), a(from) {
        // With y up and the inside on the left, a left edge runs downwards and a top edge
        // runs to the left.
        const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
        bias = topLeft ? 0 : -1;
    }
    // E at the centre of pixel column 0 of the row whose centre is cy: E(px) = base + step * px.
    std::int64_t Base(std::int64_t cy) const { return dx * (cy - a.y) - dy * (kHalf - a.x); }
    std::int64_t Step() const { return -dy * kSub; }
};

int ChannelOf(Color32 c, int channel) {
    switch (channel) {
        case 0:
            return c.r;
        case 1:
            return c.g;
        case 2:
            return c.b;
        default:
            return c.a;
    }
}

int Factor(BlendFactor f, Color32 s, Color32 d, int channel) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return ChannelOf(s, channel);
        case BlendFactor::OneMinusSrcColor:
            return 255 - ChannelOf(s, channel);
        case BlendFactor::SrcAlpha:
            return s.a;
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - s.a;
        case BlendFactor::DstColor:
            return ChannelOf(d, channel);
        case BlendFactor::OneMinusDstColor:
            return 255 - ChannelOf(d, channel);
        case BlendFactor::DstAlpha:
            return d.a;
        case BlendFactor::OneMinusDstAlpha:
            return 255 - d.a;
    }
    return 0;
}

std::uint8_t Combine(int s, int fs, int d, int fd) {
    const int value = (s * fs + d * fd + 127) / 255;
    return static_cast<std::uint8_t>(std::min(value, 255));
}

// Plane coefficients need more than 64 bits before their division by the area.
using Wide = __int128;

Wide FloorDivWide(Wide a, Wide b) {  // b > 0
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
// Nearest, halves upwards.
Wide RoundDiv(Wide n, Wide d) { return FloorDivWide(2 * n + d, 2 * d); }

// Two's complement wrap-around without signed overflow.
std::int64_t Wrap(Wide x) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(x)); }

// A triangle placed on the pixel grid: corners snapped and counter-clockwise, its edges, and
// the rows and columns of its bounding box inside the clip.
struct Triangle {
    const RasterVertex* v[3] = {};
    Fixed p[3] = {};
    std::int64_t area = 0;
    Edge edges[3];  // edge i is opposite vertex i, so its function is vertex i's weight * area
    std::int64_t rowLo = 0;
    std::int64_t rowHi = -1;
    std::int64_t colLo = 0;
    std::int64_t colHi = -1;
};

// False when nothing of the triangle can be drawn (degenerate, non-finite, too far, clipped).
bool Place(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RectInt bounds,
           Triangle& t) {
    t.v[0] = &a;
    t.v[1] = &b;
    t.v[2] = &c;
    for (int i = 0; i < 3; ++i) {
        if (!Snap(t.v[i]->position, t.p[i])) return false;
    }
    const Fixed* p = t.p;
    t.area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (t.area == 0) return false;
    if (t.area < 0) {
        std::swap(t.v[1], t.v[2]);
        std::swap(t.p[1], t.p[2]);
        t.area = -t.area;
    }
    t.edges[0] = Edge(p[1], p[2]);
    t.edges[1] = Edge(p[2], p[0]);
    t.edges[2] = Edge(p[0], p[1]);
    const std::int64_t minX = std::min({p[0].x, p[1].x, p[2].x});
    const std::int64_t maxX = std::max({p[0].x, p[1].x, p[2].x});
    const std::int64_t minY = std::min({p[0].y, p[1].y, p[2].y});
    const std::int64_t maxY = std::max({p[0].y, p[1].y, p[2].y});
    t.rowLo = std::max<std::int64_t>(CeilDiv(minY - kHalf, kSub), bounds.y);
    t.rowHi = std::min<std::int64_t>(FloorDiv(maxY - kHalf, kSub), bounds.yMax() - 1);
    t.colLo = std::max<std::int64_t>(CeilDiv(minX - kHalf, kSub), bounds.x);
    t.colHi = std::min<std::int64_t>(FloorDiv(maxX - kHalf, kSub), bounds.xMax() - 1);
    return t.rowLo <= t.rowHi && t.colLo <= t.colHi;
}

// The covered columns lo..hi of a row (lo > hi when none); base holds each edge function at
// column 0 of the row.
void RowSpan(const Triangle& t, std::int64_t row, std::int64_t& lo, std::int64_t& hi,
             std::int64_t base[3]) {
    const std::int64_t cy = row * kSub + kHalf;
    lo = t.colLo;
    hi = t.colHi;
    for (int e = 0; e < 3; ++e) {
        base[e] = t.edges[e].Base(cy);
        const std::int64_t step = t.edges[e].Step();
        const std::int64_t biased = base[e] + t.edges[e].bias;
        if (step > 0) {
            lo = std::max(lo, CeilDiv(-biased, step));
        } else if (step < 0) {
            hi = std::min(hi, FloorDiv(biased, -step));
        } else if (biased < 0) {
            hi = lo - 1;
        }
    }
}

// An attribute of the textured loops as a plane over the pixel grid: its value at the centre of
// pixel (col, row) is c0 + cx * (col - col0) + cy * (row - row0), each coefficient the exact
// value rounded to the attribute's fixed point. The origin is the corner of the clipped bounding
// box, which the two halves of a rectangle share, so both give the same plane.
//
// The coefficients are kept modulo 2^64: at a covered pixel the value lies between the corners'
// values and so fits 64 bits, and arithmetic modulo 2^64 then gives it exactly, however large
// the coefficients of a sliver triangle are.
struct Plane {
    std::uint64_t c0 = 0;
    std::uint64_t cx = 0;
    std::uint64_t cy = 0;
    std::int64_t col0 = 0;
    std::int64_t row0 = 0;

    std::int64_t At(std::int64_t col, std::int64_t row) const {
        return static_cast<std::int64_t>(c0 + cx * static_cast<std::uint64_t>(col - col0) +
                                         cy * static_cast<std::uint64_t>(row - row0));
    }
    std::int64_t PerColumn() const { return static_cast<std::int64_t>(cx); }
    std::int64_t PerRow() const { return static_cast<std::int64_t>(cy); }
    bool Constant() const { return cx == 0 && cy == 0; }
};

Plane MakePlane(const Triangle& t, const std::int64_t value[3]) {
    Plane plane;
    plane.col0 = t.colLo;
    plane.row0 = t.rowLo;
    if (value[0] == value[1] && value[1] == value[2]) {
        plane.c0 = static_cast<std::uint64_t>(value[0]);
        return plane;
    }
    Wide perColumn = 0;
    Wide perRow = 0;
    Wide atOrigin = 0;
    const std::int64_t cy = t.rowLo * kSub + kHalf;
    for (int i = 0; i < 3; ++i) {
        const Edge& e = t.edges[i];
        perColumn += static_cast<Wide>(value[i]) * e.Step();
        perRow += static_cast<Wide>(value[i]) * (e.dx * kSub);
        atOrigin += static_cast<Wide>(value[i]) * (e.Base(cy) + e.Step() * t.colLo);
    }
    plane.cx = static_cast<std::uint64_t>(Wrap(RoundDiv(perColumn, t.area)));
    plane.cy = static_cast<std::uint64_t>(Wrap(RoundDiv(perRow, t.area)));
    plane.c0 = static_cast<std::uint64_t>(Wrap(RoundDiv(atOrigin, t.area)));
    return plane;
}

// A texture coordinate in texels with kCoordFraction fraction bits. Non-finite coordinates count
// as 0 and absurd ones are pinned, far beyond any real picture.
std::int64_t FixedCoord(float coordinate, int size) {
    constexpr double kLimit = 1 << 28;  // texels
    double texels = 0.0;
    const double scaled = static_cast<double>(coordinate) * size;
    if (scaled >= -kLimit && scaled <= kLimit)
        texels = scaled;
    else if (scaled > kLimit)
        texels = kLimit;
    else if (scaled < -kLimit)
        texels = -kLimit;
    return static_cast<std::int64_t>(std::floor(texels * 4294967296.0 + 0.5));
}

// The six attributes of the textured loops at one vertex: u, v, then r, g, b, a.
struct TexturedVertex {
    std::int64_t a[6];
};

TexturedVertex ToTextured(const RasterVertex& v, const SpanSource& source) {
    // Where a uniform texture is sampled does not matter: its coordinates are left at 0.
    if (source.uniform) {
        return {{0, 0, span::FixedColor(v.color.r), span::FixedColor(v.color.g),
                 span::FixedColor(v.color.b), span::FixedColor(v.color.a)}};
    }
    return {{FixedCoord(v.uv.x, source.width), FixedCoord(v.uv.y, source.height),
             span::FixedColor(v.color.r), span::FixedColor(v.color.g), span::FixedColor(v.color.b),
             span::FixedColor(v.color.a)}};
}

// What one draw call writes into and how it shades.
struct Pass {
    Color32* pixels = nullptr;
    std::size_t width = 0;
    int height = 0;
    RectInt bounds;
    const SpanSource* textured = nullptr;  // the built-in shaders' loops, or null
    const ShaderContext* context = nullptr;
    const Material* material = nullptr;
    std::vector<Fragment>* fragments = nullptr;
    StretchedRectangle* stretched = nullptr;  // for bilinear rectangles of the textured loops
};

// The planes of one textured triangle (t's corner order).
void MakePlanes(const Triangle& t, const SpanSource& source, Plane planes[6]) {
    const TexturedVertex corner[3] = {ToTextured(*t.v[0], source), ToTextured(*t.v[1], source),
                                      ToTextured(*t.v[2], source)};
    for (int k = 0; k < 6; ++k) {
        const std::int64_t value[3] = {corner[0].a[k], corner[1].a[k], corner[2].a[k]};
        planes[k] = MakePlane(t, value);
    }
}

// True when a rectangle with these planes is a picture stretched along the axes: u changes
// along the columns only, v and the vertex colors along the rows only.
bool Stretches(const SpanSource& source, const Plane planes[6]) {
    // A uniform texture needs no sampling: its rows are solid spans.
    if (source.uniform) return false;
    if (planes[0].PerRow() != 0 || planes[1].PerColumn() != 0) return false;
    for (int c = 2; c < 6; ++c) {
        if (planes[c].PerColumn() != 0) return false;
    }
    return true;
}

void DrawTexturedRun(const Pass& pass, const Plane planes[6], std::int64_t row, std::int64_t lo,
                     std::int64_t hi) {
    if constexpr (core::kHeavyChecks)
        CheckSpan(static_cast<int>(pass.width), pass.height, pass.bounds, row, lo, hi);
    TexturedSpan run;
    run.pixels =
        pass.pixels + static_cast<std::size_t>(row) * pass.width + static_cast<std::size_t>(lo);
    run.count = static_cast<int>(hi - lo + 1);
    run.u = planes[0].At(lo, row);
    run.v = planes[1].At(lo, row);
    run.du = planes[0].PerColumn();
    run.dv = planes[1].PerColumn();
    for (int c = 0; c < 4; ++c) {
        const Plane& plane = planes[2 + c];
        if (plane.Constant()) {
            run.color[c] = static_cast<std::int64_t>(plane.c0);
            continue;
        }
        run.color[c] = plane.At(lo, row);
        run.dcolor[c] = plane.PerColumn();
        run.colorVaries = run.colorVaries || run.dcolor[c] != 0;
    }
    run.Draw(*pass.textured);
}

void DrawTexturedTriangle(const Pass& pass, const Triangle& t) {
    Plane planes[6];
    MakePlanes(t, *pass.textured, planes);
    for (std::int64_t row = t.rowLo; row <= t.rowHi; ++row) {
        std::int64_t lo = 0;
        std::int64_t hi = 0;
        std::int64_t base[3];
        RowSpan(t, row, lo, hi, base);
        if (lo <= hi) DrawTexturedRun(pass, planes, row, lo, hi);
    }
}

void DrawShadedTriangle(const Pass& pass, const Triangle& t) {
    const double invArea = 1.0 / static_cast<double>(t.area);
    const BlendState blend = pass.material->blend;
    std::vector<Fragment>& fragments = *pass.fragments;
    // Per attribute: the weight of each corner; attributes are u, v, r, g, b, a.
    float corner[6][3];
    for (int i = 0; i < 3; ++i) {
        const RasterVertex& v = *t.v[i];
        const float a[6] = {v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a};
        for (int k = 0; k < 6; ++k) corner[k][i] = a[k];
    }
    double perColumn[6];
    for (int k = 0; k < 6; ++k) {
        perColumn[k] = 0.0;
        for (int i = 0; i < 3; ++i) {
            perColumn[k] += static_cast<double>(corner[k][i]) *
                            (static_cast<double>(t.edges[i].Step()) * invArea);
        }
    }
    for (std::int64_t row = t.rowLo; row <= t.rowHi; ++row) {
        std::int64_t lo = 0;
        std::int64_t hi = 0;
        std::int64_t base[3];
        RowSpan(t, row, lo, hi, base);
        if (lo > hi) continue;
        if constexpr (core::kHeavyChecks)
            CheckSpan(static_cast<int>(pass.width), pass.height, pass.bounds, row, lo, hi);
        double start[6];
        for (int k = 0; k < 6; ++k) {
            start[k] = 0.0;
            for (int i = 0; i < 3; ++i) {
                const double w = static_cast<double>(base[i] + t.edges[i].Step() * lo) * invArea;
                start[k] += static_cast<double>(corner[k][i]) * w;
            }
        }
        fragments.resize(static_cast<std::size_t>(hi - lo + 1));
        const std::size_t rowStart = static_cast<std::size_t>(row) * pass.width;
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            Fragment& f = fragments[i];
            const double k = static_cast<double>(i);
            auto at = [&](int a) { return static_cast<float>(start[a] + perColumn[a] * k); };
            f.x = static_cast<int>(lo) + static_cast<int>(i);
            f.y = static_cast<int>(row);
            f.uv = {at(0), at(1)};
            f.color = {at(2), at(3), at(4), at(5)};
            f.destination = pass.pixels[rowStart + static_cast<std::size_t>(lo) + i];
            f.output = {};
            f.discard = false;
        }
        pass.material->shader()->Run(*pass.context, fragments);
        // Pixels are addressed by position in the run, not by the fragment's x, which the
        // shader could have written.
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            const Fragment& f = fragments[i];
            if (f.discard) continue;
            const Color32 out{Rasterizer::ToByte(f.output.r), Rasterizer::ToByte(f.output.g),
                              Rasterizer::ToByte(f.output.b), Rasterizer::ToByte(f.output.a)};
            Color32& pixel = pass.pixels[rowStart + static_cast<std::size_t>(lo) + i];
            pixel = Rasterizer::Blend(out, pixel, blend);
        }
    }
}

// Draws triangles indices[0..2] and [3..5] as one rectangle when they are the two halves of a
// screen-aligned rectangle with attributes affine over it; false (nothing drawn) otherwise.
bool DrawTexturedRectangle(const Pass& pass, std::span<const RasterVertex> vertices,
                           const int* indices) {
    const int* a = indices;
    const int* b = indices + 3;
    if (a[0] == a[1] || a[1] == a[2] || a[0] == a[2] || b[0] == b[1] || b[1] == b[2] ||
        b[0] == b[2]) {
        return false;
    }
    auto inB = [&](int i) { return i == b[0] || i == b[1] || i == b[2]; };
    int shared[2] = {-1, -1};
    int sharedCount = 0;
    int onlyA = -1;
    for (int k = 0; k < 3; ++k) {
        if (!inB(a[k])) {
            onlyA = a[k];
        } else if (sharedCount < 2) {
            shared[sharedCount++] = a[k];
        }
    }
    if (sharedCount != 2 || onlyA < 0) return false;
    int onlyB = -1;
    for (int k = 0; k < 3; ++k) {
        if (b[k] != shared[0] && b[k] != shared[1]) onlyB = b[k];
    }
    const RasterVertex* corner[4] = {&vertices[shared[0]], &vertices[shared[1]], &vertices[onlyA],
                                     &vertices[onlyB]};
    Fixed p[4];
    for (int i = 0; i < 4; ++i) {
        if (!Snap(corner[i]->position, p[i])) return false;
    }
    // The shared corners are opposite, the others the two remaining corners of the rectangle.
    if (p[0].x == p[1].x || p[0].y == p[1].y) return false;
    const Fixed cross1{p[0].x, p[1].y};
    const Fixed cross2{p[1].x, p[0].y};
    if (!((p[2] == cross1 && p[3] == cross2) || (p[2] == cross2 && p[3] == cross1))) return false;
    // The top-left rule on the rectangle's outline: a centre on the left or top side is inside,
    // one on the right or bottom side is not.
    const std::int64_t x0 = std::min(p[0].x, p[1].x);
    const std::int64_t x1 = std::max(p[0].x, p[1].x);
    const std::int64_t y0 = std::min(p[0].y, p[1].y);
    const std::int64_t y1 = std::max(p[0].y, p[1].y);
    const std::int64_t colLo = std::max<std::int64_t>(CeilDiv(x0 - kHalf, kSub), pass.bounds.x);
    const std::int64_t colHi =
        std::min<std::int64_t>(CeilDiv(x1 - kHalf, kSub) - 1, pass.bounds.xMax() - 1);
    const std::int64_t rowLo =
        std::max<std::int64_t>(FloorDiv(y0 - kHalf, kSub) + 1, pass.bounds.y);
    const std::int64_t rowHi =
        std::min<std::int64_t>(FloorDiv(y1 - kHalf, kSub), pass.bounds.yMax() - 1);
    // The two halves cover exactly the rectangle's pixels: with none inside the clip, neither
    // draws anything, whatever its attributes.
    if (colLo > colHi || rowLo > rowHi) return true;
    // On a parallelogram an attribute is affine exactly when opposite corners sum alike.
    TexturedVertex fixed[4];
    for (int i = 0; i < 4; ++i) fixed[i] = ToTextured(*corner[i], *pass.textured);
    for (int k = 0; k < 6; ++k) {
        if (fixed[0].a[k] + fixed[1].a[k] != fixed[2].a[k] + fixed[3].a[k]) return false;
    }
    Triangle t;
    // Both halves have the rectangle's bounding box: when one is clipped away so is the other.
    if (!Place(*corner[0], *corner[1], *corner[2], pass.bounds, t)) return true;
    Plane planes[6];
    MakePlanes(t, *pass.textured, planes);
    if (pass.stretched && Stretches(*pass.textured, planes)) {
        if constexpr (core::kHeavyChecks) {
            for (std::int64_t row = rowLo; row <= rowHi; ++row)
                CheckSpan(static_cast<int>(pass.width), pass.height, pass.bounds, row, colLo, colHi);
        }
        StretchedRectangle::Area area;
        area.pixels = pass.pixels + static_cast<std::size_t>(rowLo) * pass.width +
                      static_cast<std::size_t>(colLo);
        area.stride = pass.width;
        area.columns = static_cast<int>(colHi - colLo + 1);
        area.rows = static_cast<int>(rowHi - rowLo + 1);
        area.u = planes[0].At(colLo, rowLo);
        area.du = planes[0].PerColumn();
        area.v = planes[1].At(colLo, rowLo);
        area.dv = planes[1].PerRow();
        for (int c = 0; c < 4; ++c) {
            area.color[c] = planes[2 + c].At(colLo, rowLo);
            area.dcolor[c] = planes[2 + c].PerRow();
        }
        pass.stretched->Draw(*pass.textured, area);
        return true;
    }
    for (std::int64_t row = rowLo; row <= rowHi; ++row)
        DrawTexturedRun(pass, planes, row, colLo, colHi);
    return true;
}

// The largest texture checked for being one color.
constexpr std::size_t kUniformScan = 256 * 256;

// Stands in for an empty texture: samples as transparent black.
constexpr Color32 kNoTexel{};

}  // namespace

std::uint8_t Rasterizer::ToByte(float value) {
    if (!(value > 0.0f)) return 0;  // also NaN
    if (value >= 1.0f) return 255;
    // Positive, so truncation is the floor.
    return static_cast<std::uint8_t>(value * 255.0f + 0.5f);
}

Color32 Rasterizer::Blend(Color32 s, Color32 d, BlendState state) {
    if (!state.enabled) return s;
    if (state == BlendState::AlphaBlend()) {
        // The common case without the factor lookups; the same arithmetic as below.
        const int a = s.a;
        const int na = 255 - a;
        return {Combine(s.r, a, d.r, na), Combine(s.g, a, d.g, na), Combine(s.b, a, d.b, na),
                Combine(s.a, 255, d.a, na)};
    }
    Color32 r;
    r.r = Combine(s.r, Factor(state.srcColor, s, d, 0), d.r, Factor(state.dstColor, s, d, 0));
    r.g = Combine(s.g, Factor(state.srcColor, s, d, 1), d.g, Factor(state.dstColor, s, d, 1));
    r.b = Combine(s.b, Factor(state.srcColor, s, d, 2), d.b, Factor(state.dstColor, s, d, 2));
    r.a = Combine(s.a, Factor(state.srcAlpha, s, d, 3), d.a, Factor(state.dstAlpha, s, d, 3));
    return r;
}

void Rasterizer::DrawTriangles(Texture2D& target, std::span<const RasterVertex> vertices,
                               std::span<const int> indices, const Material& material,
                               std::optional<RectInt> clip) {
    Draw(target, vertices, indices, material, clip, true);
}

void Rasterizer::DrawTrianglesSeparately(Texture2D& target, std::span<const RasterVertex> vertices,
                                         std::span<const int> indices, const Material& material,
                                         std::optional<RectInt> clip) {
    Draw(target, vertices, indices, material, clip, false);
}

void Rasterizer::Draw(Texture2D& target, std::span<const RasterVertex> vertices,
                      std::span<const int> indices, const Material& material,
                      std::optional<RectInt> clip, bool rectangles) {
    if (target.IsEmpty()) return;
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            core::Log::Error("Rasterizer: triangle index " + std::to_string(index) +
                             " is outside " + std::to_string(vertices.size()) +
                             " vertices; draw of material '" + material.name + "' skipped");
            return;
        }
    }
    RectInt bounds{0, 0, target.width(), target.height()};
    if (clip) bounds = RectInt::Intersect(bounds, *clip);
    if (bounds.IsEmpty()) return;
    // A material may sample the very texture being drawn into (a fill redraws the picture from
    // itself). Shaders then read a snapshot taken before the draw, so no pixel sees a
    // half-finished result.
    std::optional<Material> unaliased;
    std::shared_ptr<Texture2D> snapshot;
    if (material.ReferencesTexture(target)) {
        unaliased.emplace(material);
        snapshot = std::make_shared<Texture2D>(target);
        for (const std::string& property : material.TexturePropertyNames()) {
            if (material.GetTexture(property).get() == &target)
                unaliased->SetTexture(property, snapshot);
        }
    }
    const Material& drawn = unaliased ? *unaliased : material;
    const ShaderContext context{drawn, target.width(), target.height(), nullptr};

    Pass pass;
    pass.pixels = target.Pixels().data();
    pass.width = static_cast<std::size_t>(target.width());
    pass.height = target.height();
    pass.bounds = bounds;
    pass.context = &context;
    pass.material = &drawn;
    pass.fragments = &m_fragments;
    pass.stretched = &m_stretched;
    SpanSource textured;
    const BuiltInShader builtIn = drawn.shader()->builtIn();
    if (builtIn != BuiltInShader::None) {
        const Texture2D& texture = context.Texture("_MainTex");
        if (texture.IsEmpty()) {
            textured.pixels = &kNoTexel;
            textured.width = 1;
            textured.height = 1;
        } else {
            textured.pixels = texture.Pixels().data();
            textured.width = texture.width();
            textured.height = texture.height();
        }
        // Textures of one color (the plain white one, solid fills) are drawn as solid spans. The
        // scan stops at the first texel that differs; pictures larger than kUniformScan texels
        // are taken as pictures, so a nearly blank page never costs a full scan a frame.
        const std::size_t texels =
            static_cast<std::size_t>(textured.width) * static_cast<std::size_t>(textured.height);
        textured.uniform = texels <= kUniformScan && IsUniform(textured.pixels, texels);
        textured.texel = textured.pixels[0];
        textured.filter = texture.filterMode;
        textured.wrap = texture.wrapMode;
        if (builtIn == BuiltInShader::UIDefault) {
            const Color tint = drawn.GetColor("_Color");
            const float channel[4] = {tint.r, tint.g, tint.b, tint.a};
            for (int c = 0; c < 4; ++c) textured.tint[c] = span::TintFactor(channel[c]);
        }
        textured.blend = drawn.blend;
        pass.textured = &textured;
    }

    // Under the UI shader's straight alpha blend a triangle whose three vertices are fully
    // transparent leaves every pixel as it was (the output alpha is the vertex alpha times the
    // texel's), so it is not rasterized at all: layers that hide most of their shapes this
    // way cost only what they show.
    const BlendState blend = drawn.blend;
    const BlendState alphaBlend = BlendState::AlphaBlend();
    const bool skipClear = builtIn == BuiltInShader::UIDefault && blend.enabled &&
                           blend.srcColor == alphaBlend.srcColor &&
                           blend.dstColor == alphaBlend.dstColor &&
                           blend.srcAlpha == alphaBlend.srcAlpha &&
                           blend.dstAlpha == alphaBlend.dstAlpha;
    std::size_t t = 0;
    while (t + 2 < indices.size()) {
        if (skipClear && !(vertices[indices[t]].color.a > 0.0f) &&
            !(vertices[indices[t + 1]].color.a > 0.0f) && !(vertices[indices[t + 2]].color.a > 0.0f)) {
            t += 3;
            continue;
        }
        if (pass.textured && rectangles && t + 5 < indices.size() &&
            DrawTexturedRectangle(pass, vertices, &indices[t])) {
            t += 6;
            continue;
        }
        Triangle triangle;
        if (Place(vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]], bounds,
                  triangle)) {
            if (pass.textured) {
                DrawTexturedTriangle(pass, triangle);
            } else {
                DrawShadedTriangle(pass, triangle);
            }
        }
        t += 3;
    }
    target.MarkChanged();
}

void Rasterizer::DrawMesh(Texture2D& target, const Mesh& mesh, const Matrix4x4& objectToPixels,
                          const Material& material, std::optional<RectInt> clip) {
    PlaceMesh(mesh, objectToPixels, m_placed);
    DrawTriangles(target, m_placed, mesh.triangles(), material, clip);
}

void Rasterizer::PlaceMesh(const Mesh& mesh, const Matrix4x4& objectToPixels,
                           std::vector<RasterVertex>& placed) {
    const auto& positions = mesh.vertices();
    const auto& colors = mesh.colors();
    const auto& uv = mesh.uv();
    const bool hasColors = colors.size() == positions.size();
    const bool hasUV = uv.size() == positions.size();
    placed.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = objectToPixels.MultiplyPoint(positions[i]);
        placed[i].position = {p.x, p.y};
        placed[i].uv = hasUV ? uv[i] : Vector2{};
        placed[i].color = hasColors ? colors[i].ToColor() : Color::White();
    }
}

}  // namespace engine::render
