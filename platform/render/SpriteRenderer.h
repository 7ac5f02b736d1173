#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace engine::render {

class Material;
class Mesh;
class Texture2D;

// A picture in the world: texture drawn on a quad of size world units centred on its object
// (scaled, rotated and placed by the transform), tinted by color, among the world's renderers
// by sortingOrder (higher in front). flipX mirrors the picture. Without a texture it draws a
// flat rectangle of color. Drawn by cameras on the object's layer while the component is
// enabled and its object active: platforms, characters, fruit, clouds.
class SpriteRenderer : public core::Component, public Renderer {
public:
    std::shared_ptr<Texture2D> texture;
    core::Vector2 size{1.0f, 1.0f};
    core::Color color = core::Color::White();
    int sortingOrder = 0;
    bool flipX = false;

    // The picture's box in world units now (position and scale; rotation ignored).
    core::Rect bounds() const;

    void CollectDrawItems(const RenderContext& context, DrawList& list) override;

private:
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    core::Vector2 m_meshSize{-1.0f, -1.0f};
    bool m_meshFlipped = false;
};

}  // namespace engine::render
