#pragma once

#include <cstdint>
#include <vector>

namespace tools::lineart {

// An RGBA picture, 8 bits per channel, straight (not premultiplied) alpha, row 0 at the top
// as in a PNG file.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes per pixel, row by row

    Raster() = default;
    Raster(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    std::uint8_t* At(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// One flag per pixel, row 0 at the top.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;  // 0 or 1

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), bits(std::size_t(w) * std::size_t(h), 0) {}

    std::uint8_t& At(int x, int y) { return bits[std::size_t(y) * width + x]; }
    std::uint8_t At(int x, int y) const { return bits[std::size_t(y) * width + x]; }
};

}  // namespace tools::lineart
