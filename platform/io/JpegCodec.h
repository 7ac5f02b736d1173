#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/io/Image.h"

namespace engine::io {

// JPEG through libjpeg-turbo. Decoding accepts baseline and progressive files in gray,
// color and CMYK, Huffman or arithmetic coded, and gives RGBA8 with alpha 255; it refuses
// pictures of more pixels than the caller accepts or wider or taller than kMaxImageSide (from
// the header, before any allocation), files of more than 100 scans, data cut short and corrupt
// data (any decoder warning counts, since it means the picture would be patched with made-up
// pixels). Safe to call from any thread.
class JpegCodec {
public:
    // The start-of-image marker and the first marker byte (FF D8 FF) begin bytes.
    static bool HasSignature(std::span<const std::uint8_t> bytes);

    // maxPixels: the largest width x height this use accepts (see PixelCount).
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                       std::string* error = nullptr);
    // Decodes only pictures of at most maxSide pixels on a side (clamped to kMaxImageSide),
    // judged from the header before the pixels are allocated.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::string* error);
    // Both limits at once: at most maxSide on a side and maxPixels in all.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::uint64_t maxPixels, std::string* error);

    // A baseline color JPEG of the image; alpha is dropped. quality: 1 (smallest) to 100
    // (best), clamped into that range; 75 is the usual choice.
    static std::optional<std::vector<std::uint8_t>> Encode(const Image& image, int quality = 75,
                                                           std::string* error = nullptr);
};

}  // namespace engine::io
