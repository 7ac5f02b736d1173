#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "coloring_book/BrushRim.h"
#include "coloring_book/PaintShader.h"
#include "coloring_book/StampShapes.h"
#include "platform/render/Rasterizer.h"

namespace colorwood {
namespace {

using engine::render::Rasterizer;

// The paint shader's alpha for an opaque paint in a whole region at the pixel centre (cx, cy)
// of the stamp whose square has its lower-left corner at (x0, y0), worked out plainly.
int ShaderAlpha(float cx, float cy, float x0, float y0, float size) {
    const float ux = (cx - x0) / size * 2.0f - 1.0f;
    const float vy = (cy - y0) / size * 2.0f - 1.0f;
    return Rasterizer::ToByte(1.0f - PaintShader::SoftRim(std::sqrt(ux * ux + vy * vy)));
}

// At every squared distance from the full-strength middle across the rim to outside the
// circle (every float, each in every lane), the four-at-a-time alphas are the paint shader's
// soft rim rounded to a byte.
TEST(BrushRim, FourAlphasAreTheShadersAtEveryDistance) {
    using engine::render::span::F32x4;
    int wrong = 0;
    float first = 0.0f;
    int levels = 0;
    int previous = -1;
    F32x4 d2{0.6f, 0.6f, 0.6f, 0.6f};
    for (int lane = 1; lane < 4; ++lane) d2[lane] = std::nextafter(d2[lane - 1], 2.0f);
    while (d2[0] < 1.05f) {
        const auto got = brush_rim::FourAlphas(d2);
        for (int lane = 0; lane < 4; ++lane) {
            const float r = std::sqrt(d2[lane]);
            const int expected = Rasterizer::ToByte(1.0f - PaintShader::SoftRim(r));
            if (got[lane] != expected && wrong++ == 0) first = d2[lane];
            EXPECT_EQ(brush_rim::Alpha(brush_rim::Coverage(d2[lane])), expected) << d2[lane];
            levels += expected != previous;
            previous = expected;
            for (int step = 0; step < 4; ++step) d2[lane] = std::nextafter(d2[lane], 2.0f);
        }
        if (wrong > 0) break;
    }
    EXPECT_EQ(wrong, 0) << "first at squared distance " << first;
    EXPECT_EQ(levels, 256) << "every byte from 255 down to 0";
}

TEST(StampShapes, SnapsCornersToTheNearestEighth) {
    const struct {
        float corner, snapped;
    } cases[] = {{0.0f, 0.0f},      {0.06f, 0.0f},    {0.07f, 0.125f},        {0.124f, 0.125f},
                 {-0.3f, -0.25f},   {-0.2f, -0.25f},  {12.99f, 13.0f},        {1000.43f, 1000.375f},
                 {-57.51f, -57.5f}, {299.94f, 300.0f}, {2047.875f, 2047.875f}};
    for (const auto& c : cases) EXPECT_EQ(StampShapes::Snap(c.corner), c.snapped) << c.corner;
}

// Every shape is the paint shader's alpha at every pixel centre of its square, wherever the
// stamp lies: a kept shape met again at another position with the same eighths (and on the
// other side of the origin) is still right there. Each row's span holds exactly its pixels
// whose alpha is not 0, and the bytes on either side of every row are 0.
TEST(StampShapes, EveryShapeIsTheShadersWhereverTheStampLies) {
    const float sizes[] = {25.0f, 40.0f, 70.0f, 41.0f, 33.5f, 200.0f};
    // Corners in eighths: each eighth met first at one position, then at others.
    const float corners[][2] = {{10.0f, 20.0f},    {10.375f, 20.625f}, {311.0f, -7.0f},   {-40.625f, 917.375f},
                                {0.125f, 0.875f},  {2048.125f, 3.875f}, {10.5f, 20.25f},  {-1.5f, 1533.25f}};
    StampShapes shapes;
    for (const float size : sizes)
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& corner : corners) {
                // The second pass meets every eighth again at a position moved by whole pixels.
                const float x0 = corner[0] + static_cast<float>(pass * 517);
                const float y0 = corner[1] - static_cast<float>(pass * 263);
                SCOPED_TRACE(::testing::Message() << "size " << size << " corner " << x0 << "," << y0);
                const StampShapes::Shape shape = shapes.Get(x0, y0, size);
                ASSERT_EQ(shape.left, static_cast<int>(std::ceil(x0 - 0.5f)));
                ASSERT_EQ(shape.bottom, static_cast<int>(std::ceil(y0 - 0.5f)));
                ASSERT_GE(shape.stride, static_cast<std::size_t>(shape.columns) + 2 * StampShapes::kPad);
                int wrong = 0;
                int drawn = 0;
                for (int r = 0; r < shape.rows; ++r) {
                    const std::uint8_t* row = shape.alpha + static_cast<std::size_t>(r) * shape.stride;
                    const StampShapes::Span span = shape.spans[r];
                    for (int c = 0; c < shape.columns; ++c) {
                        const float cx = static_cast<float>(shape.left + c) + 0.5f;
                        const float cy = static_cast<float>(shape.bottom + r) + 0.5f;
                        ASSERT_TRUE(cx >= x0 && cx < x0 + size && cy >= y0 && cy < y0 + size) << "inside the square";
                        const int expected = ShaderAlpha(cx, cy, x0, y0, size);
                        wrong += row[c] != expected;
                        drawn += row[c] != 0;
                        EXPECT_EQ(row[c] != 0, c >= span.first && c < span.end) << "row " << r << " column " << c;
                    }
                    for (int c = 1; c <= static_cast<int>(StampShapes::kPad); ++c) {
                        ASSERT_EQ(row[-c], 0) << "before row " << r;
                        ASSERT_EQ(row[shape.columns - 1 + c], 0) << "past row " << r;
                    }
                }
                EXPECT_EQ(wrong, 0);
                EXPECT_GT(drawn, static_cast<int>(size * size * 0.7f)) << "a round stamp";
            }
}

}  // namespace
}  // namespace colorwood
