#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace engine::ui {

// A texture shown in a rectangle through uvRect, the part of the texture in texture coordinates
// ((0, 0, 1, 1): all of it). Used for render targets and downloaded pictures.
class RawImage : public Graphic {
public:
    RawImage() = default;

    const std::shared_ptr<render::Texture2D>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<render::Texture2D> texture);
    core::Rect uvRect() const { return m_uvRect; }
    void SetUVRect(core::Rect rect);

    std::shared_ptr<render::Texture2D> mainTexture() const override { return m_texture; }

    // Makes the rectangle the size in pixels of the part of the texture shown.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<render::Texture2D> m_texture;
    core::Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
