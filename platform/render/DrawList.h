#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraView.h"
#include "platform/render/Matrix4x4.h"

namespace engine::core {
class GameObject;
}

namespace engine::render {

class Camera;
class Material;
class Mesh;
class Rasterizer;
class Texture2D;

// One thing to draw: a mesh with a material at a world transform, on a layer (for the culling
// masks of cameras), in a sorting order, optionally clipped to a world rectangle (UI masks).
// The item shares ownership of its mesh and material, so they stay valid until it is drawn.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    Matrix4x4 world;
    int layer = 0;          // 0..31
    int sortingOrder = 0;   // lower first
    // Among equal sorting orders, farther first (greater distance in front of the camera). A
    // canvas gives all its items one depth, so its hierarchy order decides.
    float depth = 0.0f;
    std::optional<core::Rect> clipRect;  // world units

    // An item of a world renderer on object: its transform, its layer and its depth.
    static DrawItem OnObject(const core::GameObject& object, std::shared_ptr<const Mesh> mesh,
                             std::shared_ptr<const Material> material, int sortingOrder);
};

// The items of one render, in submission order until sorted.
class DrawList {
public:
    void Add(DrawItem item) { m_items.push_back(std::move(item)); }
    void Clear() { m_items.clear(); }
    const std::vector<DrawItem>& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }

    // Keeps only the items whose layer bit is set in mask (bit n for layer n); layers outside
    // 0..31 never pass.
    void Cull(std::uint32_t layerMask);
    // Orders by sorting order, then farther first, then submission order.
    void Sort();
    // Draws every item, in list order, into target through view; world clip rectangles become
    // pixel rectangles inside the view's pixel rectangle.
    void Draw(Texture2D& target, const CameraView& view, Rasterizer& rasterizer) const;

private:
    std::vector<DrawItem> m_items;
};

// Who is rendering: the camera (null for the screen-overlay pass, which draws in screen
// pixels) and its view.
struct RenderContext {
    const Camera* camera = nullptr;
    CameraView view;
};

// Something that shows meshes: mesh renderers, canvases, line renderers, particles. Every live
// Renderer is asked for its items at each render; it adds nothing when it is hidden. Registers
// itself on construction and leaves on destruction (main thread only).
class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Adds what this renderer shows through context to list. Screen-overlay renderers are asked
    // only by the overlay pass, the others only by cameras.
    virtual void CollectDrawItems(const RenderContext& context, DrawList& list) = 0;
    // True for a screen-overlay canvas: drawn after every camera, straight in screen pixels, and
    // not culled by any camera's mask.
    virtual bool IsScreenOverlay() const { return false; }

    // The live renderers in creation order.
    static const std::vector<Renderer*>& All();
};

}  // namespace engine::render
