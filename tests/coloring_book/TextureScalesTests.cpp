/*
 * Checks image resizing on a source whose colours encode pixel positions, so an averaged result
 * tells which columns and rows went into it. One test halves an even and an odd size and reads
 * chosen pixels; the other covers a target or source without pixels and the enlarging of a single
 * pixel. Results are tested for presence before they are read.
 */
#include <gtest/gtest.h>

#include "coloring_book/TextureScales.h"
#include "platform/render/Texture2D.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::render::Texture2D;
using Mode = TextureScales::ImageFilterMode;

// Pixel (x, y) of the source holds red x % 256 and green y % 256.
Texture2D Ramp(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel32(x, y, {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256), 0, 255});
    return t;
}

TEST(TextureScales, HalfSizeAveragesTheBoxBehindEachPixel) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1000, 600}, Case{1001, 601}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        const Texture2D source = Ramp(c.w, c.h);
        // The casts truncate: 500.5 becomes 500 and 300.5 becomes 300, so both cases expect one
        // size, but the odd source is stepped through at 1001 / 500 = 2.002 columns a pixel.
        const auto half = TextureScales::ResizeTexture(source, Mode::Average, static_cast<int>(c.w * 0.5),
                                                       static_cast<int>(c.h * 0.5));
        ASSERT_TRUE(half);
        EXPECT_EQ(half->width(), 500);
        EXPECT_EQ(half->height(), 300);
        if (c.w == 1001) {
            // Boxes a little over two pixels wide: the corner takes columns and rows 0..1.
            EXPECT_EQ(half->GetPixel32(0, 0), (Color32{1, 1, 0, 255}));
        } else {
            EXPECT_EQ(half->GetPixel32(0, 0), source.GetPixel32(0, 0)) << "the corner is one source pixel";
            // The mean of columns 1..2 and rows 1..2: red 1.5 and green 1.5, rounded to 2.
            EXPECT_EQ(half->GetPixel32(1, 1), (Color32{2, 2, 0, 255}));
            EXPECT_EQ(half->GetPixel32(10, 0), (Color32{20, 0, 0, 255}))
                << "columns 19..20 of row 0 only: red 19.5";
        }
    }
}

TEST(TextureScales, SizesBelowOnePixelAndEmptySourcesGiveNothing) {
    const Texture2D one = Ramp(1, 1);
    EXPECT_FALSE(TextureScales::ResizeTexture(one, Mode::Average, 0, 0));
    EXPECT_FALSE(TextureScales::ResizeTexture(Texture2D(0, 0), Mode::Average, 2, 2));
    // A 1x1 source has one colour to give, so even the far corner of the enlarged picture must
    // show it.
    const auto up = TextureScales::ResizeTexture(one, Mode::Biliner, 3, 2);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->GetPixel32(2, 1), one.GetPixel32(0, 0));
}

}  // namespace
}  // namespace colorwood
