#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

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
        case 0: return c.r;
        case 1: return c.g;
        case 2: return c.b;
        default: return c.a;
    }
}

int Factor(BlendFactor f, Color32 s, Color32 d, int channel) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 255;
        case BlendFactor::SrcColor: return ChannelOf(s, channel);
        case BlendFactor::OneMinusSrcColor: return 255 - ChannelOf(s, channel);
        case BlendFactor::SrcAlpha: return s.a;
        case BlendFactor::OneMinusSrcAlpha: return 255 - s.a;
        case BlendFactor::DstColor: return ChannelOf(d, channel);
        case BlendFactor::OneMinusDstColor: return 255 - ChannelOf(d, channel);
        case BlendFactor::DstAlpha: return d.a;
        case BlendFactor::OneMinusDstAlpha: return 255 - d.a;
    }
    return 0;
}

std::uint8_t Combine(int s, int fs, int d, int fd) {
    const int value = (s * fs + d * fd + 127) / 255;
    return static_cast<std::uint8_t>(std::min(value, 255));
}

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
    for (const std::string& property : material.TexturePropertyNames()) {
        if (material.GetTexture(property).get() != &target) continue;
        if (!unaliased) {
            unaliased.emplace(material);
            snapshot = std::make_shared<Texture2D>(target);
        }
        unaliased->SetTexture(property, snapshot);
    }
    const Material& drawn = unaliased ? *unaliased : material;
    const ShaderContext context{drawn, target.width(), target.height()};
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        DrawTriangle(target, vertices[indices[t]], vertices[indices[t + 1]],
                     vertices[indices[t + 2]], context, drawn, bounds);
    }
    target.MarkChanged();
}

void Rasterizer::DrawMesh(Texture2D& target, const Mesh& mesh, const Matrix4x4& objectToPixels,
                          const Material& material, std::optional<RectInt> clip) {
    const auto& positions = mesh.vertices();
    const auto& colors = mesh.colors();
    const auto& uv = mesh.uv();
    const bool hasColors = colors.size() == positions.size();
    const bool hasUV = uv.size() == positions.size();
    m_placed.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = objectToPixels.MultiplyPoint(positions[i]);
        m_placed[i].position = {p.x, p.y};
        m_placed[i].uv = hasUV ? uv[i] : Vector2{};
        m_placed[i].color = hasColors ? colors[i].ToColor() : Color::White();
    }
    DrawTriangles(target, m_placed, mesh.triangles(), material, clip);
}

void Rasterizer::DrawTriangle(Texture2D& target, const RasterVertex& va, const RasterVertex& vb,
                              const RasterVertex& vc, const ShaderContext& context,
                              const Material& material, RectInt bounds) {
    const RasterVertex* v[3] = {&va, &vb, &vc};
    Fixed p[3];
    for (int i = 0; i < 3; ++i) {
        if (!Snap(v[i]->position, p[i])) return;
    }
    std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(p[1], p[2]);
        area = -area;
    }
    // Edge i is opposite vertex i, so its edge function is vertex i's barycentric weight.
    const Edge edges[3] = {Edge(p[1], p[2]), Edge(p[2], p[0]), Edge(p[0], p[1])};

    const std::int64_t minX = std::min({p[0].x, p[1].x, p[2].x});
    const std::int64_t maxX = std::max({p[0].x, p[1].x, p[2].x});
    const std::int64_t minY = std::min({p[0].y, p[1].y, p[2].y});
    const std::int64_t maxY = std::max({p[0].y, p[1].y, p[2].y});
    const std::int64_t rowLo = std::max<std::int64_t>(CeilDiv(minY - kHalf, kSub), bounds.y);
    const std::int64_t rowHi = std::min<std::int64_t>(FloorDiv(maxY - kHalf, kSub), bounds.yMax() - 1);
    const std::int64_t colLo = std::max<std::int64_t>(CeilDiv(minX - kHalf, kSub), bounds.x);
    const std::int64_t colHi = std::min<std::int64_t>(FloorDiv(maxX - kHalf, kSub), bounds.xMax() - 1);
    if (rowLo > rowHi || colLo > colHi) return;

    const double invArea = 1.0 / static_cast<double>(area);
    const BlendState blend = material.blend;
    const auto pixels = target.Pixels();
    const std::size_t width = static_cast<std::size_t>(target.width());

    for (std::int64_t row = rowLo; row <= rowHi; ++row) {
        const std::int64_t cy = row * kSub + kHalf;
        std::int64_t lo = colLo;
        std::int64_t hi = colHi;
        std::int64_t base[3];
        std::int64_t step[3];
        for (int e = 0; e < 3; ++e) {
            base[e] = edges[e].Base(cy);
            step[e] = edges[e].Step();
            const std::int64_t biased = base[e] + edges[e].bias;
            if (step[e] > 0) {
                lo = std::max(lo, CeilDiv(-biased, step[e]));
            } else if (step[e] < 0) {
                hi = std::min(hi, FloorDiv(biased, -step[e]));
            } else if (biased < 0) {
                hi = lo - 1;
            }
        }
        if (lo > hi) continue;

        m_fragments.resize(static_cast<std::size_t>(hi - lo + 1));
        const std::size_t rowStart = static_cast<std::size_t>(row) * width;
        for (std::int64_t col = lo; col <= hi; ++col) {
            Fragment& f = m_fragments[static_cast<std::size_t>(col - lo)];
            const double w0 = static_cast<double>(base[0] + step[0] * col) * invArea;
            const double w1 = static_cast<double>(base[1] + step[1] * col) * invArea;
            const double w2 = static_cast<double>(base[2] + step[2] * col) * invArea;
            auto mix = [&](float a, float b, float c) {
                return static_cast<float>(a * w0 + b * w1 + c * w2);
            };
            f.x = static_cast<int>(col);
            f.y = static_cast<int>(row);
            f.uv = {mix(v[0]->uv.x, v[1]->uv.x, v[2]->uv.x), mix(v[0]->uv.y, v[1]->uv.y, v[2]->uv.y)};
            f.color = {mix(v[0]->color.r, v[1]->color.r, v[2]->color.r),
                       mix(v[0]->color.g, v[1]->color.g, v[2]->color.g),
                       mix(v[0]->color.b, v[1]->color.b, v[2]->color.b),
                       mix(v[0]->color.a, v[1]->color.a, v[2]->color.a)};
            f.destination = pixels[rowStart + static_cast<std::size_t>(col)];
            f.output = {};
            f.discard = false;
        }
        material.shader()->Run(context, m_fragments);
        // Pixels are addressed by position in the run, not by the fragment's x, which the
        // shader could have written.
        for (std::size_t i = 0; i < m_fragments.size(); ++i) {
            const Fragment& f = m_fragments[i];
            if (f.discard) continue;
            const Color32 out{ToByte(f.output.r), ToByte(f.output.g), ToByte(f.output.b),
                              ToByte(f.output.a)};
            Color32& pixel = pixels[rowStart + static_cast<std::size_t>(lo) + i];
            pixel = Blend(out, pixel, blend);
        }
    }
}

}  // namespace engine::render
