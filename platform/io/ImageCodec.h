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
};

}  // namespace engine::io
