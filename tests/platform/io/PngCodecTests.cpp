/*
 * Holds the PNG codec to its promises from two sides: pictures it encodes must decode to the same
 * RGBA bytes, and files written by libpng directly must decode to bytes listed by hand. The damage
 * tests start from a good file, alter bytes in a copy and recompute the chunk checksum where the
 * change is meant to get past the checksum test. Where a refusal is expected, most tests also look
 * for a fragment of the error text, so that a refusal for the wrong reason fails too. Pictures
 * come from seeded generators, which makes a failure repeatable.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <tuple>

#include "platform/io/ImageCodec.h"
#include "platform/io/PngCodec.h"

namespace engine::io {
namespace {

// Every picture these tests make fits; the side limit is what they check.
constexpr std::uint64_t kAnyPixels = PixelCount(kMaxImageSide, kMaxImageSide);

using Bytes = std::vector<std::uint8_t>;

// Writes a PNG with libpng directly, in any color type and bit depth, so the decoder is
// tested against files it did not write itself. rows hold the packed file samples.
struct RawPng {
    // The tests fill this struct by position in braces, so a member added or moved here shifts the
    // values in those lists.
    int width;
    int height;
    int bitDepth;
    int colorType;
    int interlace = PNG_INTERLACE_NONE;
    // One entry per row, top first. libpng reads a whole packed row through each pointer, so an
    // entry must hold width x channels x bitDepth bits rounded up to bytes: three 4-bit palette
    // pixels take 2 bytes.
    std::vector<Bytes> rows;
    std::vector<png_color> palette = {};
    // Alpha by palette index, starting at 0. It may be shorter than the palette; PNG treats the
    // entries beyond it as opaque.
    std::vector<png_byte> paletteAlpha = {};
    bool hasColorKey = false;
    // Its members run index, red, green, blue, gray, which is why a gray key is written as the
    // fifth value. It has an effect only with hasColorKey set.
    png_color_16 colorKey = {};
};

// libpng calls this with successive pieces of the file. The pointer it hands back is the one Write
// registered, so the pieces gather in Write's own buffer in order.
void AppendBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes Write(const RawPng& raw) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const Bytes& row : raw.rows) {
        // The pointers borrow raw's rows, which must outlive the write. The cast is there because
        // libpng's interface takes non-const rows, although writing just reads them.
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    // libpng reports an error by jumping back to this point with a nonzero value, so it must be
    // set before the calls below that can fail. The struct is freed here because the jump skips
    // the normal cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "the test's PNG writer failed";
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colorType, raw.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must be set before png_write_info, the call that puts these chunks
    // into the file ahead of the pixels.
    if (!raw.palette.empty()) {
        png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    }
    if (!raw.paletteAlpha.empty()) {
        png_set_tRNS(png, info, raw.paletteAlpha.data(), static_cast<int>(raw.paletteAlpha.size()),
                     nullptr);
    }
    if (raw.hasColorKey) {
        png_set_tRNS(png, info, nullptr, 0, &raw.colorKey);
    }
    png_write_info(png, info);
    // This call runs the Adam7 passes itself when interlacing is on, so the rows are passed whole
    // in both modes.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Fills alpha with random values as well, so a codec that dropped or premultiplied it would not
// give the same bytes back. The same seed yields the same picture.
Image MakeImage(int width, int height, std::uint32_t seed) {
    Image image{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
    std::mt19937 random(seed);
    for (std::uint8_t& byte : image.rgba) {
        byte = static_cast<std::uint8_t>(random());
    }
    return image;
}

// Offset of the first chunk of the given type, or 0.
std::size_t FindChunk(const Bytes& png, const char* type) {
    // Chunks start after the 8-byte signature, which is also why 0 can stand for "not found".
    std::size_t offset = 8;
    while (offset + 12 <= png.size()) {
        std::uint32_t length = (png[offset] << 24) | (png[offset + 1] << 16) |
                               (png[offset + 2] << 8) | png[offset + 3];
        if (std::memcmp(&png[offset + 4], type, 4) == 0) {
            return offset;
        }
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum. IHDR at 8 has 13
        // data bytes, so the next chunk starts at 8 + 12 + 13 = 33.
        offset += 12 + length;
    }
    return 0;
}

// PNG stores integers with the highest byte first: 4096 becomes 0, 0, 16, 0. The caller must make
// sure that four bytes exist at offset.
void PutBigEndian(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value >> 24);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 16);
    bytes[offset + 2] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 3] = static_cast<std::uint8_t>(value);
}

// Recomputes the checksum of the chunk at offset, so a change reaches the decoder proper.
void FixChunkCrc(Bytes& png, std::size_t offset) {
    // The length is taken from the file itself, so the whole chunk must lie inside the buffer
    // before this is called.
    std::uint32_t length =
        (png[offset] << 24) | (png[offset + 1] << 16) | (png[offset + 2] << 8) | png[offset + 3];
    // The checksum covers type and data but not the length field. For IHDR at 8 that is the 17
    // bytes from 12 to 28, and the result goes to 29.
    uLong crc = crc32(0, &png[offset + 4], 4 + length);
    PutBigEndian(png, offset + 8 + length, static_cast<std::uint32_t>(crc));
}

// Takes the file by value, so the caller's copy stays intact. Width and height are the first two
// fields of the IHDR data, 8 bytes into the chunk; the repaired checksum leaves the size as the
// reason for a refusal.
Bytes WithSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    std::size_t ihdr = FindChunk(png, "IHDR");
    PutBigEndian(png, ihdr + 8, width);
    PutBigEndian(png, ihdr + 12, height);
    FixChunkCrc(png, ihdr);
    return png;
}

TEST(PngCodec, RoundTripsEveryPixel) {
    // The sizes that are not square would expose swapped sides, and the single-pixel ones a row or
    // column handled wrongly at the edge.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {5, 4}, {64, 33}};
    std::uint32_t seed = 1;
    for (auto [width, height] : sizes) {
        Image image = MakeImage(width, height, seed++);
        std::string error;
        auto encoded = PngCodec::Encode(image, &error);
        ASSERT_TRUE(encoded.has_value()) << error;
        EXPECT_TRUE(PngCodec::HasSignature(*encoded));
        auto decoded = PngCodec::Decode(*encoded, kAnyPixels, &error);
        ASSERT_TRUE(decoded.has_value()) << width << "x" << height << ": " << error;
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        EXPECT_EQ(decoded->rgba, image.rgba) << width << "x" << height;
    }
}

TEST(PngCodec, DecodesEveryColorTypeToRgba) {
    std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    struct Case {
        const char* name;
        RawPng raw;
        Bytes expected;  // RGBA, rows top first
    };
    // Samples narrower than a byte are packed from the high bit down: 0b10100000 at one bit gives
    // 1, 0, 1, so white, black, white, and the other five bits are padding. Likewise 0x20, 0x10 at
    // four bits gives indices 2, 0, 1. A 16-bit sample comes out as 8 bits, 0x1234 as 0x12. The
    // one-entry alpha list makes palette entry 0 transparent and leaves entry 1 at 255. A color
    // key clears alpha on an exact match alone: 200 becomes transparent while 201 stays opaque.
    Case cases[] = {
        {"gray 8",
         {2, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, {{0, 200}}},
         {0, 0, 0, 255, 200, 200, 200, 255}},
        {"gray 1-bit",
         {3, 1, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, {{0b10100000}}},
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"gray 16",
         {1, 2, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, {{0x12, 0x34}, {0xFF, 0xFF}}},
         {0x12, 0x12, 0x12, 255, 255, 255, 255, 255}},
        {"gray alpha",
         {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, {{50, 100}}},
         {50, 50, 50, 100}},
        {"rgb 8",
         {2, 1, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, {{1, 2, 3, 4, 5, 6}}},
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgba 16",
         {1, 1, 16, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, {{0xAB, 0, 1, 0, 0xFF, 0, 0x80, 0}}},
         {0xAB, 0x01, 0xFF, 0x80}},
        {"palette with alpha",
         {2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, {{1, 0}}, palette, {0}},
         {40, 50, 60, 255, 10, 20, 30, 0}},
        {"palette 4-bit",
         {3, 1, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, {{0x20, 0x10}}, palette},
         {70, 80, 90, 255, 10, 20, 30, 255, 40, 50, 60, 255}},
        {"rgb color key",
         {2,
          1,
          8,
          PNG_COLOR_TYPE_RGB,
          PNG_INTERLACE_NONE,
          {{1, 2, 3, 4, 5, 6}},
          {},
          {},
          true,
          {0, 1, 2, 3, 0}},
         {1, 2, 3, 0, 4, 5, 6, 255}},
        {"gray color key",
         {2,
          1,
          8,
          PNG_COLOR_TYPE_GRAY,
          PNG_INTERLACE_NONE,
          {{200, 201}},
          {},
          {},
          true,
          {0, 0, 0, 0, 200}},
         {200, 200, 200, 0, 201, 201, 201, 255}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto image = PngCodec::Decode(Write(c.raw), kAnyPixels, &error);
        ASSERT_TRUE(image.has_value()) << c.name << ": " << error;
        EXPECT_EQ(image->width, c.raw.width) << c.name;
        EXPECT_EQ(image->height, c.raw.height) << c.name;
        EXPECT_EQ(image->rgba, c.expected) << c.name;
    }
}

TEST(PngCodec, DecodesInterlacedFilesLikePlainOnes) {
    Image image = MakeImage(13, 9, 42);
    // At 13x9 each of the seven Adam7 passes has pixels, and the 8x8 pattern is cut off at the
    // right and bottom edges.
    RawPng raw{13, 9, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7, {}};
    for (int y = 0; y < 9; ++y) {
        // A row is 13 x 4 = 52 bytes, so row 1 is bytes 52 to 103.
        raw.rows.emplace_back(image.rgba.begin() + y * 13 * 4,
                              image.rgba.begin() + (y + 1) * 13 * 4);
    }
    auto decoded = PngCodec::Decode(Write(raw), kAnyPixels);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgba, image.rgba);
}

TEST(PngCodec, RefusesImagesOverTheSideLimit) {
    struct Case {
        int width;
        int height;
        bool accepted;
    };
    // The limit itself must pass and one more must fail, tried on each side separately. Keeping
    // the other side at 1 keeps the files small.
    const Case cases[] = {
        {kMaxImageSide, 1, true},
        {1, kMaxImageSide, true},
        {kMaxImageSide + 1, 1, false},
        {1, kMaxImageSide + 1, false},
    };
    for (const Case& c : cases) {
        RawPng raw{c.width, c.height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, {}};
        // The rows are written in full even for the oversized pictures, so missing data cannot be
        // what gets them refused.
        raw.rows.assign(static_cast<std::size_t>(c.height),
                        Bytes(static_cast<std::size_t>(c.width), 7));
        std::string error;
        auto image = PngCodec::Decode(Write(raw), kAnyPixels, &error);
        EXPECT_EQ(image.has_value(), c.accepted) << c.width << "x" << c.height;
        if (c.accepted && image) {
            EXPECT_TRUE(image->IsValid());
            EXPECT_EQ(image->rgba[0], 7);
        } else if (!c.accepted) {
            EXPECT_NE(error.find("larger than 16384 on a side"), std::string::npos) << error;
        }
    }
    // The buffer has the right length for this size, which leaves the width as the reason for
    // Encode to refuse.
    Image wide{kMaxImageSide + 1, 1, Bytes(static_cast<std::size_t>(kMaxImageSide + 1) * 4)};
    EXPECT_FALSE(PngCodec::Encode(wide).has_value());
}

// A caller's own side limit (a downloaded icon) holds before the pixels are allocated, however
// well the data compresses.
TEST(PngCodec, CallersSideLimitIsJudgedFromTheHeader) {
    Bytes icon = *PngCodec::Encode(MakeImage(8, 3, 5));
    std::string error;
    // The number given here limits a side, not the pixel count: 8x3 is 24 pixels and passes with
    // 8. With 7 the width alone is too large.
    EXPECT_TRUE(PngCodec::Decode(icon, 8, &error).has_value()) << error;
    EXPECT_FALSE(PngCodec::Decode(icon, 7, &error).has_value());
    EXPECT_NE(error.find("8x3 pixels is larger than 7 on a side"), std::string::npos) << error;
    // The announced size of a huge picture is refused even where the data could hold it.
    EXPECT_FALSE(PngCodec::Decode(WithSize(icon, 4096, 4096), 1024, &error).has_value());
    EXPECT_NE(error.find("larger than 1024 on a side"), std::string::npos) << error;
    // The general decoder must pass the limit on; here both sides of the 8x3 picture exceed 2.
    EXPECT_FALSE(ImageCodec::Decode(icon, 2, &error).has_value());
    EXPECT_NE(error.find("larger than 2"), std::string::npos) << error;
}

// A header that announces a huge picture over a few bytes of data is refused before the
// decoder allocates the picture, and a header announcing more than the limit is too.
TEST(PngCodec, RefusesHeadersThatTheDataCannotHold) {
    Bytes small = *PngCodec::Encode(MakeImage(1, 1, 3));
    std::string error;
    // Each side is exactly at the limit, so the side check lets it through. The refusal has to
    // come from weighing the announced size, 1 GiB as RGBA, against the few bytes of a 1x1 file.
    EXPECT_FALSE(PngCodec::Decode(WithSize(small, 16384, 16384), kAnyPixels, &error).has_value());
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    EXPECT_NE(error.find("16384x16384"), std::string::npos) << error;

    // 0x7FFFFFFF is the largest width PNG permits, so this header is well formed and falls to the
    // limit. A width of 0 is not permitted, hence the different message further down.
    EXPECT_FALSE(PngCodec::Decode(WithSize(small, 0x7FFFFFFF, 1), kAnyPixels, &error).has_value());
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_FALSE(PngCodec::Decode(WithSize(small, 0, 1), kAnyPixels, &error).has_value());
    EXPECT_NE(error.find("corrupt PNG data"), std::string::npos) << error;
}

TEST(PngCodec, RefusesDataCutShortAtEveryLength) {
    Bytes whole = *PngCodec::Encode(MakeImage(7, 5, 9));
    ASSERT_TRUE(PngCodec::Decode(whole, kAnyPixels).has_value());
    // Starts with empty input and stops one byte short of the file. The last lengths lose just
    // part of the closing IEND chunk: the pixels are complete by then, yet the file must still be
    // refused.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        std::string error;
        auto image = PngCodec::Decode(std::span(whole.data(), length), kAnyPixels, &error);
        EXPECT_FALSE(image.has_value()) << "accepted " << length << " of " << whole.size();
        EXPECT_NE(error.find("cut short"), std::string::npos) << length << ": " << error;
    }
}

TEST(PngCodec, RefusesCorruptData) {
    Bytes whole = *PngCodec::Encode(MakeImage(7, 5, 11));
    std::size_t ihdr = FindChunk(whole, "IHDR");
    std::size_t idat = FindChunk(whole, "IDAT");
    ASSERT_GT(idat, 0u);
    // Two bytes of the length are enough: 7x5 RGBA is 140 bytes plus 5 filter bytes, so the
    // compressed data stays far below 65536.
    std::size_t idatLength = (whole[idat + 2] << 8) | whole[idat + 3];
    struct Case {
        const char* what;
        std::size_t offset;
        bool fixCrc;
        // Start of the chunk whose checksum is recomputed; read only when fixCrc is set.
        std::size_t chunk;
    };
    // Chunk data begins 8 bytes after the chunk, so ihdr + 16 is the bit depth and ihdr + 17 the
    // color type. In IDAT, byte 8 opens the zlib header, and 2 before the end of the data falls
    // within the stream's closing 4-byte checksum.
    const Case cases[] = {
        {"header byte with a stale checksum", ihdr + 16, false, ihdr},
        {"pixel data with a stale checksum", idat + 12, false, idat},
        {"compressed stream header", idat + 8, true, idat},
        {"compressed stream checksum", idat + 8 + idatLength - 2, true, idat},
        {"compressed pixels", idat + 8 + idatLength / 2, true, idat},
        {"color type", ihdr + 17, true, ihdr},
    };
    for (const Case& c : cases) {
        Bytes bad = whole;
        // XOR with a nonzero value is certain to change the byte, whatever the encoder wrote
        // there. No valid color type stays valid under it.
        bad[c.offset] ^= 0x5A;
        if (c.fixCrc) {
            FixChunkCrc(bad, c.chunk);
        }
        std::string error;
        EXPECT_FALSE(PngCodec::Decode(bad, kAnyPixels, &error).has_value()) << c.what;
        EXPECT_NE(error.find("corrupt PNG data"), std::string::npos) << c.what << ": " << error;
    }

    std::string error;
    Bytes notPng = whole;
    notPng[1] = 'Q';
    EXPECT_FALSE(PngCodec::Decode(notPng, kAnyPixels, &error).has_value());
    EXPECT_NE(error.find("bad signature"), std::string::npos) << error;
}

// Random damage, with and without repaired checksums, never crashes or yields a picture
// whose buffer disagrees with its size.
TEST(PngCodec, SurvivesRandomDamage) {
    const std::uint32_t seed = 20240611;
    std::mt19937 random(seed);
    Bytes whole = *PngCodec::Encode(MakeImage(9, 7, 5));
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes bad = whole;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // The signature is spared, since damage there would end the decoding before the chunks
            // are looked at. A byte may be replaced by its own value, so some rounds can be
            // harmless.
            bad[8 + random() % (bad.size() - 8)] = static_cast<std::uint8_t>(random());
        }
        if (round % 2 == 0) {
            for (const char* type : {"IHDR", "IDAT"}) {
                if (std::size_t chunk = FindChunk(bad, type); chunk != 0) {
                    std::uint32_t length = (bad[chunk] << 24) | (bad[chunk + 1] << 16) |
                                           (bad[chunk + 2] << 8) | bad[chunk + 3];
                    // The damage may have hit the length field, and FixChunkCrc trusts it for
                    // reading and writing. A chunk that would run past the end is therefore left
                    // as it is.
                    if (chunk + 12 + length <= bad.size()) {
                        FixChunkCrc(bad, chunk);
                    }
                }
            }
        }
        std::string error;
        auto image = PngCodec::Decode(bad, kAnyPixels, &error);
        // Both outcomes are correct. What counts is that a picture is consistent and that a
        // refusal says why.
        if (image) {
            ++accepted;
            EXPECT_TRUE(image->IsValid()) << "seed " << seed << " round " << round;
        } else {
            EXPECT_FALSE(error.empty()) << "seed " << seed << " round " << round;
        }
    }
    // The count goes into the test report for information; no number of accepted files is
    // required.
    RecordProperty("accepted", accepted);
}

TEST(PngCodec, EncodeRefusesInvalidImages) {
    // No pixels at all, a 2x2 picture one byte short of its 16, and a negative width.
    const Image cases[] = {
        {0, 0, {}},
        {2, 2, Bytes(15)},
        {-1, 4, {}},
    };
    for (const Image& image : cases) {
        std::string error;
        EXPECT_FALSE(PngCodec::Encode(image, &error).has_value());
        EXPECT_NE(error.find("cannot encode PNG"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::io

namespace engine::io {
namespace {

// A render target's rows run bottom first: encoding them as such gives the same file as the
// picture flipped by hand, and the rows come back top first.
TEST(PngCodec, EncodeRowsTakesEitherRowOrder) {
    const Image top = MakeImage(5, 4, 13);
    Bytes bottomFirst(top.rgba.size());
    const std::size_t stride = std::size_t(top.width) * 4;
    for (int y = 0; y < top.height; ++y) {
        // Row y lands at row 3 - y: with 20 bytes a row, row 0 goes to offset 60 and row 3 to
        // offset 0.
        std::memcpy(bottomFirst.data() + stride * std::size_t(top.height - 1 - y),
                    top.rgba.data() + stride * std::size_t(y), stride);
    }
    const auto fromTop = PngCodec::EncodeRows(top.rgba, 5, 4, PngCodec::RowOrder::TopFirst);
    // Asked before each row, in the file's order, for the rows read so far.
    std::vector<int> asked;
    const auto fromBottom = PngCodec::EncodeRows(bottomFirst, 5, 4, PngCodec::RowOrder::BottomFirst,
                                                 nullptr, [&asked](int rows) { asked.push_back(rows); });
    ASSERT_TRUE(fromTop && fromBottom);
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4}));
    // Whole files are compared, so the row order may affect neither the pixels nor the way they
    // are compressed.
    EXPECT_EQ(*fromTop, *fromBottom);
    EXPECT_EQ(*fromTop, *PngCodec::Encode(top));
    const auto decoded = PngCodec::Decode(*fromBottom, kAnyPixels);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rgba, top.rgba);

    // A buffer that does not hold exactly width x height pixels is refused.
    for (const auto& [size, width, height] :
         {std::tuple{std::size_t(79), 5, 4}, {std::size_t(81), 5, 4}, {std::size_t(80), 0, 4}}) {
        // 5x4 needs 80 bytes: 79 and 81 miss it by one either way, and the buffer of 80 is refused
        // for its zero width.
        std::string error;
        const Bytes pixels(size);
        EXPECT_FALSE(PngCodec::EncodeRows(pixels, width, height, PngCodec::RowOrder::BottomFirst, &error));
        EXPECT_NE(error.find("cannot encode PNG"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::io
