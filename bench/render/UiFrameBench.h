#pragma once

// A representative user-interface frame at 1080x1920, drawn by our rasterizer and by SDL2's
// software renderer from the same pictures: a full-screen background, 50 images from an atlas
// and 500 glyph-sized quads from the same atlas, all alpha blended.

#include <benchmark/benchmark.h>

#include <string>

namespace bench_render {

// Registers ours/CASE and sdl/CASE for CASE in UiCases().
void RegisterUiFrameBenchmarks();
// The case names: background, images, glyphs, ui_frame, and turned (the 50 images each turned
// by some angle, drawn with SDL_RenderCopyEx on SDL's side).
const char* const* UiCases(int& count);
// How far our frame is from SDL's after one ui_frame each: mean absolute channel difference and
// the share of pixels with a channel more than 8 apart. A sanity check that both drew the same.
std::string CompareUiFrames();

}  // namespace bench_render
