#pragma once

// A representative user-interface frame at 1080x1920, drawn by our rasterizer and by SDL2's
// software renderer from the same pictures: a full-screen background, 50 images from an atlas
// and 500 glyph-sized quads from the same atlas, all alpha blended.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/PictureCheck.h"

namespace bench_render {

// Registers ours/CASE and sdl/CASE for CASE in UiCases().
void RegisterUiFrameBenchmarks();
// The case names: background, images, glyphs, ui_frame, and turned (the 50 images each turned
// by some angle, drawn with SDL_RenderCopyEx on SDL's side).
const char* const* UiCases(int& count);
// Each case drawn once by both renderers into a fresh frame, and how far the pictures are apart
// against kSdlBound (UiFrameBench.cpp).
std::vector<bench_support::PictureCheck> CheckUiFrames();

}  // namespace bench_render
