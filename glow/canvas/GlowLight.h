#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace colorwood::glow {

// How a stroke's coverage turns into pixels. Every function reads the picture as it was before
// the stroke (`base`) and writes the result, so a stroke redrawn over the same pixels many times
// gives the same picture. All results are opaque.
class GlowLight {
public:
    using Pixel = engine::core::Color32;

    // Light: a hot, nearly white core in the stroke's color where `core` covers, and a halo of
    // the color itself where `halo` reaches, added to the picture and saturating at 255.
    static void Glow(const Pixel* base, Pixel* out, const std::uint8_t* core,
                     const std::uint8_t* halo, int count, Pixel color);
    // The page (the line art) shows again where `coverage` covers.
    static void Erase(const Pixel* base, Pixel* out, const std::uint8_t* coverage,
                      const Pixel* page, int count);
    // Plain paint: the color laid over the picture where `coverage` covers.
    static void Paint(const Pixel* base, Pixel* out, const std::uint8_t* coverage, int count,
                      Pixel color);

    // The core's color: the stroke's color two thirds of the way to white.
    static Pixel HotColor(Pixel color);
    // A region filled with the bucket: the page lit by the color at five eighths.
    static Pixel FillColor(Pixel page, Pixel color);
};

}  // namespace colorwood::glow
