#pragma once

// The coloring page's zoomed frame at 1080x1920: the preview of a 2048x1536 picture at zoom 2
// drawn full screen by a RawImage (a sub-rectangle of the picture through its uvRect, bilinear),
// the page's user interface on top, and an idle frame. The preview alone is set against OpenCV's
// warpAffine (bilinear, the same affine map, the same buffers).

#include <map>
#include <string>

#include "bench/support/PictureCheck.h"

namespace bench_render {

// Registers ours/zoom_preview and opencv/zoom_preview, ours/zoom_frame and ours/idle_frame.
void RegisterZoomFrameBenchmarks();
// The preview drawn once by our frame and by warpAffine, compared against kWarpBound.
bench_support::PictureCheck CheckZoomPreview();
// One line per case from the medians (ms) by benchmark name:
//   render zoom_preview ours_ms=X opencv_ms=Y ratio=X/Y
//   render zoom_frame ours_ms=X budget_ms=16.7 share=X/16.7
//   render idle_frame ours_ms=X budget_ms=16.7 share=X/16.7
void PrintZoomSummary(const std::map<std::string, double>& medianMs);

}  // namespace bench_render
