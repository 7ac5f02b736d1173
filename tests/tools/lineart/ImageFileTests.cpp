/*
 * Covers writing, reading and scaling a Raster, with pictures of a few pixels whose results can be
 * worked out by hand. Reading and writing report failure as false plus a message in the error
 * string, so the tests print or search that string.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tools/lineart/ImageFile.h"

namespace tools::lineart {
namespace {

TEST(ImageFile, PngRoundTripKeepsOpaqueAndTransparentPixels) {
    Raster r(3, 2);
    const std::uint8_t pixels[6][4] = {{255, 0, 0, 255},  {0, 255, 0, 255}, {0, 0, 255, 255},
                                       {10, 20, 30, 255}, {0, 0, 0, 0},     {255, 255, 255, 255}};
    // Fills row by row: i = 4, the transparent pixel, lands at (1, 1).
    for (int i = 0; i < 6; ++i) std::copy(pixels[i], pixels[i] + 4, r.At(i % 3, i / 3));
    // The process id keeps test runs at the same time from writing the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("colorwood-lineart-roundtrip-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::string error;
    ASSERT_TRUE(ImageFile::WritePng(path, r, error)) << error;
    Raster back;
    ASSERT_TRUE(ImageFile::ReadPng(path, back, error)) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, r.rgba);
}

TEST(ImageFile, ScaleAveragesBoxesWeightedByAlpha) {
    Raster r(4, 2);
    // Left box: two white and two black opaque pixels. Right box: one red opaque pixel and
    // three transparent ones, which must not darken it.
    const std::uint8_t pixels[8][4] = {{255, 255, 255, 255}, {0, 0, 0, 255}, {200, 0, 0, 255},
                                       {0, 0, 0, 0},         {0, 0, 0, 255}, {255, 255, 255, 255},
                                       {0, 0, 0, 0},         {0, 0, 0, 0}};
    for (int i = 0; i < 8; ++i) std::copy(pixels[i], pixels[i] + 4, r.At(i % 4, i / 4));
    const Raster s = ImageFile::Scale(r, 2, 1);
    ASSERT_EQ(s.rgba.size(), 8u);
    // (255 + 0 + 0 + 255) / 4 is 127.5, which rounds up to 128.
    EXPECT_EQ(std::vector<std::uint8_t>(s.rgba.begin(), s.rgba.begin() + 4),
              (std::vector<std::uint8_t>{128, 128, 128, 255}));
    // Alpha is 255 / 4 = 63.75, rounded to 64. Red is weighted by alpha, so it stays 200; a plain
    // average would give 50.
    EXPECT_EQ(std::vector<std::uint8_t>(s.rgba.begin() + 4, s.rgba.end()),
              (std::vector<std::uint8_t>{200, 0, 0, 64}));
    // Enlarging repeats pixels.
    const Raster big = ImageFile::Scale(s, 4, 2);
    // (0, 1) comes from the left pixel of s and (3, 0) from the right one.
    EXPECT_EQ(big.At(0, 1)[0], 128);
    EXPECT_EQ(big.At(3, 0)[0], 200);
}

TEST(ImageFile, MissingOrBrokenFilesAreErrors) {
    Raster r;
    std::string error;
    EXPECT_FALSE(ImageFile::ReadPng("/nonexistent/none.png", r, error));
    EXPECT_NE(error.find("/nonexistent/none.png"), std::string::npos);
    EXPECT_FALSE(ImageFile::WritePng("/nonexistent/dir/out.png", Raster(2, 2), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace tools::lineart
