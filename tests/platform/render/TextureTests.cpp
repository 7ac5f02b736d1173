/*
 * Checks how textures and render targets store, address, sample and copy pixels on the CPU. Most
 * tests write known colors into a tiny texture, read them back through another call and compare
 * exact bytes, so an error in index order, wrapping or rounding shows as a wrong color. Calls with
 * bad arguments are judged by two things together: the message caught by the fixture's log capture
 * and the pixels left behind. The last tests move on to render targets, as the source of a pixel
 * read and as owners of a color buffer.
 */
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using core::Color32;
using testing::kBlue;
using testing::kClear;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;

// GoogleTest builds a new fixture for each test, so each one has its own log capture, constructed
// before SetUp turns the echo off.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { core::Log::SetEcho(false); }
    core::LogCapture log;
};

TEST_F(TextureTest, PixelIndexIsXPlusYTimesWidthWithRowZeroAtTheBottom) {
    Texture2D texture(3, 2);
    texture.SetPixel32(2, 0, kRed);    // bottom-right
    texture.SetPixel32(0, 1, kGreen);  // top-left
    const auto pixels = texture.GetPixels32();
    ASSERT_EQ(pixels.size(), 6u);
    // With width 3, (2, 0) is 2 + 0 * 3 = 2 and (0, 1) is 0 + 1 * 3 = 3.
    EXPECT_EQ(pixels[2], kRed);
    EXPECT_EQ(pixels[3], kGreen);
    EXPECT_EQ(texture.GetPixel(0, 1), (core::Color{0, 1, 0, 1}));
    texture.SetPixel(1, 1, {1, 0, 0, 0.5f});
    // (1, 1) is index 1 + 1 * 3 = 4, and alpha 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(texture.Pixels()[4], (Color32{255, 0, 0, 128}));
    texture.SetPixel32(3, 0, kBlue);  // outside: ignored
    texture.SetPixel32(-1, 5, kBlue);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBlue), 0);
}

TEST_F(TextureTest, GetPixelOutsideFollowsTheWrapMode) {
    Texture2D texture(2, 2);
    texture.SetPixels32(std::vector<Color32>{kRed, kGreen, kBlue, kWhite});
    struct Case {
        TextureWrapMode mode;
        int x, y;
        Color32 expected;
    };
    // Each axis is resolved by itself. Clamp takes x = 5 to 1; Repeat takes -1 to 1, not to a
    // negative remainder, so (3, -1) lands on (1, 1), the white pixel.
    const Case cases[] = {
        {TextureWrapMode::Clamp, -3, 0, kRed},   {TextureWrapMode::Clamp, 5, 0, kGreen},
        {TextureWrapMode::Clamp, 5, 9, kWhite},  {TextureWrapMode::Repeat, 2, 0, kRed},
        {TextureWrapMode::Repeat, -1, 0, kGreen}, {TextureWrapMode::Repeat, 3, -1, kWhite},
    };
    for (const Case& c : cases) {
        texture.wrapMode = c.mode;
        EXPECT_EQ(texture.GetPixel32(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(TextureTest, WrongPixelCountsAndSizesAreLoggedAndChangeNothing) {
    Texture2D texture(2, 2);
    texture.Fill(kRed);
    texture.SetPixels32(std::vector<Color32>(3, kBlue));
    EXPECT_TRUE(log.Contains("3 pixels given for a 2x2 texture"));
    // Two pixels do match a 2x1 block, so it is the position that is refused: columns 1 and 2 of a
    // texture that ends at column 1. The write is dropped whole, with column 1 untouched too.
    texture.SetPixels32(1, 1, 2, 1, std::vector<Color32>(2, kBlue));  // reaches past the right
    EXPECT_TRUE(log.Contains("does not fit a 2x2 texture"));
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(4, kRed));
    texture.SetPixels32(0, 1, 2, 1, std::vector<Color32>{kGreen, kBlue});  // the top row
    EXPECT_EQ(texture.GetPixels32(), (std::vector<Color32>{kRed, kRed, kGreen, kBlue}));

    // A zero width, a negative height and one past the limit each leave an empty texture that can
    // still be read. The count of 3 below also shows that those reads don't log the size again.
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{Texture2D::kMaxSize + 1, 1}}) {
        Texture2D bad(w, h);
        EXPECT_TRUE(bad.IsEmpty());
        EXPECT_EQ(bad.Sample(0.5f, 0.5f), kClear);
        EXPECT_EQ(bad.GetPixel32(0, 0), kClear);
    }
    EXPECT_EQ(log.Count("invalid size"), 3u);
}

TEST_F(TextureTest, PointAndBilinearSamplingAtChosenCoordinates) {
    auto texture = testing::FourColorTexture(FilterMode::Point);
    struct Case {
        FilterMode filter;
        TextureWrapMode wrap;
        float u, v;
        Color32 expected;
    };
    // On a 2x2 texture the texel centres lie at 0.25 and 0.75. Bilinear at u = 0.5 is halfway
    // between red and green, so 127.5 rounds to 128; at (0.5, 0.5) each color channel is 255 in
    // two of four texels, which again gives 128.
    const Case cases[] = {
        {FilterMode::Point, TextureWrapMode::Clamp, 0.25f, 0.25f, kRed},
        {FilterMode::Point, TextureWrapMode::Clamp, 0.75f, 0.25f, kGreen},
        {FilterMode::Point, TextureWrapMode::Clamp, 1.0f, 1.0f, kWhite},  // the far edge clamps
        {FilterMode::Point, TextureWrapMode::Repeat, 1.0f, 1.0f, kRed},   // and wraps
        {FilterMode::Point, TextureWrapMode::Repeat, -0.25f, 0.25f, kGreen},
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0.25f, 0.75f, kBlue},  // a texel centre
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0.5f, 0.25f, {128, 128, 0, 255}},
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0.5f, 0.5f, {128, 128, 128, 255}},
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0.0f, 0.25f, kRed},
        // Repeating, the left edge mixes the first column with the last.
        {FilterMode::Bilinear, TextureWrapMode::Repeat, 0.0f, 0.25f, {128, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        texture->filterMode = c.filter;
        texture->wrapMode = c.wrap;
        EXPECT_EQ(texture->Sample(c.u, c.v), c.expected) << c.u << "," << c.v;
    }
    texture->wrapMode = TextureWrapMode::Repeat;
    // NaN must act as 0, and a coordinate far beyond the range of an int must still wrap like any
    // other whole number.
    EXPECT_EQ(texture->Sample(std::nanf(""), 1e30f), texture->Sample(0.0f, 1e6f));
}

TEST_F(TextureTest, ApplyBumpsTheVersionAndCanEndCpuReads) {
    Texture2D texture(2, 1);
    texture.name = "sticker";
    const auto before = texture.Version();
    texture.SetPixel32(0, 0, kRed);
    texture.Apply();
    EXPECT_GT(texture.Version(), before);
    EXPECT_TRUE(texture.isReadable());
    // Passing true gives up pixel reads: they now return nothing or clear and log the texture's
    // name, while sampling goes on working.
    texture.Apply(true);
    EXPECT_FALSE(texture.isReadable());
    EXPECT_TRUE(texture.GetPixels32().empty());
    EXPECT_EQ(texture.GetPixel32(0, 0), kClear);
    EXPECT_TRUE(log.Contains("Texture 'sticker' is not readable"));
    EXPECT_EQ(texture.Sample(0.25f, 0.5f), kRed);  // still drawable
}

TEST_F(TextureTest, ReadPixelsCopiesABlockAndClipsWhatFallsOutside) {
    RenderTexture source(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Each source pixel holds its own coordinates in red and green, so a copied pixel
            // tells where it came from.
            source.ColorBuffer().SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
        }
    }
    Texture2D into(2, 2);
    into.ReadPixels(source, {1, 1, 2, 2}, 0, 0);
    EXPECT_EQ(into.GetPixels32(), (std::vector<Color32>{{1, 1, 0, 255}, {2, 1, 0, 255},
                                                        {1, 2, 0, 255}, {2, 2, 0, 255}}));
    EXPECT_FALSE(log.Contains("ReadPixels"));

    Texture2D wide(2, 2);
    // The block covers x 2 to 3 and y -1 to 0. Source (2, 0) sits at offset (0, 1) in it, so with
    // destination (1, 0) it lands on (1, 1), index 3: clipping must not shift what remains.
    wide.ReadPixels(source, {2, -1, 2, 2}, 1, 0);  // only source pixel (2, 0) exists
    EXPECT_TRUE(log.Contains("reaches outside the 3x3 render target"));
    EXPECT_EQ(wide.GetPixels32(), (std::vector<Color32>{kClear, kClear, kClear, {2, 0, 0, 255}}));
}

TEST_F(TextureTest, ReadPixelsWithoutSourceReadsTheActiveTargetOrElseTheScreen) {
    auto target = std::make_shared<RenderTexture>(2, 2);
    target->Clear({1, 0, 0, 1});
    Screen::SetSize(4, 4);
    Screen::Framebuffer().Clear({0, 0, 1, 1});
    Texture2D texture(1, 1);
    RenderTexture::SetActive(target);
    texture.ReadPixels({0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(texture.GetPixel32(0, 0), kRed);
    // This is the test's only owning pointer, so the null check below holds only if SetActive
    // doesn't keep the target alive.
    target.reset();  // a destroyed target stops being active
    EXPECT_EQ(RenderTexture::active(), nullptr);
    // (3, 3) lies outside the old 2x2 target but inside the 4x4 screen, so blue can only come from
    // the screen.
    texture.ReadPixels({3, 3, 1, 1}, 0, 0);
    EXPECT_EQ(texture.GetPixel32(0, 0), kBlue);
}

TEST_F(TextureTest, RenderTargetKeepsItsColorBufferAcrossResize) {
    RenderTexture target(2, 2);
    // A resize must replace the pixels inside the same texture object, so that pointers to the
    // color buffer taken earlier stay valid. The old contents are not kept: all three pixels come
    // back clear, not white.
    const Texture2D* buffer = &target.ColorBuffer();
    target.Clear({1, 1, 1, 1});
    target.Resize(3, 1);
    EXPECT_EQ(&target.ColorBuffer(), buffer);
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(target.height(), 1);
    EXPECT_EQ(target.ColorBuffer().GetPixels32(), std::vector<Color32>(3, kClear));
}

}  // namespace
}  // namespace engine::render
