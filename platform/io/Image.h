#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::io {

// A decoded picture: 8-bit red, green, blue, alpha per pixel, rows top first as they are
// stored in PNG and JPEG files (the render layer flips them into its bottom-row-first
// textures). Pixel (x, y) starts at byte 4 * (x + y * width).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // True when the pixel buffer matches the size (width and height positive).
    bool IsValid() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

// The largest width or height a decoder accepts or an encoder writes, in pixels.
inline constexpr int kMaxImageSide = 16384;

}  // namespace engine::io
