#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"

namespace engine::render {

class RenderTexture;

enum class CameraClearFlags {
    SolidColor,  // fill the view with backgroundColor before drawing
    Nothing,     // keep what the target holds, so drawing accumulates (the paint camera)
};

// An orthographic camera on a game object: it looks along +z from its transform's world
// position (rotation is not applied), shows orthographicSize world units above and below its
// centre and draws the renderers whose layer is in its culling mask into its target texture,
// or into the screen's frame when it has none. Enabled cameras render every frame in depth
// order (lower first) through RenderAll; any camera can also Render() on demand.
class Camera : public core::Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;  // half the visible height, world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    core::Color backgroundColor = core::Color::Black();
    std::uint32_t cullingMask = 0xffffffffu;  // bit n: layer n is drawn
    float depth = 0.0f;                       // render order among cameras, lower first
    // The part of the target the camera draws into, 0..1 of its width and height.
    core::Rect rect{0, 0, 1, 1};

    // The render target, or null for the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }

    // Width / height of the view: the pixel rectangle's unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }

    // The pixels of the target the camera draws into.
    RectInt pixelRect() const;
    int pixelWidth() const { return pixelRect().width; }
    int pixelHeight() const { return pixelRect().height; }
    // The camera's view now, from its transform.
    CameraView View() const;

    // Screen points: pixels of the target, bottom-left origin, y up; z is the distance in front
    // of the camera (a world point at the camera's z has z 0).
    core::Vector3 WorldToScreenPoint(core::Vector3 world) const;
    core::Vector3 ScreenToWorldPoint(core::Vector3 screen) const;
    core::Vector3 WorldToViewportPoint(core::Vector3 world) const;
    core::Vector3 ViewportToWorldPoint(core::Vector3 viewport) const;

    // Renders once now: clears (per clearFlags), then draws the items of every non-overlay
    // renderer and the meshes queued for this camera, culled by cullingMask and sorted.
    void Render();

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();
    // One frame: every enabled camera in depth order (creation order among equals), then the
    // screen-overlay renderers straight into the screen's frame. A backend installs it as the
    // engine's Render hook.
    static void RenderAll();

    // Queues an item to be drawn once: by the next Render of camera, or, with no camera, by
    // every camera rendering in the next RenderAll. What no render drew by the end of RenderAll
    // is dropped. Graphics::DrawMesh is the usual way in.
    static void QueueDraw(DrawItem item, Camera* camera);

private:
    std::shared_ptr<RenderTexture> m_target;
    float m_aspect = 0.0f;  // 0: from the pixel rectangle
};

}  // namespace engine::render
