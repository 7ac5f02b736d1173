#pragma once

#include <memory>

namespace engine::render {
class Material;
class Texture2D;
}  // namespace engine::render

namespace colorwood {

// The look of a shadow in the shadow game: the picture's own outline filled with one soft ink,
// so the child matches shapes, not colors. The silhouette is made once per picture as a texture
// of its own and drawn by a material of the interface shader, so a shadow costs no more to draw
// than the picture itself.
class SilhouetteMaterial {
public:
    // A material showing nothing yet; SetSilhouette puts a picture's silhouette on it.
    static std::shared_ptr<engine::render::Material> Make();
    // The silhouette of picture: its alpha, in the ink. Null for a null picture.
    static std::shared_ptr<engine::render::Texture2D> Of(const engine::render::Texture2D* picture);
    static void SetSilhouette(engine::render::Material& material,
                              std::shared_ptr<engine::render::Texture2D> silhouette);
};

}  // namespace colorwood
