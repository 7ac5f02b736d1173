#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "glow/canvas/BoxBlur.h"
#include "platform/render/RectInt.h"

namespace colorwood::glow {

// The soft halo around a stroke: its coverage mask averaged down by a power-of-two factor,
// blurred there with a box cascade, and sampled back up bilinearly. Working at reduced
// resolution keeps a wide halo cheap; the box cascade keeps the cost flat in the radius and the
// halo bounded: nothing lies farther than Reach() from the mask.
//
// Low-resolution cells sit on a grid fixed to the canvas, so the halo of any rectangle equals
// the same rectangle cut out of the whole canvas's halo, value for value. That lets a stroke
// redraw only the rectangle each new segment touches.
class HaloField {
public:
    struct Settings {
        int factor = 1;  // full-resolution pixels per low-resolution cell, 1, 2, 4 or 8
        BoxCascade cascade;
    };

    // The settings for a halo of standard deviation sigma in canvas pixels (typical 2 to 40).
    static Settings ForSigma(float sigma);
    // How far light reaches from a mask pixel, in canvas pixels: every halo value farther
    // than this from all mask pixels is 0.
    static int Reach(const Settings& settings);

    // The halo over `rect` (clipped to the canvas), written to `out` row by row (bottom row
    // first, rect.width values a row; resized to fit). mask: the canvas-size coverage (0..255,
    // index x + y·width). Returns the clipped rectangle; empty when nothing is left.
    engine::render::RectInt Compute(std::span<const std::uint8_t> mask, int width, int height,
                                    engine::render::RectInt rect, const Settings& settings,
                                    std::vector<std::uint8_t>& out);

private:
    BoxBlur m_blur;
    std::vector<std::uint8_t> m_cells;
    std::vector<int> m_columnCell;
    std::vector<int> m_columnWeight;
};

}  // namespace colorwood::glow
