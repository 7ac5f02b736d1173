/*
 * Tests the JPEG codec in both directions: what Encode writes must decode to nearly the same
 * colors with full alpha, and files written straight through libjpeg must decode too. The refusal
 * tests start from a good file, then change its frame size, cut it or overwrite bytes at offsets
 * found by the marker searches, and look for a piece of the error text. Pictures come from fixed
 * formulas or seeded generators, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

// clang-format off
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "platform/io/JpegCodec.h"

namespace engine::io {
namespace {

// Every picture these tests make fits; the side limit is what they check.
constexpr std::uint64_t kAnyPixels = PixelCount(kMaxImageSide, kMaxImageSide);

using Bytes = std::vector<std::uint8_t>;

// Writes a JPEG with libjpeg directly (gray, RGB or Adobe CMYK samples, baseline or
// progressive), so the decoder is tested against files it did not write itself.
Bytes WriteJpeg(int width, int height, J_COLOR_SPACE space, int components, const Bytes& samples,
                bool progressive, int quality = 90) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error manager prints a message and ends the process on a fatal error, so a
    // wrong parameter here stops the whole test program instead of failing one test.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and enlarges it as
    // needed. The final pointer and size are stored when compression finishes.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so that must be set first. They also reset quality
    // and scan layout, so the quality and progressive calls have to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg advances next_scanline after each row written. With width 24 and 3 components,
        // row 2 starts at byte 2 * 24 * 3 = 144. The cast is needed because JSAMPROW is not const,
        // though compression only reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(
            samples.data() + static_cast<std::size_t>(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory destination's buffer, so it is copied
    // and then freed here with free, matching libjpeg's malloc.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Red rises with x, green with y, and alpha varies with x so that a decoder result of 255
// everywhere cannot come from the source. Red would reach its cap of 255 at x = 40 and green at y
// = 49. Alpha wraps to 0 at x = 16, which does no harm as the color comparison skips it.
Image Gradient(int width, int height) {
    Image image{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgba[4 * (x + y * width)];
            // Gentle slopes: JPEG is built for photographs, not for hard edges.
            p[0] = static_cast<std::uint8_t>(std::min(255, 20 + x * 6));
            p[1] = static_cast<std::uint8_t>(std::min(255, 10 + y * 5));
            p[2] = 128;
            p[3] = static_cast<std::uint8_t>(x * 16);
        }
    }
    return image;
}

// The standard fixes the output of mt19937 for a given seed, so each seed gives the same picture
// on every platform. Each byte, alpha included, takes the low 8 bits of one draw.
Image Noise(int width, int height, std::uint32_t seed) {
    Image image{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
    std::mt19937 random(seed);
    for (std::uint8_t& byte : image.rgba) {
        byte = static_cast<std::uint8_t>(random());
    }
    return image;
}

// Largest difference in any red, green or blue byte; every fourth byte is alpha and is left out.
// Both pictures must have the same size, since the loop runs over a and indexes b with it. The
// bytes are promoted to int before the subtraction, so it can go negative without wrapping.
int MaxColorDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        if (i % 4 != 3) {
            worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
        }
    }
    return worst;
}

bool AllOpaque(const Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

// Offset of the first start-of-frame marker (baseline or progressive), or 0.
std::size_t FindFrameHeader(const Bytes& jpeg) {
    // The search starts after the two-byte start-of-image marker, which is why 0 can stand for not
    // found. The bound keeps i + 9 readable, enough for the size fields and the component count.
    // Byte pairs are compared without following segment lengths, so no earlier segment may contain
    // such a pair.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            return i;
        }
    }
    return 0;
}

// Offset of the first start-of-scan marker, or 0. A progressive file has several scans; only the
// first is found.
std::size_t FindScan(const Bytes& jpeg) {
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            return i;
        }
    }
    return 0;
}

// Rewrites the claimed size and leaves the compressed data as it was. After the marker come two
// length bytes and one precision byte, then height before width, both big-endian: 20000 is stored
// as 0x4E, 0x20. The file must have a frame header, as a result of 0 is not checked here. The
// parameter is a copy, so the caller's file can be reused.
Bytes WithFrameSize(Bytes jpeg, int width, int height) {
    std::size_t sof = FindFrameHeader(jpeg);
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

TEST(JpegCodec, RoundTripsCloselyAndOpaque) {
    // 33x17 and 7x40 are not multiples of the 8-pixel block, so the padded edge blocks have to be
    // cropped correctly on decoding.
    const std::pair<int, int> sizes[] = {{1, 1}, {16, 16}, {33, 17}, {7, 40}};
    for (auto [width, height] : sizes) {
        Image image = Gradient(width, height);
        std::string error;
        auto encoded = JpegCodec::Encode(image, 95, &error);
        ASSERT_TRUE(encoded.has_value()) << error;
        EXPECT_TRUE(JpegCodec::HasSignature(*encoded));
        auto decoded = JpegCodec::Decode(*encoded, kAnyPixels, &error);
        ASSERT_TRUE(decoded.has_value()) << width << "x" << height << ": " << error;
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        ASSERT_TRUE(decoded->IsValid());
        EXPECT_LE(MaxColorDifference(image, *decoded), 12) << width << "x" << height;
        EXPECT_TRUE(AllOpaque(*decoded)) << "alpha is dropped on encoding";
    }
}

TEST(JpegCodec, KeepsFlatColors) {
    const std::uint8_t colors[][3] = {{255, 0, 0}, {0, 128, 255}, {255, 255, 255}, {0, 0, 0}};
    for (const auto& color : colors) {
        Image image{8, 8, Bytes(8 * 8 * 4)};
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = color[0];
            image.rgba[i + 1] = color[1];
            image.rgba[i + 2] = color[2];
            // Zero alpha must not affect the stored color: the encoder has to drop it, not
            // multiply or blend by it.
            image.rgba[i + 3] = 0;
        }
        auto decoded = JpegCodec::Decode(*JpegCodec::Encode(image, 90), kAnyPixels);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_LE(MaxColorDifference(image, *decoded), 3)
            << int(color[0]) << "," << int(color[1]) << "," << int(color[2]);
        EXPECT_TRUE(AllOpaque(*decoded));
    }
}

TEST(JpegCodec, QualityTradesSizeAndIsClamped) {
    // Noise leaves large coefficients in every block, so a coarser quantization clearly shrinks
    // the file and the three sizes stay well apart.
    Image image = Noise(32, 32, 8);
    std::size_t low = JpegCodec::Encode(image, 10)->size();
    std::size_t middle = JpegCodec::Encode(image, 50)->size();
    std::size_t high = JpegCodec::Encode(image, 95)->size();
    EXPECT_LT(low, middle);
    EXPECT_LT(middle, high);
    EXPECT_EQ(JpegCodec::Encode(image, -5), JpegCodec::Encode(image, 1));
    EXPECT_EQ(JpegCodec::Encode(image, 1000), JpegCodec::Encode(image, 100));
    // Without this, the two comparisons above would also hold for an encoder that ignored quality
    // or returned nothing each time.
    EXPECT_NE(JpegCodec::Encode(image, 1), JpegCodec::Encode(image, 100));
}

TEST(JpegCodec, DecodesGrayProgressiveAndCmykFiles) {
    // 16 x 8 samples: the first 64 are rows 0 to 3 at 40, the rest rows 4 to 7 at 200.
    Bytes gray(16 * 8);
    for (std::size_t i = 0; i < gray.size(); ++i) {
        gray[i] = static_cast<std::uint8_t>(i < 64 ? 40 : 200);
    }
    auto grayImage = JpegCodec::Decode(WriteJpeg(16, 8, JCS_GRAYSCALE, 1, gray, false), kAnyPixels);
    ASSERT_TRUE(grayImage.has_value());
    // Row 3 is the last dark row, next to the edge, and gray must still give three equal channels
    // there.
    for (int x = 0; x < 16; ++x) {
        const std::uint8_t* p = &grayImage->rgba[4 * (x + 3 * 16)];
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        EXPECT_EQ(p[3], 255);
    }
    EXPECT_NEAR(grayImage->rgba[0], 40, 2);
    // Pixel (15, 7) is the last one: 4 * (15 + 7 * 16) = byte 508.
    EXPECT_NEAR(grayImage->rgba[4 * (15 + 7 * 16)], 200, 2);

    // Progressive scans carry the same coefficients, so the pixels are identical.
    Image source = Gradient(24, 16);
    // The writer is told 3 components per pixel, so alpha has to be removed or every later sample
    // would shift.
    Bytes rgb;
    for (std::size_t i = 0; i < source.rgba.size(); ++i) {
        if (i % 4 != 3) {
            rgb.push_back(source.rgba[i]);
        }
    }
    auto baseline = JpegCodec::Decode(WriteJpeg(24, 16, JCS_RGB, 3, rgb, false), kAnyPixels);
    std::string error;
    auto progressive =
        JpegCodec::Decode(WriteJpeg(24, 16, JCS_RGB, 3, rgb, true), kAnyPixels, &error);
    ASSERT_TRUE(baseline.has_value());
    ASSERT_TRUE(progressive.has_value()) << error;
    EXPECT_EQ(progressive->rgba, baseline->rgba);

    // Adobe CMYK stores inverted ink: 255 is none. Cyan ink only, then full black.
    struct Case {
        std::uint8_t cmyk[4];
        std::uint8_t rgb[3];
    };
    // Each expected channel is the stored ink times the stored black over 255: in the cyan case
    // red is 0 * 255 / 255 = 0 and green 255 * 255 / 255 = 255.
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255}},
        {{0, 255, 255, 255}, {0, 255, 255}},
        {{255, 255, 255, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes samples;
        for (int i = 0; i < 64; ++i) {
            samples.insert(samples.end(), c.cmyk, c.cmyk + 4);
        }
        auto image =
            JpegCodec::Decode(WriteJpeg(8, 8, JCS_CMYK, 4, samples, false), kAnyPixels, &error);
        ASSERT_TRUE(image.has_value()) << error;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(image->rgba[channel], c.rgb[channel], 3) << channel;
        }
        EXPECT_EQ(image->rgba[3], 255);
    }
}

TEST(JpegCodec, RefusesImagesOverTheSideLimit) {
    struct Case {
        int width;
        int height;
        bool accepted;
    };
    // The other side is only 8, so the pixel count stays far below kAnyPixels and the side limit
    // alone can cause the refusal.
    const Case cases[] = {
        {kMaxImageSide, 8, true},
        {kMaxImageSide + 1, 8, false},
        {8, kMaxImageSide + 1, false},
    };
    for (const Case& c : cases) {
        Bytes samples(static_cast<std::size_t>(c.width) * c.height, 90);
        std::string error;
        auto image = JpegCodec::Decode(
            WriteJpeg(c.width, c.height, JCS_GRAYSCALE, 1, samples, false), kAnyPixels, &error);
        EXPECT_EQ(image.has_value(), c.accepted) << c.width << "x" << c.height << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("larger than 16384 on a side"), std::string::npos) << error;
        } else if (image) {
            EXPECT_TRUE(image->IsValid());
        }
    }
    // The buffer has the right length for 1 x (limit + 1), so Encode must refuse it for its side,
    // not for a size mismatch.
    Image tall{1, kMaxImageSide + 1, Bytes(static_cast<std::size_t>(kMaxImageSide + 1) * 4)};
    EXPECT_FALSE(JpegCodec::Encode(tall).has_value());
}

TEST(JpegCodec, RefusesHeadersThatTheDataCannotHold) {
    for (bool progressive : {false, true}) {
        // A valid 8x8 file whose data covers only a tiny part of the sizes claimed below.
        Bytes small = WriteJpeg(8, 8, JCS_GRAYSCALE, 1, Bytes(64, 9), progressive);
        std::string error;
        // 16384x16384 is exactly at both the side limit and the pixel limit, so it passes those
        // checks and must fail for lack of data.
        EXPECT_FALSE(
            JpegCodec::Decode(WithFrameSize(small, 16384, 16384), kAnyPixels, &error).has_value());
        EXPECT_NE(error.find("cut short"), std::string::npos) << error;
        EXPECT_NE(error.find("16384x16384"), std::string::npos) << error;
        EXPECT_FALSE(
            JpegCodec::Decode(WithFrameSize(small, 20000, 20000), kAnyPixels, &error).has_value());
        EXPECT_NE(error.find("larger than"), std::string::npos) << error;
        // Beyond what the format's decoder supports at all.
        EXPECT_FALSE(
            JpegCodec::Decode(WithFrameSize(small, 65535, 65535), kAnyPixels, &error).has_value());
        // libjpeg rejects sides above 65500 itself, so this case carries the corrupt data message
        // and not the one about the side limit.
        EXPECT_NE(error.find("corrupt JPEG data"), std::string::npos) << error;
    }
}

TEST(JpegCodec, RefusesDataCutShortAtEveryLength) {
    for (bool progressive : {false, true}) {
        Image image = Noise(16, 16, 4);
        Bytes rgb;
        for (std::size_t i = 0; i < image.rgba.size(); ++i) {
            if (i % 4 != 3) {
                rgb.push_back(image.rgba[i]);
            }
        }
        Bytes whole = WriteJpeg(16, 16, JCS_RGB, 3, rgb, progressive);
        // The complete file must decode first; otherwise the refusals below could have another
        // cause than the missing bytes.
        ASSERT_TRUE(JpegCodec::Decode(whole, kAnyPixels).has_value());
        // The lengths run from empty input to a file lacking only its last byte, so even a damaged
        // end marker counts as cut short.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            std::string error;
            auto decoded = JpegCodec::Decode(std::span(whole.data(), length), kAnyPixels, &error);
            EXPECT_FALSE(decoded.has_value()) << "accepted " << length << " of " << whole.size()
                                              << " progressive " << progressive;
            EXPECT_NE(error.find("cut short"), std::string::npos) << length << ": " << error;
        }
    }
}

TEST(JpegCodec, RefusesCorruptData) {
    Bytes whole = *JpegCodec::Encode(Noise(16, 16, 6), 80);
    std::size_t sof = FindFrameHeader(whole);
    std::size_t sos = FindScan(whole);
    // A search result of 0 would put the damage below at unrelated offsets.
    ASSERT_GT(sof, 0u);
    ASSERT_GT(sos, 0u);
    // The segment length counts its own two bytes but not the marker, so a length of 12 puts the
    // first compressed byte at sos + 14.
    std::size_t scanData = sos + 2 + ((whole[sos + 2] << 8) | whole[sos + 3]);
    struct Case {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // In scan data 0xFF is a plain value only when a zero byte follows, so the first two cases
    // read as markers in mid-picture. In the frame header, offset 4 is the sample precision, 9 the
    // component count and 12 the first component's quantization table number.
    const Case cases[] = {
        {"a marker inside the scan", scanData + (whole.size() - scanData) / 2, {0xFF, 0xC4}},
        {"a restart marker out of order", scanData + 10, {0xFF, 0xD3}},
        {"12-bit samples", sof + 4, {12}},
        {"no components", sof + 9, {0}},
        {"an undefined quantization table", sof + 12, {3}},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy and overwrites in place, so the length is unchanged and
        // only one thing is wrong.
        Bytes bad = whole;
        std::copy(c.bytes.begin(), c.bytes.end(),
                  bad.begin() + static_cast<std::ptrdiff_t>(c.offset));
        std::string error;
        EXPECT_FALSE(JpegCodec::Decode(bad, kAnyPixels, &error).has_value()) << c.what;
        EXPECT_NE(error.find("corrupt JPEG data"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // Four bytes are enough to hold a signature, so the wrong third byte is reported as such and
    // not as cut short.
    EXPECT_FALSE(JpegCodec::Decode(Bytes{0xFF, 0xD8, 0x00, 0x00}, kAnyPixels, &error).has_value());
    EXPECT_NE(error.find("bad signature"), std::string::npos) << error;
}

TEST(JpegCodec, SurvivesRandomDamage) {
    const std::uint32_t seed = 77031;
    std::mt19937 random(seed);
    Bytes whole = *JpegCodec::Encode(Noise(24, 16, 2), 70);
    for (int round = 0; round < 400; ++round) {
        Bytes bad = whole;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // The first three bytes are spared so the damage gets past the signature check and
            // reaches the real decoding.
            bad[3 + random() % (bad.size() - 3)] = static_cast<std::uint8_t>(random());
        }
        std::string error;
        auto image = JpegCodec::Decode(bad, kAnyPixels, &error);
        // Either outcome is allowed, since a changed coefficient can still decode. What must hold
        // is a consistent picture on success and a message on failure.
        if (image) {
            EXPECT_TRUE(image->IsValid()) << "seed " << seed << " round " << round;
            EXPECT_LE(image->width, kMaxImageSide);
        } else {
            EXPECT_FALSE(error.empty()) << "seed " << seed << " round " << round;
        }
    }
}

TEST(JpegCodec, EncodeRefusesInvalidImages) {
    // The second picture is one byte short: 3 * 3 * 4 = 36.
    const Image cases[] = {{0, 0, {}}, {3, 3, Bytes(35)}};
    for (const Image& image : cases) {
        std::string error;
        EXPECT_FALSE(JpegCodec::Encode(image, 75, &error).has_value());
        EXPECT_NE(error.find("cannot encode JPEG"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::io
