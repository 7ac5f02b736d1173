#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine::render {

void MeshRenderer::CollectDrawItems(const RenderContext&, DrawList& list) {
    if (!isActiveAndEnabled() || !mesh || !material) return;
    DrawItem item;
    item.mesh = mesh;
    item.material = material;
    item.world = transform()->localToWorldMatrix();
    item.layer = gameObject()->layer();
    item.sortingOrder = sortingOrder;
    item.depth = transform()->position().z;
    list.Add(std::move(item));
}

}  // namespace engine::render
