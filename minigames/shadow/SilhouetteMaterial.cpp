#include "minigames/shadow/SilhouetteMaterial.h"

#include <cstdint>

#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

namespace {

// A soft plum ink, a little see-through.
constexpr std::uint8_t kInk[4] = {89, 76, 115, 217};

}  // namespace

std::shared_ptr<engine::render::Material> SilhouetteMaterial::Make() {
    return std::make_shared<engine::render::Material>();
}

std::shared_ptr<engine::render::Texture2D> SilhouetteMaterial::Of(const engine::render::Texture2D* picture) {
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return nullptr;
    auto silhouette = std::make_shared<engine::render::Texture2D>(picture->width(), picture->height());
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            const engine::core::Color32 p = picture->GetPixel32(x, y);
            silhouette->SetPixel32(
                x, y, {kInk[0], kInk[1], kInk[2], static_cast<std::uint8_t>(p.a * kInk[3] / 255)});
        }
    }
    silhouette->filterMode = picture->filterMode;
    silhouette->Apply();
    return silhouette;
}

void SilhouetteMaterial::SetSilhouette(engine::render::Material& material,
                                       std::shared_ptr<engine::render::Texture2D> silhouette) {
    material.SetMainTexture(std::move(silhouette));
}

}  // namespace colorwood
