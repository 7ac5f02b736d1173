/*
 * Wraps one Texture2D that is created with the target and then refilled or reinitialized in place,
 * beside a process-wide weak slot for the active target.
 */
#include "platform/render/RenderTexture.h"

namespace engine::render {

namespace {
std::weak_ptr<RenderTexture>& ActiveSlot() {
    static std::weak_ptr<RenderTexture> slot;
    return slot;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : m_color(std::make_shared<Texture2D>(width, height)) {
    m_color->name = "render target";
}

void RenderTexture::Resize(int width, int height) { m_color->Reinitialize(width, height); }

void RenderTexture::Clear(core::Color color) {
    m_color->Fill(core::Color32::FromColor(color));
    m_color->MarkChanged();
}

// Gives null when nothing was set or the last owner of the target is gone.
std::shared_ptr<RenderTexture> RenderTexture::active() { return ActiveSlot().lock(); }

void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& target) {
    ActiveSlot() = target;
}

}  // namespace engine::render
