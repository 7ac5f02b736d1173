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

// Every decode states the largest picture its use accepts, as width x height in pixels (a
// thumbnail, a page, a saved picture, an icon), and the decoder refuses a larger one from the
// file's header, before it allocates anything for the pixels: a file of a few bytes can claim
// a picture of a gigabyte.
inline constexpr std::uint64_t PixelCount(int width, int height) {
    return static_cast<std::uint64_t>(width < 0 ? 0 : width) *
           static_cast<std::uint64_t>(height < 0 ? 0 : height);
}

// The limits the app's uses state. A coloring page is 1000x1400 and its saved picture is the
// page's size; the saved thumbnail is half of that; a feed icon is a small square tile. Each
// leaves room for a larger screen without letting a picture near a gigabyte in.
inline constexpr std::uint64_t kIconPixels = PixelCount(1024, 1024);          // 4 MiB of RGBA
inline constexpr std::uint64_t kThumbnailPixels = PixelCount(1024, 1024);     // 4 MiB
inline constexpr std::uint64_t kPagePixels = PixelCount(2048, 2048);          // 16 MiB
inline constexpr std::uint64_t kSavedPicturePixels = PixelCount(2048, 2048);  // 16 MiB
// The app's own resources, made by the build: the largest is far below this.
inline constexpr std::uint64_t kResourcePixels = PixelCount(4096, 4096);  // 64 MiB

}  // namespace engine::io
