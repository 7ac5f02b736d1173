#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine::render {
class Texture2D;
}

namespace engine::ui {

// A picture cut from a texture: a rectangle of its pixels (bottom-left origin), a pivot (0..1 of
// the rectangle) and how many of its pixels make one world unit. Immutable; shared by images.
class Sprite {
public:
    // A sprite of rect inside texture; the rectangle is clipped to the texture. A null texture
    // is logged and gives null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<render::Texture2D> texture,
                                          core::Rect rect,
                                          core::Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // A sprite of the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<render::Texture2D> texture);

    const std::shared_ptr<render::Texture2D>& texture() const { return m_texture; }
    core::Rect rect() const { return m_rect; }
    core::Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // The rectangle as texture coordinates: (u0, v0) bottom-left, (u1, v1) top-right.
    core::Vector4 outerUV() const;

    std::string name;

private:
    Sprite() = default;

    std::shared_ptr<render::Texture2D> m_texture;
    core::Rect m_rect;
    core::Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.0f;
};

}  // namespace engine::ui
