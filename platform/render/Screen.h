#pragma once

#include <memory>

#include "platform/render/RenderTexture.h"

namespace engine::render {

// The final frame: the render target that cameras without a target texture draw into, which a
// backend presents and a screenshot writes. Pixels are bottom row first like every texture
// (a PNG writer flips them). The size is the screen size in pixels, set by the backend at start
// (1080 x 1920 until then). Main thread only.
class Screen {
public:
    static int width();
    static int height();
    // Resizes the frame (pixels); a new size clears the content, the same size keeps it.
    // Invalid sizes are logged and ignored.
    static void SetSize(int width, int height);
    static RenderTexture& Framebuffer();
    static const std::shared_ptr<RenderTexture>& FramebufferTarget();
};

}  // namespace engine::render
