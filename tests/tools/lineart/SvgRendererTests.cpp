/*
 * Checks that SVG text is rendered at the right place and size in a pixel raster, and that
 * unusable input gives an error message instead of a picture. Both framing tests render the same
 * small document, measure its opaque area with a helper and compare the edges with positions
 * worked out by hand. The failure test varies the text, the size and the margin, and then tries a
 * file path.
 */
#include <gtest/gtest.h>

#include "tools/lineart/SvgRenderer.h"

namespace tools::lineart {
namespace {

// A 100x50 document with a red 20x10 rectangle in its middle.
const std::string kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 50' width='100' height='50'>"
    "<rect x='40' y='20' width='20' height='10' fill='#ff0000'/></svg>";

// Bounding box of the opaque pixels.
void Box(const Raster& r, int& x0, int& y0, int& x1, int& y1) {
    // The start values are inside out, so a raster without opaque pixels ends with x1 and y1 at
    // -1. The bounds are inclusive: one opaque pixel at (3, 4) gives 3, 4, 3, 4.
    x0 = r.width;
    y0 = r.height;
    x1 = y1 = -1;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            if (r.At(x, y)[3] < 128) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
}

TEST(SvgRenderer, DocumentFramingKeepsProportionsAndCentres) {
    Raster r;
    std::string error;
    ASSERT_TRUE(
        SvgRenderer::RenderText(kSvg, 200, 200, 0, SvgRenderer::Framing::Document, r, error))
        << error;
    int x0, y0, x1, y1;
    Box(r, x0, y0, x1, y1);
    // The document is scaled by 2 and centred vertically: 100 px tall starting at y 50.
    EXPECT_EQ(x0, 80);
    // The rectangle covers x 40 to 60, which becomes 80 to 120, so its last pixel is 119. Its top
    // is 50 + 20 * 2 = 90.
    EXPECT_EQ(x1, 119);
    EXPECT_EQ(y0, 90);
    EXPECT_EQ(y1, 109);
    const std::uint8_t* p = r.At(100, 100);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(r.At(5, 5)[3], 0);
}

TEST(SvgRenderer, InkFramingFillsTheAreaInsideTheMargin) {
    Raster r;
    std::string error;
    ASSERT_TRUE(SvgRenderer::RenderText(kSvg, 220, 220, 10, SvgRenderer::Framing::Ink, r, error))
        << error;
    int x0, y0, x1, y1;
    Box(r, x0, y0, x1, y1);
    // The 2:1 rectangle spans the 200-pixel area's width and is centred in its height.
    EXPECT_NEAR(x0, 10, 1);
    // The scale is 200 / 20 = 10, which makes the rectangle 100 pixels high with its top at 10 +
    // (200 - 100) / 2 = 60.
    EXPECT_NEAR(x1, 209, 1);
    EXPECT_NEAR(y0, 60, 1);
    EXPECT_NEAR(y1, 159, 1);
}

TEST(SvgRenderer, BadInputIsAnErrorNotACrash) {
    struct Case {
        const char* what;
        std::string svg;
        int width, height, margin;
        const char* reason;
    };
    // The cut text ends inside the opening svg tag. A margin of 25 on both sides of 50 pixels
    // leaves no area to draw in.
    const Case cases[] = {
        {"empty drawing", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'/>", 50, 50,
         0, "draws nothing"},
        {"not svg", "this is not a picture", 50, 50, 0, ""},
        {"cut short", kSvg.substr(0, 60), 50, 50, 0, ""},
        {"zero size", kSvg, 0, 50, 0, "size out of range"},
        {"huge", kSvg, 9000, 50, 0, "size out of range"},
        {"margin too wide", kSvg, 50, 50, 25, "size out of range"},
    };
    for (const Case& c : cases) {
        Raster r;
        std::string error;
        EXPECT_FALSE(SvgRenderer::RenderText(c.svg, c.width, c.height, c.margin,
                                             SvgRenderer::Framing::Ink, r, error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    Raster r;
    std::string error;
    EXPECT_FALSE(SvgRenderer::Render("/nonexistent/page.svg", 50, 50, 0, SvgRenderer::Framing::Ink,
                                     r, error));
    EXPECT_NE(error.find("/nonexistent/page.svg"), std::string::npos);
}

}  // namespace
}  // namespace tools::lineart
