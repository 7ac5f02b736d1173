#include "color_by_number/mode/BoardSnapshot.h"

#include "platform/core/GameObject.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Image.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace colorwood::bynumber {

std::shared_ptr<engine::render::Texture2D> BoardSnapshot::Render(
    const std::vector<engine::ui::Graphic*>& layers, int side) {
    engine::render::RenderTexture target(side, side);
    target.Clear({1, 1, 1, 1});
    for (engine::ui::Graphic* layer : layers) {
        if (layer == nullptr || !layer->gameObject()->activeInHierarchy()) continue;
        const engine::core::Rect r = layer->rectTransform()->rect();
        if (!(r.width > 0.0f) || !(r.height > 0.0f)) continue;
        const float sx = float(side) / r.width, sy = float(side) / r.height;
        const auto toPixels = engine::core::Matrix4x4::TRS({-r.x * sx, -r.y * sy, 0.0f}, 0.0f,
                                                           {sx, sy, 1.0f});
        const std::shared_ptr<const engine::render::Mesh> mesh = layer->PreparedMesh();
        const std::shared_ptr<const engine::render::Material> material = layer->PrepareMaterial(1.0f);
        engine::render::Graphics::DrawMeshNow(*mesh, toPixels, *material, target);
    }
    auto picture = std::make_shared<engine::render::Texture2D>(side, side);
    picture->SetPixels32(target.ColorBuffer().GetPixels32());
    picture->Apply();
    return picture;
}

bool BoardSnapshot::WritePng(const engine::render::Texture2D& texture, const std::string& path,
                             std::string& error) {
    engine::io::Image image;
    image.width = texture.width();
    image.height = texture.height();
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    const std::vector<engine::core::Color32> pixels = texture.GetPixels32();
    if (pixels.size() != std::size_t(image.width) * std::size_t(image.height)) {
        error = "the picture cannot be read";
        return false;
    }
    for (int y = 0; y < image.height; ++y) {
        // Texture rows run bottom up, PNG rows top down.
        const engine::core::Color32* source = pixels.data() + std::size_t(y) * std::size_t(image.width);
        std::uint8_t* row =
            image.rgba.data() + std::size_t(image.height - 1 - y) * std::size_t(image.width) * 4;
        for (int x = 0; x < image.width; ++x) {
            row[4 * x + 0] = source[x].r;
            row[4 * x + 1] = source[x].g;
            row[4 * x + 2] = source[x].b;
            row[4 * x + 3] = source[x].a;
        }
    }
    const auto png = engine::io::PngCodec::Encode(image, &error);
    if (!png) return false;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !engine::io::Directory::Create(path.substr(0, slash), &error)) {
        return false;
    }
    return engine::io::File::WriteAllBytes(path, *png, &error);
}

}  // namespace colorwood::bynumber
