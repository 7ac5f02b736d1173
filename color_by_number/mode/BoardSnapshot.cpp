#include "color_by_number/mode/BoardSnapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace colorwood::bynumber {

namespace {

static_assert(sizeof(engine::core::Color32) == 4, "a pixel is four bytes, red first");

// What a layer draws, in the snapshot's pixels.
struct Prepared {
    std::shared_ptr<const engine::render::Mesh> mesh;
    std::shared_ptr<const engine::render::Material> material;
    engine::core::Matrix4x4 toPixels;
};

// The active layers with a rectangle, each mapped onto side x side pixels.
std::vector<Prepared> Prepare(const std::vector<engine::ui::Graphic*>& layers, int side) {
    std::vector<Prepared> prepared;
    for (engine::ui::Graphic* layer : layers) {
        if (layer == nullptr || !layer->gameObject()->activeInHierarchy()) continue;
        const engine::core::Rect r = layer->rectTransform()->rect();
        if (!(r.width > 0.0f) || !(r.height > 0.0f)) continue;
        const float sx = float(side) / r.width, sy = float(side) / r.height;
        prepared.push_back({layer->PreparedMesh(), layer->PrepareMaterial(1.0f),
                            engine::core::Matrix4x4::TRS({-r.x * sx, -r.y * sy, 0.0f}, 0.0f,
                                                         {sx, sy, 1.0f})});
    }
    return prepared;
}

// A layer's mesh placed in the snapshot's pixels and its triangles sorted into the bands, kept
// from one leave to the next. It is used again only while the mesh's corners and triangles are
// byte for byte the ones it was placed from; the colors and texture coordinates, which painting
// changes, are taken again each time.
struct PlacedLayer {
    PlacedLayer(const engine::render::Mesh& source, const engine::core::Matrix4x4& toPixels, int side)
        : positions(source.vertices()), triangles(source.triangles()), matrix(toPixels), side(side) {
        engine::render::Rasterizer::PlaceMesh(source, toPixels, vertices);
        Bucket();
    }

    bool Matches(const engine::render::Mesh& source, const engine::core::Matrix4x4& toPixels,
                 int targetSide) const {
        return targetSide == side && SameBytes(matrix.m, toPixels.m, sizeof matrix.m) &&
               SameVectors(positions, source.vertices()) && SameVectors(triangles, source.triangles());
    }

    // The colors and texture coordinates as PlaceMesh takes them.
    void Repaint(const engine::render::Mesh& source) {
        const auto& colors = source.colors();
        const auto& uv = source.uv();
        const bool hasColors = colors.size() == vertices.size();
        const bool hasUV = uv.size() == vertices.size();
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].uv = hasUV ? uv[i] : engine::core::Vector2{};
            vertices[i].color = hasColors ? colors[i].ToColor() : engine::core::Color::White();
        }
    }

    std::vector<engine::core::Vector3> positions;
    std::vector<int> triangles;
    engine::core::Matrix4x4 matrix;
    int side = 0;
    std::vector<engine::render::RasterVertex> vertices;
    std::vector<std::vector<int>> bandTriangles;

private:
    static bool SameBytes(const void* a, const void* b, std::size_t size) {
        return size == 0 || std::memcmp(a, b, size) == 0;
    }
    template <typename T>
    static bool SameVectors(const std::vector<T>& a, const std::vector<T>& b) {
        return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size() * sizeof(T));
    }

    void Bucket() {
        bandTriangles.assign(std::size_t(BoardSnapshot::kBands), {});
        const std::size_t n = triangles.size() / 3 * 3;
        for (auto& list : bandTriangles) list.reserve(n / std::size_t(BoardSnapshot::kBands) * 2 + 6);
        const std::size_t vertexCount = vertices.size();
        // The band of each row from the top, so a triangle's bands are two look-ups.
        std::vector<int> bandOfRow(std::size_t(std::max(side, 1)), 0);
        for (int b = 0, row = 0; b < BoardSnapshot::kBands; ++b) {
            for (const int end = BoardSnapshot::BandEnd(b, side); row < end; ++row) {
                bandOfRow[std::size_t(row)] = b;
            }
        }
        for (std::size_t t = 0; t < n; t += 3) {
            // Band 0 holds the top rows. Each triangle goes to every band its rows may touch,
            // a row more on either side; the band's clip keeps the pixels exactly its own, and
            // the triangles keep their order, so a rectangle's halves stay next to each other.
            // Stray indices and non-finite corners go to every band; the rasterizer refuses them.
            const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            int first = 0, last = BoardSnapshot::kBands - 1;
            if (a >= 0 && b >= 0 && c >= 0 && std::size_t(a) < vertexCount &&
                std::size_t(b) < vertexCount && std::size_t(c) < vertexCount) {
                const float ya = vertices[std::size_t(a)].position.y;
                const float yb = vertices[std::size_t(b)].position.y;
                const float yc = vertices[std::size_t(c)].position.y;
                const float lo = std::min({ya, yb, yc}), hi = std::max({ya, yb, yc});
                if (std::isfinite(lo) && std::isfinite(hi)) {
                    const float topRow = float(side) - hi - 1.0f, bottomRow = float(side) - lo + 1.0f;
                    if (bottomRow < 0.0f || topRow >= float(side)) continue;
                    first = bandOfRow[std::size_t(std::max(topRow, 0.0f))];
                    last = bandOfRow[std::size_t(std::min(bottomRow, float(side - 1)))];
                }
            }
            for (int band = first; band <= last; ++band) {
                auto& list = bandTriangles[std::size_t(band)];
                list.push_back(a);
                list.push_back(b);
                list.push_back(c);
            }
        }
    }
};

std::mutex& PlacedMutex() {
    static std::mutex mutex;
    return mutex;
}

// The layers of the last leave.
std::vector<std::shared_ptr<PlacedLayer>>& PlacedCache() {
    static std::vector<std::shared_ptr<PlacedLayer>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<engine::render::Texture2D> BoardSnapshot::Render(
    const std::vector<engine::ui::Graphic*>& layers, int side) {
    auto target = std::make_shared<engine::render::RenderTexture>(side, side);
    target->Clear({1, 1, 1, 1});
    for (const Prepared& layer : Prepare(layers, side)) {
        engine::render::Graphics::DrawMeshNow(*layer.mesh, layer.toPixels, *layer.material, *target);
    }
    // The target's own color texture outlives the target: no copy of the pixels is needed.
    return target->ColorTexture();
}

int BoardSnapshot::BandEnd(int band, int side) {
    // Out of 512 rows. The encoder takes a row in about twice the time drawing does, so each
    // band may be half as long again as the one before and still be drawn before the encoder
    // has finished the rows above it: it starts after 16 rows and never waits again.
    static constexpr int kEnds[kBands] = {16, 40, 80, 136, 208, 296, 400, 512};
    if (band >= kBands - 1) return side;
    return std::min(side, int(std::int64_t(side) * kEnds[std::max(band, 0)] / 512));
}

// The layers of one snapshot, placed; the PlacedLayer shared with the cache is not changed
// while a plan holds it.
struct BoardSnapshot::BandPlan {
    struct Layer {
        std::shared_ptr<const PlacedLayer> placed;
        std::shared_ptr<const engine::render::Material> material;
    };
    std::vector<Layer> layers;
    int side = 0;
};

std::shared_ptr<const BoardSnapshot::BandPlan> BoardSnapshot::PlanBands(
    const std::vector<engine::ui::Graphic*>& layers, int side) {
    auto plan = std::make_shared<BandPlan>();
    plan->side = side;
    std::lock_guard lock(PlacedMutex());
    std::vector<std::shared_ptr<PlacedLayer>>& cache = PlacedCache();
    std::vector<std::shared_ptr<PlacedLayer>> kept;
    for (Prepared& p : Prepare(layers, side)) {
        // A layer already placed for this picture (the level does not move while the board is
        // open) only takes the colors and textures the child has painted since; one an earlier
        // plan still draws is copied first.
        std::shared_ptr<PlacedLayer> layer;
        for (auto& entry : cache) {
            if (entry && entry->Matches(*p.mesh, p.toPixels, side)) {
                layer = entry.use_count() > 1 ? std::make_shared<PlacedLayer>(*entry) : entry;
                entry.reset();
                break;
            }
        }
        if (layer) {
            layer->Repaint(*p.mesh);
        } else {
            layer = std::make_shared<PlacedLayer>(*p.mesh, p.toPixels, side);
        }
        plan->layers.push_back({layer, p.material});
        kept.push_back(std::move(layer));
    }
    // The next leave finds these layers; layers of a closed board are let go.
    cache = std::move(kept);
    return plan;
}

void BoardSnapshot::DrawBand(const BandPlan& plan, int band, engine::render::Texture2D& target) {
    const int side = plan.side;
    if (band < 0 || band >= kBands || target.width() != side || target.height() != side) return;
    const int top = band == 0 ? 0 : BandEnd(band - 1, side), end = BandEnd(band, side);
    if (end <= top) return;
    // Texture rows run bottom up: the band's rows from the top are side - end ... side - top - 1.
    const engine::render::RectInt clip{0, side - end, side, end - top};
    engine::render::Rasterizer rasterizer;
    for (const auto& layer : plan.layers) {
        rasterizer.DrawTriangles(target, layer.placed->vertices,
                                 layer.placed->bandTriangles[std::size_t(band)], *layer.material, clip);
    }
}

void BoardSnapshot::DrawInBands(const std::vector<engine::ui::Graphic*>& layers,
                                engine::render::Texture2D& target,
                                const std::function<void(int rowsFromTop)>& afterBand) {
    const auto plan = PlanBands(layers, target.width());
    for (int b = 0; b < kBands; ++b) {
        DrawBand(*plan, b, target);
        if (afterBand) afterBand(BandEnd(b, target.width()));
    }
}

bool BoardSnapshot::WritePng(const engine::render::Texture2D& texture, const std::string& path,
                             std::string& error,
                             const engine::io::PngCodec::RowsNeeded& rowsNeeded) {
    const std::span<const engine::core::Color32> pixels = texture.Pixels();
    if (texture.IsEmpty() ||
        pixels.size() != std::size_t(texture.width()) * std::size_t(texture.height())) {
        error = "the picture cannot be read";
        return false;
    }
    // Texture rows run bottom up; the encoder takes them in that order.
    const auto png = engine::io::PngCodec::EncodeRows(
        {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4}, texture.width(),
        texture.height(), engine::io::PngCodec::RowOrder::BottomFirst, &error, rowsNeeded);
    if (!png) return false;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !engine::io::Directory::Create(path.substr(0, slash), &error)) {
        return false;
    }
    return engine::io::File::WriteAllBytes(path, *png, &error);
}

}  // namespace colorwood::bynumber
