#include "coloring_book/ColorPalette.h"

namespace colorwood {

namespace {

constexpr PaletteColor Plain(unsigned rgb, int price = 0) {
    return {{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
             static_cast<std::uint8_t>(rgb), 255},
            false, price > 0, price};
}

constexpr PaletteColor Sparkly(unsigned rgb, int price = 0) {
    PaletteColor c = Plain(rgb, price);
    c.isGlitter = true;
    return c;
}

// Bright, clearly different colors first (what a small child reaches for), then softer
// shades, browns and greys; the glitters after them. A few of each are for sale.
constexpr PaletteColor kColors[] = {
    Plain(0xE53935), Plain(0xFB8C00), Plain(0xFDD835), Plain(0x7CB342), Plain(0x2E7D32),
    Plain(0x00ACC1), Plain(0x1E88E5), Plain(0x3949AB), Plain(0x8E24AA), Plain(0xEC407A),
    Plain(0xF8BBD0), Plain(0xFFCC80), Plain(0xFFF59D), Plain(0xC5E1A5), Plain(0xB2EBF2),
    Plain(0x90CAF9), Plain(0xCE93D8), Plain(0x8D6E63), Plain(0x5D4037), Plain(0xFFE0B2),
    Plain(0x9E9E9E), Plain(0x424242), Plain(0x212121), Plain(0xFFFFFF),
    Plain(0x26A69A, 10), Plain(0xFF7043, 10), Plain(0xD4E157, 15), Plain(0x5C6BC0, 15),
    Sparkly(0xFFD700), Sparkly(0xE53935), Sparkly(0x1E88E5), Sparkly(0xEC407A),
    Sparkly(0x43A047, 20), Sparkly(0x8E24AA, 20), Sparkly(0xC0C0C0, 25), Sparkly(0x00BCD4, 25),
};

}  // namespace

std::span<const PaletteColor> ColorPalette::Colors() { return kColors; }

}  // namespace colorwood
