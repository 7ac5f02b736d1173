/*
 * Sizes screen-space root canvases to the screen or their camera's view and turns the visible
 * graphics below a root into draw items. Each canvas enters a shared registry on construction and
 * leaves it on destruction, which is how ForceUpdateCanvases finds them. That function and
 * CollectDrawItems both place the root rectangle first and walk the hierarchy second, because
 * layouts further down depend on the root's size. Without a visitor the walk only runs layouts;
 * with a DrawVisitor it also fills the draw list. Nested canvases drop out of both paths early and
 * are covered by their root's walk.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

using core::Vector2;
using core::Vector3;

namespace {

// A function-local static is built on first use, so a canvas constructed during static
// initialisation still finds a live list.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

std::uint64_t g_nextCreationIndex = 1;

// The walk multiplies in the root's own local matrix, so it must be given the matrix of the level
// above.
core::Matrix4x4 ParentWorld(const core::GameObject& object) {
    const core::Transform* parent = object.transform()->parent();
    return parent ? parent->localToWorldMatrix() : core::Matrix4x4::Identity();
}

// Turns each visible graphic into a draw item of the canvas.
class DrawVisitor final : public CanvasVisitor {
public:
    DrawVisitor(render::DrawList& list, int layer, int sortingOrder, float depth)
        : m_list(list), m_layer(layer), m_sortingOrder(sortingOrder), m_depth(depth) {}

    void VisitGraphic(Graphic& graphic, const CanvasWalkState& state, bool hidden) override {
        if (hidden) return;
        const float alpha = state.alpha * graphic.rendererColor().a;
        // Written as a negated comparison so that a NaN alpha is dropped too.
        if (!(alpha > 0.0f)) return;
        if (state.clipped && (state.clip.width <= 0.0f || state.clip.height <= 0.0f)) return;
        std::shared_ptr<const render::Mesh> mesh = graphic.PreparedMesh();
        if (mesh->triangles().empty()) return;
        render::DrawItem item;
        item.mesh = std::move(mesh);
        // Only the groups' alpha is passed on; the graphic's own colour alpha counts here just for
        // the visibility test above.
        item.material = graphic.PrepareMaterial(state.alpha);
        item.world = state.world;
        item.layer = m_layer;
        item.sortingOrder = m_sortingOrder;
        item.depth = m_depth;
        if (state.clipped) item.clipRect = state.clip;
        m_list.Add(std::move(item));
    }

private:
    render::DrawList& m_list;
    int m_layer;
    int m_sortingOrder;
    float m_depth;
};

}  // namespace

Canvas::Canvas() : UIBehaviour(kCanvas), m_creationIndex(g_nextCreationIndex++) {
    Registry().push_back(this);
}

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }

void Canvas::SetScaleFactor(float factor) {
    // Zero must never get in, since UpdateRootPlacement divides by this factor.
    if (std::isfinite(factor) && factor > 0.0f) m_scaleFactor = factor;
}

bool Canvas::isRootCanvas() const {
    const core::GameObject* object = gameObject();
    if (object == nullptr) return true;
    for (const core::GameObject* at = object->parent(); at != nullptr; at = at->parent()) {
        if (at->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas());
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    const core::GameObject* object = gameObject();
    for (const core::GameObject* at = object ? object->parent() : nullptr; at != nullptr;
         at = at->parent()) {
        // No early exit: each canvas found higher up replaces the last, so the topmost wins.
        if (const Canvas* c = at->GetComponent<Canvas>()) root = c;
    }
    return root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

render::Camera* Canvas::eventCamera() const {
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return worldCamera.Get();
        case RenderMode::WorldSpace: return worldCamera ? worldCamera.Get() : render::Camera::main();
    }
    return nullptr;
}

bool Canvas::IsScreenOverlay() const {
    if (!isRootCanvas()) return false;
    // A camera-mode canvas without a camera falls back to overlay, matching the null camera case
    // in UpdateRootPlacement.
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera);
}

void Canvas::UpdateRootPlacement() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    Vector2 pixels{static_cast<float>(render::Screen::width()),
                   static_cast<float>(render::Screen::height())};
    Vector3 centre{pixels.x * 0.5f, pixels.y * 0.5f, 0.0f};
    float unitsPerPixel = 1.0f;
    const render::Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    if (camera != nullptr) {
        const render::RectInt view = camera->pixelRect();
        pixels = {static_cast<float>(view.width), static_cast<float>(view.height)};
        // An orthographic view is 2 * orthographicSize units high. With size 5 and 1000 pixels,
        // one pixel is 0.01 units; at scale factor 2 the canvas is 500 units high and scaled by
        // 0.02, which gives the full 10 world units.
        unitsPerPixel = view.height > 0 ? 2.0f * camera->orthographicSize / view.height : 1.0f;
        const Vector3 at = camera->transform() ? camera->transform()->position() : Vector3{};
        centre = {at.x, at.y, at.z + planeDistance};
    }
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        // An enabled scaler overwrites any value from SetScaleFactor at every placement.
        m_scaleFactor = scaler->ComputeScaleFactor(pixels);
    }
    // With both anchors on one point the size delta is the whole size, independent of any parent.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(pixels / m_scaleFactor);
    rt->SetLocalEulerZ(0.0f);
    const float scale = m_scaleFactor * unitsPerPixel;
    rt->SetLocalScale({scale, scale, scale});
    rt->SetAnchoredPosition3D(centre);
}

void Canvas::ForceUpdateCanvases() {
    // A copy: layout code may create or destroy canvases.
    const std::vector<Canvas*> canvases = Registry();
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        canvas->UpdateRootPlacement();
        // The null visitor makes this a layout-only pass, and false leaves clean layouts unforced.
        WalkCanvasHierarchy(*canvas->gameObject(), ParentWorld(*canvas->gameObject()), nullptr, false);
    }
}

void Canvas::Awake() {
    // A canvas is a rectangle; give a plain object one.
    if (rectTransform() == nullptr) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UpdateRootPlacement(); }

void Canvas::CollectDrawItems(const render::RenderContext& context, render::DrawList& list) {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    const bool overlay = IsScreenOverlay();
    // A context without a camera is the screen's own pass: overlays draw only there, all other
    // canvases only in camera passes.
    if (overlay != (context.camera == nullptr)) return;
    if (renderMode == RenderMode::ScreenSpaceCamera && !overlay && context.camera != worldCamera.Get()) {
        return;
    }
    // Placed again for each collection, because the screen, camera or scale may have changed since
    // the last one.
    UpdateRootPlacement();
    float depth = 0.0f;
    if (!overlay) {
        depth = renderMode == RenderMode::ScreenSpaceCamera
                    ? planeDistance
                    : transform()->position().z - context.view.position.z;
    }
    // All items of one canvas share layer, sorting order and depth, so the order in which the walk
    // adds them carries the hierarchy order.
    DrawVisitor visitor(list, gameObject()->layer(), sortingOrder, depth);
    WalkCanvasHierarchy(*gameObject(), ParentWorld(*gameObject()), &visitor, false);
}

}  // namespace engine::ui
