#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/io/Image.h"

namespace engine::io {

enum class ImageFormat { Unknown, Png, Jpeg };

// Picks the decoder by the file's signature, never by its name, so a downloaded icon or a
// saved picture decodes whatever it was saved as.
class ImageCodec {
public:
    static ImageFormat Sniff(std::span<const std::uint8_t> bytes);

    // Decodes a PNG or JPEG file's bytes into a picture of at most maxPixels pixels (see
    // PixelCount); anything else is refused with a message.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                       std::string* error = nullptr);
    // The same with a side limit of maxSide pixels (clamped to kMaxImageSide), checked
    // against the header before anything is allocated.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::string* error);
    // Both limits at once: at most maxSide on a side and maxPixels in all.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::uint64_t maxPixels, std::string* error);
};

}  // namespace engine::io
