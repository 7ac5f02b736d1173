#include "platform/io/PngCodec.h"

#include <png.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/io/DecodeStep.h"

namespace engine::io {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The largest chunk libpng may allocate for: the chunks a picture needs are small (a palette
// is 768 bytes) or streamed (pixel data), and this still leaves room for the text and color
// profiles of ordinary files, which are skipped unread.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
// Ancillary chunks libpng may keep in memory; none is asked for, so this only bounds a file
// made of many of them.
constexpr png_uint_32 kMaxCachedChunks = 16;

// Every ancillary chunk libpng knows except tRNS, the only one that changes the pixels we give.
// They are skipped without being read into memory.
constexpr png_byte kSkippedChunks[] = {
    'b', 'K', 'G', 'D', '\0', 'c', 'H', 'R', 'M', '\0', 'e', 'X', 'I', 'f', '\0',
    'g', 'A', 'M', 'A', '\0', 'h', 'I', 'S', 'T', '\0', 'i', 'C', 'C', 'P', '\0',
    'i', 'T', 'X', 't', '\0', 'o', 'F', 'F', 's', '\0', 'p', 'C', 'A', 'L', '\0',
    'p', 'H', 'Y', 's', '\0', 's', 'B', 'I', 'T', '\0', 's', 'C', 'A', 'L', '\0',
    's', 'P', 'L', 'T', '\0', 's', 'R', 'G', 'B', '\0', 't', 'E', 'X', 't', '\0',
    't', 'I', 'M', 'E', '\0', 'z', 'T', 'X', 't', '\0',
};

// Deflate cannot pack more than 1032 bytes into one byte (a 258-byte match coded in two
// bits), so a file whose remaining bytes cannot hold the rows it announces is cut short,
// and that is known before the pixel buffer is allocated.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Shared by libpng's callbacks through the error and io pointers. Plain data only: libpng
// leaves its callbacks with longjmp, which must not skip any destructor.
struct Context {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    bool ranOut = false;
    // Set while libpng runs under RunDecode's handler, so a warning can end the decode there.
    bool decoding = false;
    char message[256] = {};
    std::vector<std::uint8_t>* output = nullptr;
};

void OnError(png_structp png, png_const_charp message) {
    auto* context = static_cast<Context*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "%s", message);
    png_longjmp(png, 1);
}

// The decoder keeps no ancillary chunk, so what libpng still warns about is the picture's own
// data (too much or too little of it, a chunk too large to hold) and the file is refused. A
// warning outside a decode (none is known) cannot jump anywhere and is dropped.
void OnWarning(png_structp png, png_const_charp message) {
    auto* context = static_cast<Context*>(png_get_error_ptr(png));
    if (context != nullptr && context->decoding) {
        png_error(png, message);
    }
}

void OnRead(png_structp png, png_bytep out, std::size_t length) {
    auto* context = static_cast<Context*>(png_get_io_ptr(png));
    if (length > context->size - context->offset) {
        context->ranOut = true;
        png_error(png, "data cut short");
    }
    std::memcpy(out, context->data + context->offset, length);
    context->offset += length;
}

void OnWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* context = static_cast<Context*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        context->output->insert(context->output->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) {
        png_error(png, "out of memory");
    }
}

void OnFlush(png_structp) {}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

using detail::DecodeStep;
using detail::SetError;

// Runs libpng under its error handler. Everything that outlives a longjmp (the pixel and
// row buffers) belongs to the caller, so an error in the middle of a row leaks nothing.
DecodeStep RunDecode(png_structp png, png_infop info, Context& context, int maxSide,
                     std::uint64_t maxPixels,
                     std::vector<std::uint8_t>& pixels, std::vector<png_bytep>& rows, int& width,
                     int& height) {
    if (setjmp(png_jmpbuf(png))) {
        context.decoding = false;
        return DecodeStep::Failed;
    }
    context.decoding = true;
    png_set_read_fn(png, &context, OnRead);
    // All limits are in place before the first chunk is read. The header was checked against
    // maxPixels already; libpng's own side limit is a second guard.
    png_set_user_limits(png, static_cast<png_uint_32>(kMaxImageSide),
                        static_cast<png_uint_32>(kMaxImageSide));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    // libpng reports a chunk over the limits as a "benign" error, which is only a warning by
    // default; here it ends the decode.
    png_set_benign_errors(png, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                static_cast<int>(sizeof kSkippedChunks / 5));
    png_read_info(png, info);

    png_uint_32 fileWidth = png_get_image_width(png, info);
    png_uint_32 fileHeight = png_get_image_height(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    int channels = png_get_channels(png, info);
    if (detail::IsTooLarge(fileWidth, fileHeight, maxSide, maxPixels)) {
        width = static_cast<int>(fileWidth > 0x7FFFFFFF ? 0x7FFFFFFF : fileWidth);
        height = static_cast<int>(fileHeight > 0x7FFFFFFF ? 0x7FFFFFFF : fileHeight);
        context.decoding = false;
        return DecodeStep::TooLarge;
    }
    std::uint64_t rowBits = static_cast<std::uint64_t>(fileWidth) * channels * bitDepth;
    std::uint64_t rawBytes = static_cast<std::uint64_t>(fileHeight) * (1 + (rowBits + 7) / 8);
    std::uint64_t remaining = context.size - context.offset;
    if (remaining * kMaxDeflateRatio < rawBytes) {
        width = static_cast<int>(fileWidth);
        height = static_cast<int>(fileHeight);
        context.decoding = false;
        return DecodeStep::CutShort;
    }

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(fileWidth) * 4) {
        png_error(png, "unexpected row layout after conversion to RGBA");
    }

    std::size_t stride = static_cast<std::size_t>(fileWidth) * 4;
    pixels.resize(stride * fileHeight);
    rows.resize(fileHeight);
    for (png_uint_32 y = 0; y < fileHeight; ++y) {
        rows[y] = pixels.data() + stride * y;
    }
    png_read_image(png, rows.data());
    // Reading through to the end chunk checks the last checksums and catches a file that
    // stops right after its pixel data.
    png_read_end(png, nullptr);
    context.decoding = false;
    width = static_cast<int>(fileWidth);
    height = static_cast<int>(fileHeight);
    return DecodeStep::Done;
}

bool RunEncode(png_structp png, png_infop info, Context& context, const Image& image,
               std::vector<png_bytep>& rows, const PngCodec::RowsNeeded& rowsNeeded) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &context, OnWrite, OnFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Row by row, as png_write_image does for a picture that is not interlaced.
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (rowsNeeded) rowsNeeded(static_cast<int>(y) + 1);
        png_write_row(png, rows[y]);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool PngCodec::HasSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<Image> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                      std::string* error) {
    return Decode(bytes, kMaxImageSide, maxPixels, error);
}

std::optional<Image> PngCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                      std::string* error) {
    maxSide = std::clamp(maxSide, 1, kMaxImageSide);
    return Decode(bytes, maxSide, PixelCount(maxSide, maxSide), error);
}

std::optional<Image> PngCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide,
                                      std::uint64_t maxPixels, std::string* error) {
    maxSide = std::clamp(maxSide, 1, kMaxImageSide);
    if (!HasSignature(bytes)) {
        SetError(error, bytes.size() < sizeof kSignature ? "PNG data is cut short"
                                                         : "not PNG data (bad signature)");
        return std::nullopt;
    }
    // The size sits at a fixed place in the header chunk that must come first, so a picture
    // too large for this use is refused before libpng even starts.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const std::uint32_t headerWidth = BigEndian32(bytes.data() + 16);
        const std::uint32_t headerHeight = BigEndian32(bytes.data() + 20);
        if (detail::IsTooLarge(headerWidth, headerHeight, maxSide, maxPixels)) {
            return detail::FinishDecode(
                "PNG", DecodeStep::TooLarge, Image{},
                static_cast<int>(headerWidth > 0x7FFFFFFF ? 0x7FFFFFFF : headerWidth),
                static_cast<int>(headerHeight > 0x7FFFFFFF ? 0x7FFFFFFF : headerHeight), maxSide,
                maxPixels,
                bytes.size(), false, {}, error);
        }
    }
    Context context;
    context.data = bytes.data();
    context.size = bytes.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        SetError(error, "cannot start the PNG decoder");
        return std::nullopt;
    }

    Image image;
    std::vector<png_bytep> rows;
    int width = 0;
    int height = 0;
    DecodeStep step =
        RunDecode(png, info, context, maxSide, maxPixels, image.rgba, rows, width, height);
    png_destroy_read_struct(&png, &info, nullptr);

    return detail::FinishDecode("PNG", step, std::move(image), width, height, maxSide, maxPixels,
                                bytes.size(), context.ranOut, context.message, error);
}

std::optional<std::vector<std::uint8_t>> PngCodec::Encode(const Image& image, std::string* error) {
    if (!image.IsValid()) {
        SetError(error, "cannot encode PNG: the image has no pixels or a wrong buffer size");
        return std::nullopt;
    }
    return EncodeRows(image.rgba, image.width, image.height, RowOrder::TopFirst, error);
}

std::optional<std::vector<std::uint8_t>> PngCodec::EncodeRows(std::span<const std::uint8_t> rgba,
                                                              int width, int height,
                                                              RowOrder order, std::string* error,
                                                              const RowsNeeded& rowsNeeded) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        SetError(error, "cannot encode PNG: the image has no pixels or a wrong buffer size");
        return std::nullopt;
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        SetError(error,
                 "cannot encode PNG: larger than " + std::to_string(kMaxImageSide) + " on a side");
        return std::nullopt;
    }
    std::vector<std::uint8_t> output;
    // Pictures of large flat areas pack to a small part of their raw size; reserving that
    // much spares most of the buffer's regrowth copies.
    output.reserve(rgba.size() / 8 + 1024);
    Context context;
    context.output = &output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        SetError(error, "cannot start the PNG encoder");
        return std::nullopt;
    }
    Image shape;
    shape.width = width;
    shape.height = height;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::size_t source = order == RowOrder::TopFirst ? y : rows.size() - 1 - y;
        // libpng only reads the rows, whatever its prototype says.
        rows[y] = const_cast<png_bytep>(rgba.data() + stride * source);
    }
    bool ok = RunEncode(png, info, context, shape, rows, rowsNeeded);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        SetError(error, std::string("cannot encode PNG: ") + context.message);
        return std::nullopt;
    }
    return output;
}

}  // namespace engine::io
