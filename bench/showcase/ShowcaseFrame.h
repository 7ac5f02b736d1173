#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture2D.h"

namespace bench_showcase {

// One pass of a frame as the engine draws it: an optional clear of the view's pixels, then the
// sorted draw items seen through the view.
struct FramePass {
    engine::render::CameraView view;
    bool clear = false;
    engine::core::Color clearColor;
    engine::render::DrawList items;
};

// What the engine's next RenderAll would draw into the screen's frame, gathered the same way:
// each enabled camera that draws into the screen in depth order (culled and sorted), then the
// screen-overlay renderers in screen pixels. Cameras drawing into a render texture are left out
// and counted in skippedCameras.
std::vector<FramePass> GatherScreenFrame(int& skippedCameras);

// Draws gathered passes into target as the engine's RenderAll draws them (each pass's clear,
// then its items through the rasterizer), with nothing gathered or sorted: the drawing alone.
void DrawFrame(const std::vector<FramePass>& passes, engine::render::Texture2D& target,
               engine::render::Rasterizer& rasterizer);

}  // namespace bench_showcase
