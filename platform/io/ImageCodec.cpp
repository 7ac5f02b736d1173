/*
 * Chooses PNG or JPEG from the leading bytes and hands the data to that codec with a side limit
 * and a pixel limit. The two shorter Decode overloads fill in the missing limit and meet in the
 * last one, which calls Sniff and returns the codec's own result.
 */
#include "platform/io/ImageCodec.h"

#include <algorithm>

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
    return Decode(bytes, kMaxImageSide, maxPixels, error);
}

std::optional<Image> ImageCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                        std::string* error) {
    // Clamped before squaring, so 0 or a negative side means 1 pixel and 20000 means 16384, which
    // keeps the product at 268435456 or less.
    maxSide = std::clamp(maxSide, 1, kMaxImageSide);
    return Decode(bytes, maxSide, PixelCount(maxSide, maxSide), error);
}

std::optional<Image> ImageCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                        std::uint64_t maxPixels, std::string* error) {
    switch (Sniff(bytes)) {
        case ImageFormat::Png:
            return PngCodec::Decode(bytes, maxSide, maxPixels, error);
        case ImageFormat::Jpeg:
            return JpegCodec::Decode(bytes, maxSide, maxPixels, error);
        case ImageFormat::Unknown:
            break;
    }
    if (error != nullptr) {
        *error = bytes.empty() ? "no image data" : "not a PNG or JPEG image";
    }
    return std::nullopt;
}

}  // namespace engine::io
