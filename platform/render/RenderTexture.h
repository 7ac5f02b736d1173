#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace engine::render {

// A render target: a color buffer that cameras, Blit and the rasterizer draw into, readable as
// a Texture2D (so a material can show it) and read back with Texture2D::ReadPixels. The color
// format is 8-bit RGBA; there is no depth buffer, since everything drawn is 2D and ordered by
// the draw list. Held by std::shared_ptr; main thread only.
class RenderTexture {
public:
    // A width x height target, cleared to transparent black. Sizes outside 1..16384 are logged
    // and give an empty target that ignores drawing.
    RenderTexture(int width, int height);

    int width() const { return m_color->width(); }
    int height() const { return m_color->height(); }
    std::string name;

    // The pixels. The same Texture2D object for the whole life of the target, also across
    // Resize, so a material or image that shows the target keeps showing it.
    Texture2D& ColorBuffer() { return *m_color; }
    const Texture2D& ColorBuffer() const { return *m_color; }
    const std::shared_ptr<Texture2D>& ColorTexture() const { return m_color; }

    // New size; the content is cleared to transparent black.
    void Resize(int width, int height);
    // Fills the whole target with color.
    void Clear(core::Color color);

    // The target that Texture2D::ReadPixels reads by default (none: the screen). Held weakly:
    // a target that is destroyed stops being active.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(const std::shared_ptr<RenderTexture>& target);

private:
    std::shared_ptr<Texture2D> m_color;
};

}  // namespace engine::render
