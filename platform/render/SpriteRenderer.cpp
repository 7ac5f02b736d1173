/*
 * Turns a component's public fields into one draw item per collection pass, keeping the mesh and
 * material it made between passes.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace engine::render {

core::Rect SpriteRenderer::bounds() const {
    const core::Vector3 scale = transform()->lossyScale();
    const core::Vector3 centre = transform()->position();
    // A mirrored object has a negative scale; fabs keeps the box's size positive, so size 2 at
    // scale -3 is 6 wide.
    const float w = size.x * std::fabs(scale.x);
    const float h = size.y * std::fabs(scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

void SpriteRenderer::CollectDrawItems(const RenderContext&, DrawList& list) {
    if (!isActiveAndEnabled() || color.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    // The fields are public and can change unannounced, so the mesh is checked against the size
    // and flip it was built from.
    if (!m_mesh || m_meshSize != size || m_meshFlipped != flipX) {
        m_mesh = std::make_shared<Mesh>(
            Mesh::Quad({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}));
        if (flipX) m_mesh->SetUVs({{1, 0}, {1, 1}, {0, 1}, {0, 0}});
        m_meshSize = size;
        m_meshFlipped = flipX;
    }
    if (!m_material) m_material = std::make_shared<Material>();
    m_material->SetMainTexture(texture);
    m_material->SetColor(color);
    list.Add(DrawItem::OnObject(*gameObject(), m_mesh, m_material, sortingOrder));
}

}  // namespace engine::render
