/*
 * Draws a texture as a single quad, with setters that mark only what they affect: the mesh never
 * reads the texture, so swapping it dirties the material, while a new UV rectangle dirties the
 * vertices.
 */
#include "platform/ui/RawImage.h"

#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

namespace engine::ui {

void RawImage::SetTexture(std::shared_ptr<render::Texture2D> texture) {
    if (texture == m_texture) return;
    m_texture = std::move(texture);
    SetMaterialDirty();
}

void RawImage::SetUVRect(core::Rect rect) {
    if (rect == m_uvRect) return;
    m_uvRect = rect;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !m_texture) return;
    // Collapsing the anchors makes sizeDelta the full size. A 256-pixel width with a UV width of
    // 0.5 gives 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({std::round(m_texture->width() * m_uvRect.width),
                      std::round(m_texture->height() * m_uvRect.height)});
}

// Corners run bottom-left, top-left, top-right, bottom-right; the two triangles share the diagonal
// from 0 to 2.
void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const core::Rect r = GetPixelAdjustedRect();
    const core::Rect uv = m_uvRect;
    const core::Color32 c = core::Color32::FromColor(color());
    vh.AddVert({r.x, r.y, 0.0f}, c, {uv.x, uv.y});
    vh.AddVert({r.x, r.yMax(), 0.0f}, c, {uv.x, uv.yMax()});
    vh.AddVert({r.xMax(), r.yMax(), 0.0f}, c, {uv.xMax(), uv.yMax()});
    vh.AddVert({r.xMax(), r.y, 0.0f}, c, {uv.xMax(), uv.y});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace engine::ui
