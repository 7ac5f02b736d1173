/*
 * Builds sprites, each a pixel rectangle of a shared texture with a pivot and a scale, and turns
 * that rectangle into texture coordinates. Create fits the rectangle to the texture once, and
 * outerUV relies on that.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<render::Texture2D> texture, core::Rect rect,
                                       core::Vector2 pivot, float pixelsPerUnit) {
    if (!texture) {
        core::Log::Error("Sprite::Create: no texture");
        return nullptr;
    }
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // Has to come before the clamp, which would let NaN through.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const float x0 = std::clamp(finite(rect.x), 0.0f, w);
    const float y0 = std::clamp(finite(rect.y), 0.0f, h);
    // Clamped from x0 upwards, so the width is never negative. On a texture 100 wide, x -10 with
    // width 50 gives 0 to 40.
    const float x1 = std::clamp(finite(rect.xMax()), x0, w);
    const float y1 = std::clamp(finite(rect.yMax()), y0, h);
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->m_texture = std::move(texture);
    sprite->m_rect = {x0, y0, x1 - x0, y1 - y0};
    sprite->m_pivot = pivot;
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 100.0f;
    sprite->name = sprite->m_texture->name;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<render::Texture2D> texture) {
    // Passes null on so that the other overload logs the error.
    if (!texture) return Create(nullptr, {});
    const core::Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()),
                           static_cast<float>(texture->height())};
    return Create(std::move(texture), whole);
}

// Left, bottom, right, top as shares of the texture: x 32 and width 32 on a texture 128 wide give
// 0.25 and 0.5. A missing or empty texture divides by 1 instead of 0.
core::Vector4 Sprite::outerUV() const {
    const float w = m_texture && m_texture->width() > 0 ? static_cast<float>(m_texture->width()) : 1.0f;
    const float h = m_texture && m_texture->height() > 0 ? static_cast<float>(m_texture->height()) : 1.0f;
    return {m_rect.x / w, m_rect.y / h, m_rect.xMax() / w, m_rect.yMax() / h};
}

}  // namespace engine::ui
