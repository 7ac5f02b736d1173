/*
 * Builds one screen frame as a list of passes and replays such a list into a texture.
 * GatherScreenFrame turns each camera without a target texture into a culled, sorted pass and
 * appends one overlay pass, so overlay items land on top of the cameras' pictures. DrawFrame then
 * walks the passes in that order and does no gathering or sorting of its own, so one gathered list
 * can be drawn many times.
 */
#include "bench/showcase/ShowcaseFrame.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace bench_showcase {

using namespace engine::render;

std::vector<FramePass> GatherScreenFrame(int& skippedCameras) {
    skippedCameras = 0;
    std::vector<FramePass> passes;
    std::vector<Camera*> cameras = Camera::allCameras();
    // Lower depth is drawn first; the stable sort keeps cameras of equal depth in the order
    // allCameras gave them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // A copy of the registry, as the engine walks it: collecting may create renderers.
    const std::vector<Renderer*> renderers = Renderer::All();
    for (Camera* camera : cameras) {
        if (camera->targetTexture()) {
            ++skippedCameras;
            continue;
        }
        FramePass pass;
        pass.view = camera->View();
        pass.clear = camera->clearFlags == CameraClearFlags::SolidColor;
        pass.clearColor = camera->backgroundColor;
        const RenderContext context{camera, pass.view};
        for (Renderer* renderer : renderers) {
            if (!renderer->IsScreenOverlay()) renderer->CollectDrawItems(context, pass.items);
        }
        pass.items.Cull(camera->cullingMask);
        pass.items.Sort();
        passes.push_back(std::move(pass));
    }

    // The overlay pass: world units are screen pixels.
    FramePass overlay;
    const int w = Screen::width();
    const int h = Screen::height();
    // At 1080x1920 this gives a half height of 960, an aspect of 0.5625 and so a half width of 540
    // around (540, 960): the view spans exactly 0..1080 by 0..1920.
    overlay.view.orthographicSize = h * 0.5f;
    overlay.view.aspect = h > 0 ? static_cast<float>(w) / h : 1.0f;
    overlay.view.position = {w * 0.5f, h * 0.5f, 0.0f};
    overlay.view.pixelRect = {0, 0, w, h};
    const RenderContext context{nullptr, overlay.view};
    for (Renderer* renderer : renderers) {
        if (renderer->IsScreenOverlay()) renderer->CollectDrawItems(context, overlay.items);
    }
    overlay.items.Sort();
    passes.push_back(std::move(overlay));
    return passes;
}

void DrawFrame(const std::vector<FramePass>& passes, Texture2D& target, Rasterizer& rasterizer) {
    for (const FramePass& pass : passes) {
        // A view may reach past the target; the row spans below stay inside the pixels only
        // because of this intersection.
        const RectInt area =
            RectInt::Intersect(pass.view.pixelRect, {0, 0, target.width(), target.height()});
        if (pass.clear && !area.IsEmpty()) {
            const engine::core::Color32 fill = engine::core::Color32::FromColor(pass.clearColor);
            for (int y = area.y; y < area.yMax(); ++y) {
                const auto row = target.Pixels().subspan(
                    static_cast<std::size_t>(y) * target.width() + area.x,
                    static_cast<std::size_t>(area.width));
                std::fill(row.begin(), row.end(), fill);
            }
        }
        pass.items.Draw(target, pass.view, rasterizer);
    }
}

}  // namespace bench_showcase
