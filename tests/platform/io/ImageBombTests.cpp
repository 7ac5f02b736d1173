#include <gtest/gtest.h>

#include <span>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/PngCodec.h"
#include "platform/io/Resources.h"
#include "tests/platform/io/ImageBombs.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::io {
namespace {

using testing::ImageBomb;
using testing::kBombTablePixels;

// Stands in for the render layer's texture, which this library does not link.
struct PlainTexture {
    PlainTexture(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
    std::span<core::Color32> Pixels() { return pixels; }
    std::vector<core::Color32> pixels;
    std::string name;
};

TEST(ImageBombs, EveryHostileFileIsRefusedWithItsReason) {
    for (const ImageBomb& bomb : testing::MakeImageBombs()) {
        SCOPED_TRACE(bomb.name + " (" + std::to_string(bomb.bytes.size()) + " bytes)");
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(bomb.bytes, kBombTablePixels, &error).has_value());
        EXPECT_NE(error.find(bomb.reason), std::string::npos) << error;
    }
}

// Loaded as a resource, a hostile file gives no texture and exactly one log line.
TEST(ImageBombs, AResourceThatIsABombLogsOneLine) {
    testing::TempFolder folder;
    Resources::SetRoot(folder.Path());
    for (const ImageBomb& bomb : testing::MakeImageBombs()) {
        if (bomb.pixels <= kResourcePixels && bomb.reason == "accepted here") continue;
        SCOPED_TRACE(bomb.name);
        folder.Write("Bombs/" + bomb.name + ".png",
                     std::string(bomb.bytes.begin(), bomb.bytes.end()));
        core::LogCapture capture;
        EXPECT_EQ(Resources::LoadTexture<PlainTexture>("Bombs/" + bomb.name), nullptr);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_NE(capture.Lines()[0].text.find(bomb.name), std::string::npos)
            << capture.Lines()[0].text;
    }
    Resources::SetRoot("");
}

// The limit is the caller's: a picture of exactly that many pixels decodes, one more row is
// refused, and a smaller limit refuses what a larger one takes.
TEST(ImageBombs, TheStatedLimitIsWhereRefusalStarts) {
    const testing::Bytes atLimit = testing::CompressiblePng(2048, 2048);
    const testing::Bytes overLimit = testing::CompressiblePng(2048, 2049);
    std::string error;
    auto image = PngCodec::Decode(atLimit, kBombTablePixels, &error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->width, 2048);
    EXPECT_EQ(image->rgba[0], 0);
    EXPECT_EQ(image->rgba[3], 255);
    EXPECT_FALSE(PngCodec::Decode(overLimit, kBombTablePixels, &error).has_value());
    EXPECT_NE(error.find("2048x2049 pixels is more than the 4194304 pixels accepted here"),
              std::string::npos)
        << error;
    EXPECT_FALSE(PngCodec::Decode(atLimit, PixelCount(2048, 2047), &error).has_value());
}

// The ancillary chunks ordinary files carry (text, gamma, a color profile, EXIF, a private
// chunk) are skipped, and the picture decodes as it would without them.
TEST(ImageBombs, OrdinaryAncillaryChunksAreSkipped) {
    const Image plain{2, 1, {10, 20, 30, 255, 40, 50, 60, 255}};
    const testing::Bytes encoded = *PngCodec::Encode(plain);
    // After the signature (8 bytes) and the header chunk (25 bytes).
    testing::Bytes withChunks(encoded.begin(), encoded.begin() + 33);
    testing::AppendPngChunk(withChunks, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'c', 'a', 't'});
    testing::AppendPngChunk(withChunks, "gAMA", {0, 0, 0xB1, 0x8F});
    testing::AppendPngChunk(withChunks, "iCCP", {'x', 0, 0, 0x78, 0x9C, 1, 2, 3});
    testing::AppendPngChunk(withChunks, "eXIf", {'M', 'M', 0, 42, 0, 0, 0, 8});
    testing::AppendPngChunk(withChunks, "prVt", testing::Bytes(100000, 7));
    withChunks.insert(withChunks.end(), encoded.begin() + 33, encoded.end());
    std::string error;
    auto image = PngCodec::Decode(withChunks, kBombTablePixels, &error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->rgba, plain.rgba);
}

}  // namespace
}  // namespace engine::io
