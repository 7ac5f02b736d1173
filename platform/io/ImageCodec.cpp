#include "platform/io/ImageCodec.h"

#include "platform/io/JpegCodec.h"
#include "platform/io/PngCodec.h"

namespace engine::io {

ImageFormat ImageCodec::Sniff(std::span<const std::uint8_t> bytes) {
    if (PngCodec::HasSignature(bytes)) {
        return ImageFormat::Png;
    }
    if (JpegCodec::HasSignature(bytes)) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

std::optional<Image> ImageCodec::Decode(std::span<const std::uint8_t> bytes,
                                        std::uint64_t maxPixels, std::string* error) {
    switch (Sniff(bytes)) {
        case ImageFormat::Png:
            return PngCodec::Decode(bytes, maxPixels, error);
        case ImageFormat::Jpeg:
            return JpegCodec::Decode(bytes, maxPixels, error);
        case ImageFormat::Unknown:
            break;
    }
    if (error != nullptr) {
        *error = bytes.empty() ? "no image data" : "not a PNG or JPEG image";
    }
    return std::nullopt;
}

}  // namespace engine::io
