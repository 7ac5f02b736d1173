#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::levels {

// An 8-bit RGBA picture stored top row first (the order PNG files and cairo use), not
// premultiplied. The level builder converts to the level's bottom-up rows only when it
// writes shapes.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}

    std::uint8_t* At(int x, int row) { return &pixels[(std::size_t(row) * width + x) * 4]; }
    const std::uint8_t* At(int x, int row) const {
        return &pixels[(std::size_t(row) * width + x) * 4];
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace tools::levels
