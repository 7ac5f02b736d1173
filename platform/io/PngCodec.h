#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/io/Image.h"

namespace engine::io {

// PNG through libpng. Decoding accepts every color type and bit depth (palette, gray,
// 16-bit, interlaced, transparency chunks) and gives RGBA8; it refuses pictures of more pixels
// than the caller accepts or wider or taller than kMaxImageSide (from the header, before any
// allocation), chunks over 1 MiB, data cut short and corrupt data (bad checksums and anything
// libpng warns about included) with a message instead of a crash. Ancillary chunks other
// than transparency are skipped unread. Safe to call from any thread.
class PngCodec {
public:
    // The 8-byte PNG signature begins bytes.
    static bool HasSignature(std::span<const std::uint8_t> bytes);

    // maxPixels: the largest width x height this use accepts (see PixelCount).
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                       std::string* error = nullptr);
    // Decodes only pictures of at most maxSide pixels on a side (clamped to kMaxImageSide).
    // The size comes from the header, so a small file that inflates into a huge picture is
    // refused before its pixels are allocated.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::string* error);
    // Both limits at once: at most maxSide on a side and maxPixels in all.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                       std::uint64_t maxPixels, std::string* error);

    // An 8-bit RGBA PNG of the image, rows in the image's order (top first). Fails on an
    // invalid image or one larger than kMaxImageSide on a side.
    static std::optional<std::vector<std::uint8_t>> Encode(const Image& image,
                                                           std::string* error = nullptr);

    // The order of the rows in a pixel buffer handed to EncodeRows.
    enum class RowOrder { TopFirst, BottomFirst };
    // Called with the number of rows (in the file's order, top first) the encoder is about to
    // have read, before it reads the last of them: a picture still being drawn on another
    // thread is encoded as its rows are finished, the call waiting until they are. It must
    // return normally (never throw).
    using RowsNeeded = std::function<void(int rows)>;
    // Like Encode, straight from width x height RGBA pixels (4 bytes each, rows packed) held
    // in either row order, so a render target's bottom-first rows are encoded without a
    // flipped copy. Fails when rgba is not exactly that size.
    static std::optional<std::vector<std::uint8_t>> EncodeRows(std::span<const std::uint8_t> rgba,
                                                               int width, int height,
                                                               RowOrder order,
                                                               std::string* error = nullptr,
                                                               const RowsNeeded& rowsNeeded = {});
};

}  // namespace engine::io
