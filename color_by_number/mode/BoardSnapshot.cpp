#include "color_by_number/mode/BoardSnapshot.h"

#include <algorithm>
#include <cmath>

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

void BoardSnapshot::DrawInBands(const std::vector<engine::ui::Graphic*>& layers,
                                engine::render::Texture2D& target,
                                const std::function<void(int rowsFromTop)>& afterBand) {
    const int side = target.width();
    const int bandRows = std::max(1, (side + kBands - 1) / kBands);
    const int bands = (side + bandRows - 1) / bandRows;
    struct Layer {
        Prepared prepared;
        std::vector<engine::render::RasterVertex> vertices;
        std::vector<std::vector<int>> bandTriangles;
    };
    std::vector<Layer> drawn;
    for (Prepared& p : Prepare(layers, side)) {
        Layer layer{std::move(p), {}, std::vector<std::vector<int>>(std::size_t(bands))};
        engine::render::Rasterizer::PlaceMesh(*layer.prepared.mesh, layer.prepared.toPixels, layer.vertices);
        const std::vector<int>& indices = layer.prepared.mesh->triangles();
        const std::size_t n = indices.size() / 3 * 3;
        for (auto& list : layer.bandTriangles) list.reserve(n / std::size_t(bands) * 2 + 6);
        const std::size_t vertexCount = layer.vertices.size();
        for (std::size_t t = 0; t < n; t += 3) {
            // Band 0 holds the top rows. Each triangle goes to every band its rows may touch,
            // a row more on either side; the band's clip keeps the pixels exactly its own, and
            // the triangles keep their order, so a rectangle's halves stay next to each other.
            // Stray indices and non-finite corners go to every band; the rasterizer refuses them.
            const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
            int first = 0, last = bands - 1;
            if (a >= 0 && b >= 0 && c >= 0 && std::size_t(a) < vertexCount &&
                std::size_t(b) < vertexCount && std::size_t(c) < vertexCount) {
                const float ya = layer.vertices[std::size_t(a)].position.y;
                const float yb = layer.vertices[std::size_t(b)].position.y;
                const float yc = layer.vertices[std::size_t(c)].position.y;
                const float lo = std::min({ya, yb, yc}), hi = std::max({ya, yb, yc});
                if (std::isfinite(lo) && std::isfinite(hi)) {
                    const float topRow = float(side) - hi - 1.0f, bottomRow = float(side) - lo + 1.0f;
                    if (bottomRow < 0.0f || topRow >= float(side)) continue;
                    first = int(std::max(topRow, 0.0f)) / bandRows;
                    last = std::min(int(std::min(bottomRow, float(side - 1))) / bandRows, bands - 1);
                }
            }
            for (int band = first; band <= last; ++band) {
                auto& list = layer.bandTriangles[std::size_t(band)];
                list.push_back(a);
                list.push_back(b);
                list.push_back(c);
            }
        }
        drawn.push_back(std::move(layer));
    }
    engine::render::Rasterizer rasterizer;
    for (int b = 0; b < bands; ++b) {
        const int top = b * bandRows;
        const int rows = std::min(bandRows, side - top);
        // Texture rows run bottom up: the band's rows from the top are side - top - rows ...
        const engine::render::RectInt clip{0, side - top - rows, side, rows};
        for (const Layer& layer : drawn) {
            rasterizer.DrawTriangles(target, layer.vertices, layer.bandTriangles[std::size_t(b)],
                                     *layer.prepared.material, clip);
        }
        if (afterBand) afterBand(top + rows);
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
