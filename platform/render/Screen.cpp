/*
 * Keeps one render target, created on first use, as the screen; every other function reaches it
 * through FramebufferTarget. The size is not stored separately: width and height read it from the
 * target.
 */
#include "platform/render/Screen.h"

#include <string>

#include "platform/core/Log.h"

namespace engine::render {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
}  // namespace

const std::shared_ptr<RenderTexture>& Screen::FramebufferTarget() {
    static const std::shared_ptr<RenderTexture> frame = [] {
        auto target = std::make_shared<RenderTexture>(kDefaultWidth, kDefaultHeight);
        target->name = "screen";
        target->ColorBuffer().name = "screen";
        return target;
    }();
    return frame;
}

RenderTexture& Screen::Framebuffer() { return *FramebufferTarget(); }

int Screen::width() { return Framebuffer().width(); }
int Screen::height() { return Framebuffer().height(); }

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) {
        core::Log::Error("Screen: invalid size " + std::to_string(width) + "x" +
                         std::to_string(height) + " ignored");
        return;
    }
    // Resize clears the pixels, so an unchanged size has to return before it; otherwise setting
    // 1080 x 1920 again would blank the frame.
    if (width == Screen::width() && height == Screen::height()) return;
    Framebuffer().Resize(width, height);
}

}  // namespace engine::render
