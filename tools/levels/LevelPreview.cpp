/*
 * Draws a level as two pictures side by side: the unfilled board with its numbers, and the
 * finished picture. Render paints the shapes into both through FillShape, lays the outline over
 * them with Blend, then stamps the numbers on the left one with DrawNumber; later steps overwrite
 * earlier ones, so the order matters. Level coordinates have y pointing up while image rows start
 * at the top, so rows are flipped where shapes and numbers are placed.
 */
#include "tools/levels/LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tools::levels {
namespace {

using colorwood::bynumber::ShapesData;

// 3 x 5 digit glyphs, one row per entry, top row first, bit 2 = left column.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Treats dst as opaque. Alpha 0 leaves its color as it was and 255 replaces it; black at alpha 128
// over white gives 255 * 127 / 255 = 127.
void Blend(std::uint8_t* dst, const std::uint8_t* src) {
    const int a = src[3];
    for (int c = 0; c < 3; ++c) dst[c] = std::uint8_t((src[c] * a + dst[c] * (255 - a)) / 255);
    dst[3] = 255;
}

// Fills every pixel whose centre lies in a triangle of the shape (edges included).
template <typename Paint>
void FillShape(const colorwood::bynumber::Shape& shape, int width, int height, Paint paint) {
    const auto& v = shape.vertices;
    for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
        // A triangle naming a vertex the shape lacks is skipped, so v is not read out of range.
        if (shape.triangles[i] >= v.size() || shape.triangles[i + 1] >= v.size() ||
            shape.triangles[i + 2] >= v.size()) {
            continue;
        }
        // Vertices are relative to the shape's bounds, so the minimum corner is added to get
        // picture coordinates.
        const float ox = float(shape.bounds.minX), oy = float(shape.bounds.minY);
        const float ax = v[shape.triangles[i]].x + ox, ay = v[shape.triangles[i]].y + oy;
        const float bx = v[shape.triangles[i + 1]].x + ox, by = v[shape.triangles[i + 1]].y + oy;
        const float cx = v[shape.triangles[i + 2]].x + ox, cy = v[shape.triangles[i + 2]].y + oy;
        // The box is cut to the picture; a triangle wholly outside leaves the loops below empty.
        const int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx}))));
        const int x1 = std::min(width - 1, int(std::ceil(std::max({ax, bx, cx}))));
        const int y0 = std::max(0, int(std::floor(std::min({ay, by, cy}))));
        const int y1 = std::min(height - 1, int(std::ceil(std::max({ay, by, cy}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // The signs tell on which side of each edge the pixel centre lies. Mixed signs
                // mean outside, so triangles of either winding are accepted, and zero, on an edge,
                // does not exclude a pixel.
                const float d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by);
                const float d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy);
                const float d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay);
                const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
                const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
                if (!(negative && positive)) paint(x, height - 1 - y);
            }
        }
    }
}

void DrawNumber(RgbaImage& image, int number, int centerX, int centerRow, int size) {
    const std::string text = std::to_string(number);
    // Glyph cells are 3 x 5 with one column of space; the longer side of the text box is
    // the number's size.
    const int columns = int(text.size()) * 4 - 1;
    // Two digits take 2 * 4 - 1 = 7 columns, so size 21 gives 3-pixel cells, 21 wide and 15 high.
    // One digit is taller than wide, hence the 5.
    const int cell = std::max(1, size / std::max(columns, 5));
    const int left = centerX - columns * cell / 2;
    const int top = centerRow - 5 * cell / 2;
    const std::uint8_t ink[4] = {60, 60, 60, 255};
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The number must not be negative, as a minus sign would index outside the table; Render
        // skips shapes with a negative color index.
        const auto& glyph = kDigits[text[k] - '0'];
        for (int gy = 0; gy < 5; ++gy) {
            for (int gx = 0; gx < 3; ++gx) {
                if (!(glyph[gy] & (4 >> gx))) continue;
                for (int py = 0; py < cell; ++py) {
                    for (int px = 0; px < cell; ++px) {
                        const int x = left + (int(k) * 4 + gx) * cell + px;
                        const int row = top + gy * cell + py;
                        if (x >= 0 && row >= 0 && x < image.width && row < image.height) {
                            std::copy_n(ink, 4, image.At(x, row));
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

RgbaImage LevelPreview::Render(const ShapesData& level, const RgbaImage& outline,
                               const RgbaImage& special) {
    const int w = std::clamp(level.imageWidth, 1, 8192), h = std::clamp(level.imageHeight, 1, 8192);
    RgbaImage start(w, h), finished(w, h);
    for (std::size_t i = 0; i < start.pixels.size(); i += 4) {
        start.pixels[i + 3] = finished.pixels[i + 3] = 255;  // black gaps
    }
    // A special picture of another size does not match pixel for pixel, so the shape's flat color
    // is used instead.
    const bool hasSpecial = special.width == w && special.height == h;
    for (const auto& shape : level.shapes) {
        std::uint8_t flat[4] = {255, 255, 255, 255};
        if (shape.colorIndex >= 0 && std::size_t(shape.colorIndex) < level.colors.size()) {
            const auto& c = level.colors[shape.colorIndex];
            flat[0] = std::uint8_t(std::lround(c.r * 255));
            flat[1] = std::uint8_t(std::lround(c.g * 255));
            flat[2] = std::uint8_t(std::lround(c.b * 255));
        }
        FillShape(shape, w, h, [&](int x, int row) {
            std::uint8_t* s = start.At(x, row);
            s[0] = s[1] = s[2] = 255;
            std::copy_n(hasSpecial ? special.At(x, row) : flat, 4, finished.At(x, row));
        });
    }
    if (outline.width == w && outline.height == h) {
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                Blend(start.At(x, row), outline.At(x, row));
                Blend(finished.At(x, row), outline.At(x, row));
            }
        }
    }
    // Drawn after the outline so lines do not cross the digits. Color index 0 is printed as 1.
    for (const auto& shape : level.shapes) {
        if (shape.colorIndex < 0) continue;
        DrawNumber(start, shape.colorIndex + 1, shape.numberX, h - 1 - shape.numberY,
                   shape.numberSize);
    }

    // The 16 extra columns stay white as a gap: for a level 100 wide, the right picture starts at
    // column 116.
    RgbaImage both(w * 2 + 16, h);
    for (std::size_t i = 0; i < both.pixels.size(); ++i) both.pixels[i] = 255;
    for (int row = 0; row < h; ++row) {
        std::copy_n(start.At(0, row), std::size_t(w) * 4, both.At(0, row));
        std::copy_n(finished.At(0, row), std::size_t(w) * 4, both.At(w + 16, row));
    }
    return both;
}

}  // namespace tools::levels
