#include "color_by_number/mode/BoardSnapshot.h"

#include "platform/core/GameObject.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace colorwood::bynumber {

namespace {

static_assert(sizeof(engine::core::Color32) == 4, "a pixel is four bytes, red first");

// The layers drawn in order over a white target of side x side pixels.
std::shared_ptr<engine::render::RenderTexture> Draw(const std::vector<engine::ui::Graphic*>& layers,
                                                    int side) {
    auto target = std::make_shared<engine::render::RenderTexture>(side, side);
    target->Clear({1, 1, 1, 1});
    for (engine::ui::Graphic* layer : layers) {
        if (layer == nullptr || !layer->gameObject()->activeInHierarchy()) continue;
        const engine::core::Rect r = layer->rectTransform()->rect();
        if (!(r.width > 0.0f) || !(r.height > 0.0f)) continue;
        const float sx = float(side) / r.width, sy = float(side) / r.height;
        const auto toPixels = engine::core::Matrix4x4::TRS({-r.x * sx, -r.y * sy, 0.0f}, 0.0f,
                                                           {sx, sy, 1.0f});
        const std::shared_ptr<const engine::render::Mesh> mesh = layer->PreparedMesh();
        const std::shared_ptr<const engine::render::Material> material = layer->PrepareMaterial(1.0f);
        engine::render::Graphics::DrawMeshNow(*mesh, toPixels, *material, *target);
    }
    return target;
}

}  // namespace

std::shared_ptr<engine::render::Texture2D> BoardSnapshot::Render(
    const std::vector<engine::ui::Graphic*>& layers, int side) {
    // The target's own color texture outlives the target: no copy of the pixels is needed.
    return Draw(layers, side)->ColorTexture();
}

bool BoardSnapshot::WritePng(const engine::render::Texture2D& texture, const std::string& path,
                             std::string& error) {
    const std::span<const engine::core::Color32> pixels = texture.Pixels();
    if (texture.IsEmpty() ||
        pixels.size() != std::size_t(texture.width()) * std::size_t(texture.height())) {
        error = "the picture cannot be read";
        return false;
    }
    // Texture rows run bottom up; the encoder takes them in that order.
    const auto png = engine::io::PngCodec::EncodeRows(
        {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4}, texture.width(),
        texture.height(), engine::io::PngCodec::RowOrder::BottomFirst, &error);
    if (!png) return false;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !engine::io::Directory::Create(path.substr(0, slash), &error)) {
        return false;
    }
    return engine::io::File::WriteAllBytes(path, *png, &error);
}
}  // namespace colorwood::bynumber
