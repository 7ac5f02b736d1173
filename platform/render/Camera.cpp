/*
 * Turns camera settings into pixels. Cameras register themselves on construction, and RenderAll
 * walks the enabled ones by depth, then draws the overlay renderers over the screen. Render clears
 * the camera's area, gathers items from the renderers and from the shared draw queue, then culls,
 * sorts and draws them. The camera list and the queue are static and have no lock, so all of this
 * belongs on one thread.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace engine::render {

using core::Vector3;

namespace {

// Created on first use, so a camera built during static initialisation still finds a list. The
// pointers are not owned: the constructor adds them and the destructor removes them.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// forEveryCamera is stored apart from the reference, so an item queued for one camera can never
// turn into an item for all of them.
struct QueuedDraw {
    DrawItem item;
    bool forEveryCamera = false;
    core::Ref<Camera> camera;
};

std::vector<QueuedDraw>& Queue() {
    static std::vector<QueuedDraw> queue;
    return queue;
}

RenderTexture& TargetOf(const Camera& camera) {
    return camera.targetTexture() ? *camera.targetTexture() : Screen::Framebuffer();
}

}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { std::erase(Cameras(), this); }

RectInt Camera::pixelRect() const {
    const RenderTexture& target = TargetOf(*this);
    const float w = static_cast<float>(target.width());
    const float h = static_cast<float>(target.height());
    auto at = [](float v) {
        // The clamp keeps the rounded value within int; a NaN or infinite edge becomes 0.
        return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1.0e8f, 1.0e8f))) : 0;
    };
    const int x0 = at(rect.x * w);
    const int y0 = at(rect.y * h);
    const int x1 = at(rect.xMax() * w);
    const int y1 = at(rect.yMax() * h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::aspect() const {
    // A zero, negative or non-finite override counts as unset. An empty pixel rectangle gives 1,
    // avoiding a division by zero.
    if (m_aspect > 0.0f && std::isfinite(m_aspect)) return m_aspect;
    const RectInt pixels = pixelRect();
    return pixels.height > 0 ? static_cast<float>(pixels.width) / pixels.height : 1.0f;
}

CameraView Camera::View() const {
    CameraView view;
    view.position = transform() ? transform()->position() : Vector3{};
    view.orthographicSize = orthographicSize;
    view.aspect = aspect();
    view.pixelRect = pixelRect();
    return view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return View().WorldToScreenPoint(world); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return View().ScreenToWorldPoint(screen); }
Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return View().WorldToViewportPoint(world); }
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return View().ViewportToWorldPoint(viewport);
}

void Camera::Render() {
    RenderTexture& target = TargetOf(*this);
    const CameraView view = View();
    Texture2D& pixels = target.ColorBuffer();
    // The view may extend past the target, so the clear covers only the overlap; otherwise the row
    // spans below would leave the pixel buffer.
    const RectInt area = RectInt::Intersect(view.pixelRect, {0, 0, target.width(), target.height()});
    if (clearFlags == CameraClearFlags::SolidColor && !area.IsEmpty()) {
        const core::Color32 fill = core::Color32::FromColor(backgroundColor);
        for (int y = area.y; y < area.yMax(); ++y) {
            // Rows lie target.width() pixels apart: at width 100, row 2 from x 10 starts at index
            // 210.
            const auto row = pixels.Pixels().subspan(static_cast<std::size_t>(y) * target.width() + area.x,
                                                     static_cast<std::size_t>(area.width));
            std::fill(row.begin(), row.end(), fill);
        }
        pixels.MarkChanged();
    }

    DrawList list;
    const RenderContext context{this, view};
    // A copy: a renderer created or destroyed while collecting must not upset the walk.
    const std::vector<Renderer*> renderers = Renderer::All();
    for (Renderer* renderer : renderers) {
        if (!renderer->IsScreenOverlay()) renderer->CollectDrawItems(context, list);
    }
    auto& queue = Queue();
    for (const QueuedDraw& queued : queue) {
        if (queued.forEveryCamera || queued.camera.Get() == this) list.Add(queued.item);
    }
    // Items for this camera go once collected, so a second Render does not repeat them. Items for
    // every camera stay for the cameras still to come, until RenderAll clears the queue.
    std::erase_if(queue, [this](const QueuedDraw& q) { return !q.forEveryCamera && q.camera.Get() == this; });

    // Queued items are culled by layer too, just like those of the renderers.
    list.Cull(cullingMask);
    list.Sort();
    list.Draw(pixels, view, Graphics::SharedRasterizer());
}

Camera* Camera::main() {
    for (Camera* camera : Cameras()) {
        if (camera->isActiveAndEnabled() && camera->gameObject()->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> enabled;
    for (Camera* camera : Cameras()) {
        if (camera->isActiveAndEnabled()) enabled.push_back(camera);
    }
    return enabled;
}

void Camera::RenderAll() {
    // Held as references, not raw pointers, because rendering one camera may destroy another; each
    // is checked again just before its turn.
    std::vector<core::Ref<Camera>> cameras;
    for (Camera* camera : allCameras()) cameras.emplace_back(camera);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const core::Ref<Camera>& a, const core::Ref<Camera>& b) {
                         return a->depth < b->depth;
                     });
    for (const core::Ref<Camera>& camera : cameras) {
        if (camera) camera->Render();
    }

    // The overlay pass: world units are screen pixels.
    RenderTexture& screen = Screen::Framebuffer();
    DrawList overlay;
    RenderContext context;
    // Half the screen height as the size, with the view centred on the screen, makes one world
    // unit one pixel. For 1920 x 1080 the size is 540 and the centre (960, 540), so world (0, 0)
    // lands on pixel (0, 0).
    context.view.orthographicSize = screen.height() * 0.5f;
    context.view.aspect = screen.height() > 0 ? static_cast<float>(screen.width()) / screen.height() : 1.0f;
    context.view.position = {screen.width() * 0.5f, screen.height() * 0.5f, 0.0f};
    context.view.pixelRect = {0, 0, screen.width(), screen.height()};
    const std::vector<Renderer*> renderers = Renderer::All();
    for (Renderer* renderer : renderers) {
        if (renderer->IsScreenOverlay()) renderer->CollectDrawItems(context, overlay);
    }
    // There is no Cull here, so layers do not hide overlay items.
    overlay.Sort();
    overlay.Draw(screen.ColorBuffer(), context.view, Graphics::SharedRasterizer());

    // Queued meshes live for one frame, as if drawn by the renderers of this frame only.
    Queue().clear();
}

void Camera::QueueDraw(DrawItem item, Camera* camera) {
    QueuedDraw queued;
    queued.item = std::move(item);
    queued.forEveryCamera = camera == nullptr;
    queued.camera = core::Ref<Camera>(camera);
    Queue().push_back(std::move(queued));
}

}  // namespace engine::render
