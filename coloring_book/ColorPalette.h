#pragma once

#include <span>

#include "platform/core/Math.h"

namespace colorwood {

// The colors and glitters of the coloring book's tool list, in the order the list shows
// them. A position in the list is the color's ID (its unlock key is "Color_" + ID).
struct PaletteColor {
    engine::core::Color32 color;
    bool isGlitter = false;
    bool LockedByCoin = false;
    int Price = 0;
};

class ColorPalette {
public:
    ColorPalette() = delete;
    static std::span<const PaletteColor> Colors();
};

}  // namespace colorwood
