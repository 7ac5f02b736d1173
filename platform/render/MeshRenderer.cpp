/*
 * Submits one item for its object to the draw list, or nothing while it is inactive or lacks a
 * mesh or material.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine::render {

void MeshRenderer::CollectDrawItems(const RenderContext&, DrawList& list) {
    if (!isActiveAndEnabled() || !mesh || !material) return;
    list.Add(DrawItem::OnObject(*gameObject(), mesh, material, sortingOrder));
}

}  // namespace engine::render
