#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// clang-format off
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// Hostile picture files made on the spot, for the decoder tests and the decoder benchmark:
// a valid start and then a chunk whose length claims a gigabyte, a small header that claims a
// huge picture, and a small file that really unpacks into a huge picture.
namespace engine::io::testing {

using Bytes = std::vector<std::uint8_t>;

struct ImageBomb {
    std::string name;
    Bytes bytes;
    // A piece of the decoder's message when it refuses the file.
    std::string reason;
    // The picture the file's header claims, width x height.
    std::uint64_t pixels;
};

inline void AppendBigEndian32(Bytes& out, std::uint32_t value) {
    out.insert(out.end(),
               {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

// A whole PNG chunk: length, type, data, checksum over type and data.
inline void AppendPngChunk(Bytes& out, const char* type, const Bytes& data) {
    AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendBigEndian32(out, static_cast<std::uint32_t>(crc));
}

// The signature and a header chunk; bitDepth 8 with colorType 6 is RGBA.
inline Bytes PngStart(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth = 8,
                      std::uint8_t colorType = 6) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian32(header, width);
    AppendBigEndian32(header, height);
    header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});
    AppendPngChunk(out, "IHDR", header);
    return out;
}

// A 1x1 PNG start, then a chunk of type whose length says 1 GiB, followed by 16 bytes of its
// data and nothing more: 57 bytes in all.
inline Bytes PngWithHugeChunk(const char* type) {
    Bytes out = PngStart(1, 1);
    AppendBigEndian32(out, 1u << 30);
    out.insert(out.end(), type, type + 4);
    const char data[] = "Comment\0a lot!!";
    out.insert(out.end(), data, data + 16);
    return out;
}

// A real PNG of width x height black 1-bit gray pixels: every row is a filter byte and zeros,
// which deflate packs about a thousand to one.
inline Bytes CompressiblePng(std::uint32_t width, std::uint32_t height) {
    Bytes out = PngStart(width, height, 1, 0);
    const std::size_t rowBytes = 1 + (width + 7) / 8;
    Bytes raw(rowBytes * height, 0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    AppendPngChunk(out, "IDAT", packed);
    AppendPngChunk(out, "IEND", {});
    return out;
}

// A small gray JPEG, Huffman or arithmetic coded, whose frame header is then rewritten to
// claim width x height: the arithmetic decoder fills the missing data with zeros instead of
// running out, so only the header check stands between it and the whole picture.
inline Bytes JpegClaiming(std::uint16_t width, std::uint16_t height, bool arithmetic) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.arith_code = arithmetic ? TRUE : FALSE;
    info.optimize_coding = FALSE;
    jpeg_start_compress(&info, TRUE);
    Bytes row(8, 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    // Start-of-frame markers: FFC0 (baseline), FFC9 (arithmetic); the size follows the length
    // and the sample precision.
    for (std::size_t i = 0; i + 9 < out.size(); ++i) {
        if (out[i] == 0xFF && (out[i + 1] == 0xC0 || out[i + 1] == 0xC9)) {
            out[i + 5] = static_cast<std::uint8_t>(height >> 8);
            out[i + 6] = static_cast<std::uint8_t>(height);
            out[i + 7] = static_cast<std::uint8_t>(width >> 8);
            out[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return out;
}

// The table of hostile files. Every one is refused by a decoder that accepts pictures up to
// 2048 x 2048; reason is what its message says.
inline std::vector<ImageBomb> MakeImageBombs() {
    std::vector<ImageBomb> bombs;
    for (const char* type :
         {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "eXIf", "iCCP", "IDAT", "prVt"}) {
        bombs.push_back({std::string("png-1GiB-") + type, PngWithHugeChunk(type), "too large", 1});
    }
    Bytes claim = PngStart(16384, 16384);
    AppendPngChunk(claim, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    AppendPngChunk(claim, "IEND", {});
    constexpr std::uint64_t kHuge = 16384ull * 16384ull;
    constexpr std::uint64_t kLarge = 3000ull * 3000ull;
    bombs.push_back({"png-header-16384x16384", claim, "accepted here", kHuge});
    bombs.push_back(
        {"png-compressible-16384x16384", CompressiblePng(16384, 16384), "accepted here", kHuge});
    bombs.push_back(
        {"png-compressible-3000x3000", CompressiblePng(3000, 3000), "accepted here", kLarge});
    bombs.push_back(
        {"jpeg-arithmetic-16384x16384", JpegClaiming(16384, 16384, true), "accepted here", kHuge});
    bombs.push_back(
        {"jpeg-arithmetic-3000x3000", JpegClaiming(3000, 3000, true), "accepted here", kLarge});
    bombs.push_back(
        {"jpeg-huffman-16384x16384", JpegClaiming(16384, 16384, false), "accepted here", kHuge});
    return bombs;
}

// The limit the table is made for.
inline constexpr std::uint64_t kBombTablePixels = 2048ull * 2048ull;

}  // namespace engine::io::testing
