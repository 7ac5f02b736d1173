/*
 * Collects the meshes of one render and passes them to the rasterizer in painting order. Renderers
 * enter a static registry when constructed; a render asks them for items, then culls, sorts and
 * draws the list. Draw keeps the list's order, so Sort must come before it.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture2D.h"

namespace engine::render {

DrawItem DrawItem::OnObject(const core::GameObject& object, std::shared_ptr<const Mesh> mesh,
                           std::shared_ptr<const Material> material, int sortingOrder) {
    DrawItem item;
    item.mesh = std::move(mesh);
    item.material = std::move(material);
    item.world = object.transform()->localToWorldMatrix();
    item.layer = object.layer();
    item.sortingOrder = sortingOrder;
    // This is world z, not distance from a camera. Subtracting one camera's z from all items would
    // not change their order.
    item.depth = object.transform()->position().z;
    return item;
}

void DrawList::Cull(std::uint32_t layerMask) {
    std::erase_if(m_items, [layerMask](const DrawItem& item) {
        // The range is tested first because shifting by a negative amount or by 32 and more is
        // undefined. Layer 3 needs mask bit 8.
        return item.layer < 0 || item.layer > 31 || (layerMask & (1u << item.layer)) == 0;
    });
}

void DrawList::Sort() {
    std::stable_sort(m_items.begin(), m_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
}

void DrawList::Draw(Texture2D& target, const CameraView& view, Rasterizer& rasterizer) const {
    const Matrix4x4 toPixels = view.WorldToPixels();
    for (const DrawItem& item : m_items) {
        if (!item.mesh || !item.material) continue;
        RectInt clip = view.pixelRect;
        if (item.clipRect) clip = RectInt::Intersect(clip, view.WorldRectToPixels(*item.clipRect));
        // The product applies item.world first, then the pixel mapping.
        rasterizer.DrawMesh(target, *item.mesh, toPixels * item.world, *item.material, clip);
    }
}

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

Renderer::~Renderer() { std::erase(Registry(), this); }

// This is the live list: creating or destroying a renderer changes it, so copy it before a walk
// that runs renderer code.
const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace engine::render
