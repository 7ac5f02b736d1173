/*
 * Checks that the front decoder picks PNG or JPEG from the leading bytes and passes the data to
 * the matching codec. A small picture is encoded by each codec and read back through ImageCodec,
 * while the remaining tests feed hand-written bytes that must come back as Unknown or with an
 * exact message.
 */
#include <gtest/gtest.h>

#include "platform/io/ImageCodec.h"
#include "platform/io/JpegCodec.h"
#include "platform/io/PngCodec.h"

namespace engine::io {
namespace {

// Every picture these tests make fits; the side limit is what they check.
constexpr std::uint64_t kAnyPixels = PixelCount(kMaxImageSide, kMaxImageSide);

using Bytes = std::vector<std::uint8_t>;

// The alphas are 255, 128, 0 and 255, so a lost alpha channel, or color cleared under zero alpha,
// shows up as changed bytes.
Image TwoByTwo() {
    return Image{2, 2, Bytes{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255}};
}

TEST(ImageCodec, SniffsTheSignatureNotTheName) {
    struct Case {
        Bytes bytes;
        ImageFormat format;
    };
    // Both signatures are also tried one byte short: seven PNG bytes or two JPEG bytes are not
    // enough to name a format.
    const Case cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, ImageFormat::Png},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, ImageFormat::Unknown},
        {{0xFF, 0xD8, 0xFF, 0xE0}, ImageFormat::Jpeg},
        {{0xFF, 0xD8}, ImageFormat::Unknown},
        {{'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Unknown},
        {{}, ImageFormat::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageCodec::Sniff(c.bytes), c.format) << c.bytes.size() << " bytes";
    }
}

TEST(ImageCodec, DecodesPngAndJpeg) {
    Image image = TwoByTwo();
    auto png = ImageCodec::Decode(*PngCodec::Encode(image), kAnyPixels);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->rgba, image.rgba);

    auto jpeg = ImageCodec::Decode(*JpegCodec::Encode(image, 100), kAnyPixels);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->width, 2);
    EXPECT_EQ(jpeg->height, 2);
    // Byte 7 is the alpha of the second pixel, 128 in the source.
    EXPECT_EQ(jpeg->rgba[7], 255) << "JPEG has no alpha";
}

TEST(ImageCodec, RefusesOtherData) {
    struct Case {
        Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no image data"},
        {{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a PNG or JPEG image"},
        {{'<', 's', 'v', 'g'}, "not a PNG or JPEG image"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(c.bytes, kAnyPixels, &error).has_value());
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace engine::io
