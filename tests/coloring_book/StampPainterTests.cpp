/*
 * Holds StampPainter's own way of drawing a stamp against two others. ReferenceStamp works out
 * each pixel from PaintShader's functions, and the stamp must match it exactly; the rasterizer
 * draws the same quad with the same material and may differ by 2 in a channel. One test throws
 * random stamps at random textures for each paint, one sweeps runs of pixels of different lengths
 * and starts, and the last checks that material changes are seen and that Stamp returns false for
 * settings it does not handle, which leaves the drawing to the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "coloring_book/PaintShader.h"
#include "coloring_book/StampPainter.h"
#include "coloring_book/StampShapes.h"
#include "platform/core/Math.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace colorwood {
namespace {

using engine::core::Color;
using engine::core::Color32;
using engine::render::Material;
using engine::render::RectInt;
using engine::render::Texture2D;

constexpr int W = 96;
constexpr int H = 80;

// A random texture: grey levels when grey, else colors, with transparent texels when holes.
std::shared_ptr<Texture2D> Random(int w, int h, std::mt19937& rng, bool grey, bool holes) {
    // The count and order of rng calls decide all later random values. With holes, about a quarter
    // of the texels draw an alpha of their own; a grey texture ignores alpha and stays opaque.
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto level = static_cast<std::uint8_t>(rng() % 256);
            const auto alpha = static_cast<std::uint8_t>(holes && rng() % 4 == 0 ? rng() % 256 : 255);
            t->SetPixel32(x, y, grey ? Color32{level, level, level, 255}
                                     : Color32{level, static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(rng() % 256), alpha});
        }
    return t;
}

enum class MaskKind { Everywhere, Region, Partial };

// Where the stamp path places a stamp asked for at centre c: its corner on the nearest eighth
// of a pixel.
float Placed(float c, float size) { return StampShapes::Snap(c - size * 0.5f) + size * 0.5f; }

// The paint shader worked out at every pixel centre of a stamp, plainly, pixel by pixel: what
// the stamp path must give exactly.
void ReferenceStamp(const Material& paint, Texture2D& picture, float x, float y, float size, RectInt box) {
    using engine::render::Rasterizer;
    const auto maskTexture = paint.GetTexture("_MaskTex");
    // A mask not as wide as the picture, like no mask at all, counts as full coverage.
    const Texture2D* mask = maskTexture && maskTexture->width() == picture.width() ? maskTexture.get() : nullptr;
    const auto line = paint.GetTexture("_OutlineTex");
    const auto glitter = paint.GetTexture("_GlitterTex");
    const auto pattern = paint.GetTexture("_PatterneTex");
    const Color color = paint.GetColor("_Color");
    const int playMode = paint.GetInt("_PlayMode");
    // Rotation and scale are fixed once for the whole stamp; U and V then turn a picture pixel
    // into a texel position, which Wrap brings back into the texture.
    const auto frame = PaintShader::GlitterFrame::Of(paint.GetFloat("_Rotation"), static_cast<float>(glitter->width()) / PaintShader::kGlitterTile);
    const float x0 = x - size * 0.5f;
    const float y0 = y - size * 0.5f;
    for (int py = std::max(box.y, 0); py < std::min(box.yMax(), picture.height()); ++py)
        for (int px = std::max(box.x, 0); px < std::min(box.xMax(), picture.width()); ++px) {
            const float cx = static_cast<float>(px) + 0.5f;
            const float cy = static_cast<float>(py) + 0.5f;
            // Half open, so a centre right on an edge counts on one side only. Corners on eighths
            // make this happen: with x0 = 10.5 and size 25, pixel 10 (centre 10.5) is in and pixel
            // 35 (centre 35.5) is out.
            if (cx < x0 || cx >= x0 + size || cy < y0 || cy >= y0 + size) continue;
            const Color32 m = mask ? mask->GetPixel32(px, py) : Color32{255, 255, 255, 255};
            // Both channels must be high: opaque black and transparent white both give 0.
            float coverage = static_cast<float>(std::min(m.r, m.a)) / 255.0f;
            // Runs from -1 to 1 across the stamp, so a length of 1 is the circle that touches its
            // sides, and the corners lie near 1.41.
            const float ux = (cx - x0) / size * 2.0f - 1.0f;
            const float vy = (cy - y0) / size * 2.0f - 1.0f;
            coverage *= 1.0f - PaintShader::SoftRim(std::sqrt(ux * ux + vy * vy));
            if (coverage <= 0.0f) continue;
            Color p = color;
            if (playMode == PaintShader::Glitter) {
                p = PaintShader::GlitterPaint(color, glitter->GetPixel32(PaintShader::Wrap(frame.U(px, py), glitter->width()),
                                                                         PaintShader::Wrap(frame.V(px, py), glitter->height())).r);
            } else if (playMode == PaintShader::Pattern) {
                // The texel depends on the picture pixel and not on the stamp, so overlapping
                // stamps continue one pattern: with a width of 24, pixel 30 reads texel 6.
                p = pattern->GetPixel32(px % pattern->width(), py % pattern->height()).ToColor();
            }
            const Color l = line->GetPixel32(px, py).ToColor();
            // Line art darkens the color but leaves the alpha alone. Rounding to bytes comes
            // before blending, and the stamp path has to arrive at the same bytes to match
            // exactly; a color alpha of 0.6 at full coverage becomes 153.
            const Color32 o{Rasterizer::ToByte(p.r * l.r), Rasterizer::ToByte(p.g * l.g), Rasterizer::ToByte(p.b * l.b),
                            Rasterizer::ToByte(std::clamp(p.a * coverage, 0.0f, 1.0f))};
            picture.SetPixel32(px, py, Rasterizer::Blend(o, picture.GetPixel32(px, py), engine::render::BlendState::AlphaBlend()));
        }
}

// The text in what also becomes the test's name through the generator below, so it must be unique
// and hold only letters, digits and underscores.
struct Case {
    const char* what;
    int playMode;
    MaskKind mask;
    float alpha;  // of the color
    bool stampPath;  // drawn by the stamp path (else the rasterizer draws it)
};

// The stamp path gives exactly the paint shader's pixels worked out at each pixel centre; and
// against the rasterizer drawing the same stamp quad with the same material the same pixels
// but for a rounding step on the soft rim, where the rasterizer interpolates the brush's
// texture coordinate a little differently. Stamps land at random positions, partly off the
// picture too, some limited to a region's box.
class StampPainterTest : public ::testing::TestWithParam<Case> {};

TEST_P(StampPainterTest, DrawsWhatThePaintMaterialDraws) {
    const Case c = GetParam();
    // Fixed for each case, so a failure can be repeated. color_in_a_region and translucent_color
    // share mode and mask and thus the same random pictures and stamps; only the alpha differs.
    const unsigned seed = 20261225u + static_cast<unsigned>(c.playMode) * 7u + static_cast<unsigned>(c.mask);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    // Line art: white paper with grey and black strokes.
    auto line = std::make_shared<Texture2D>(W, H);
    line->Fill({255, 255, 255, 255});
    for (int i = 0; i < 400; ++i) {
        const auto level = static_cast<std::uint8_t>(rng() % 256);
        line->SetPixel32(static_cast<int>(rng() % W), static_cast<int>(rng() % H), {level, level, level, 255});
    }
    auto mask = std::make_shared<Texture2D>(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint8_t v = 255;
            // Region is columns 0 to 59 of rows 11 to 79. Partial mixes levels between neighbours:
            // (0, 0) has 0, (1, 0) has 37, and (7, 0) wraps from 259 to 3.
            if (c.mask == MaskKind::Region) v = x < 60 && y > 10 ? 255 : 0;
            if (c.mask == MaskKind::Partial) v = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            mask->SetPixel32(x, y, {v, v, v, v});
        }
    Material paint(PaintShader::Get());
    paint.SetTexture("_MaskTex", c.mask == MaskKind::Everywhere ? Texture2D::WhiteTexture() : mask);
    paint.SetTexture("_OutlineTex", line);
    paint.SetTexture("_GlitterTex", Random(64, 32, rng, true, false));
    paint.SetTexture("_PatterneTex", Random(24, 20, rng, false, true));
    paint.SetTexture("_StickerTex", Random(16, 16, rng, false, true));
    paint.SetVector("_Size", {W, H, 0, 0});
    paint.SetColor("_Color", Color{0.9f, 0.4f, 0.1f, c.alpha});
    paint.SetFloat("_Rotation", 137.0f);
    paint.SetInt("_PlayMode", c.playMode);
    paint.SetInt("_PaintMode", PaintShader::Stamp);

    Texture2D ours(W, H);
    ours.SetPixels32(Random(W, H, rng, false, false)->Pixels());
    engine::render::RenderTexture theirs(W, H);
    theirs.ColorBuffer().SetPixels32(ours.Pixels());
    StampPainter painter;
    int changed = 0;
    for (int n = 0; n < 12; ++n) {
        const float sizes[3] = {25, 40, 70};
        const float size = sizes[n % 3];
        // Asked for at (askedX, askedY), drawn with its corner on eighths of a pixel.
        const float askedX = static_cast<float>(rng() % 1200) / 10.0f - 12.0f;
        // askedX runs from -12 to 107.9 and askedY from -10 to 89.9, past all four sides of the 96
        // x 80 picture.
        const float askedY = static_cast<float>(rng() % 1000) / 10.0f - 10.0f;
        const float x = Placed(askedX, size);
        const float y = Placed(askedY, size);
        // The nearest eighth is at most half an eighth away: a corner at 3.3 goes to 3.25, a move
        // of 0.05.
        ASSERT_LE(std::fabs(x - askedX), 1.0f / 16.0f);
        // Every fourth stamp is limited to a box. As the sizes change by threes, stamps 3, 7 and
        // 11 give each size its turn: 25, 40 and 70.
        const RectInt box = n % 4 == 3 ? RectInt{10, 5, 50, 40} : RectInt{0, 0, W, H};
        SCOPED_TRACE(::testing::Message() << "stamp " << size << " at " << x << "," << y);
        const auto before = ours.GetPixels32();
        Texture2D exact(W, H);
        exact.SetPixels32(before);
        // Stamp is given the asked position and snaps it itself; the quad and ReferenceStamp do
        // not snap, so they get the placed one.
        const bool drawn = painter.Stamp(paint, ours, askedX, askedY, size, box);
        ASSERT_EQ(drawn, c.stampPath);
        const auto quad = engine::render::Mesh::Quad({x - size / 2, y - size / 2, size, size});
        engine::render::Graphics::DrawMeshNow(quad, engine::core::Matrix4x4::Identity(), paint, theirs, box);
        if (!drawn) continue;
        ReferenceStamp(paint, exact, x, y, size, box);
        ASSERT_EQ(ours.GetPixels32(), exact.GetPixels32()) << "the shader's pixels, worked out one by one";
        const auto a = ours.GetPixels32();
        const auto b = theirs.ColorBuffer().GetPixels32();
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int px = static_cast<int>(i % W);
            const int py = static_cast<int>(i / W);
            changed += a[i] != before[i];
            // xMax and yMax lie one past the last pixel: the box {10, 5, 50, 40} holds columns 10
            // to 59 and rows 5 to 44.
            if (px < box.x || py < box.y || px >= box.xMax() || py >= box.yMax()) {
                ASSERT_EQ(a[i], before[i]) << "outside the box";
            }
            // The 2 has to cover one stamp's rounding only. Differences cannot add up, since ours
            // takes over the rasterizer's picture after each stamp.
            ASSERT_LE(std::abs(a[i].r - b[i].r), 2) << "pixel " << px << "," << py;
            ASSERT_LE(std::abs(a[i].g - b[i].g), 2) << "pixel " << px << "," << py;
            ASSERT_LE(std::abs(a[i].b - b[i].b), 2) << "pixel " << px << "," << py;
            ASSERT_LE(std::abs(a[i].a - b[i].a), 2) << "pixel " << px << "," << py;
        }
        // The next stamp starts from the same picture on both sides.
        ours.SetPixels32(b);
    }
    if (c.stampPath) {
        EXPECT_GT(changed, 3000) << "the stamps drew something";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paints, StampPainterTest,
    ::testing::Values(Case{"color", PaintShader::Colors, MaskKind::Everywhere, 1.0f, true},
                      Case{"color_in_a_region", PaintShader::Colors, MaskKind::Region, 1.0f, true},
                      Case{"color_partial_mask", PaintShader::Colors, MaskKind::Partial, 1.0f, true},
                      Case{"translucent_color", PaintShader::Colors, MaskKind::Region, 0.6f, true},
                      Case{"glitter", PaintShader::Glitter, MaskKind::Everywhere, 1.0f, true},
                      Case{"glitter_partial_mask", PaintShader::Glitter, MaskKind::Partial, 1.0f, true},
                      Case{"pattern", PaintShader::Pattern, MaskKind::Region, 1.0f, true},
                      Case{"pattern_partial_mask", PaintShader::Pattern, MaskKind::Partial, 1.0f, true},
                      Case{"sticker", PaintShader::Sticker, MaskKind::Region, 1.0f, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// The stamp's rows are drawn a few pixels at a time: runs of region and of ink of every length
// from 1 to 33, starting at every column offset, inside the full-strength middle and across
// the rim, give exactly the shader's pixels.
TEST(StampPainter, RunsOfEveryLengthAndStart) {
    Material paint(PaintShader::Get());
    paint.SetVector("_Size", {W, H, 0, 0});
    paint.SetInt("_PlayMode", PaintShader::Colors);
    paint.SetInt("_PaintMode", PaintShader::Stamp);
    paint.SetColor("_Color", Color{0.2f, 0.7f, 0.95f, 1.0f});
    // Colors does not use glitter, but ReferenceStamp asks for the texture's width in each mode,
    // so one has to be set.
    paint.SetTexture("_GlitterTex", Texture2D::WhiteTexture());
    auto mask = std::make_shared<Texture2D>(W, H);
    auto line = std::make_shared<Texture2D>(W, H);
    paint.SetTexture("_OutlineTex", line);
    StampPainter painter;
    for (const bool regionRuns : {true, false}) {
        paint.SetTexture("_MaskTex", regionRuns ? mask : Texture2D::WhiteTexture());
        for (int length = 1; length <= 33; ++length)
            for (int start = 0; start < 5; ++start) {
                SCOPED_TRACE(::testing::Message() << (regionRuns ? "region" : "ink") << " run of " << length << " from " << start);
                // On every row the run begins at a column of its own, edged by a half-covered
                // pixel; outside it the region is empty (or the paper white).
                for (int y = 0; y < H; ++y) {
                    // For start 0 the rows begin at 12, 15, 14, 13 and then 12 again, so each
                    // start takes in all four remainders by 4. The longest run ends before column
                    // 52, well inside the picture.
                    const int from = 12 + start + (y * 3) % 4;
                    for (int x = 0; x < W; ++x) {
                        const bool in = x >= from && x < from + length;
                        const bool edge = x == from - 1 || x == from + length;
                        const std::uint8_t m = in ? 255 : edge ? 128 : 0;
                        mask->SetPixel32(x, y, {m, m, m, m});
                        // In region runs the paper is white and only the mask varies; in ink runs
                        // the mask is white and only the line art varies. Ink inside a run stays
                        // below 200, so it is never white.
                        const std::uint8_t ink = regionRuns ? 255 : in ? static_cast<std::uint8_t>(x * 7 % 200) : edge ? 90 : 255;
                        line->SetPixel32(x, y, {ink, ink, ink, 255});
                    }
                }
                // One painter serves all the runs, so the rewritten pixels are published before it
                // sees them again.
                mask->Apply();
                line->Apply();
                Texture2D ours(W, H);
                ours.Fill({40, 90, 160, 255});
                Texture2D exact(W, H);
                exact.SetPixels32(ours.Pixels());
                const float size = length % 2 ? 70.0f : 41.0f;
                const float x = Placed(30.0f + 0.25f * static_cast<float>(start) + 0.37f * static_cast<float>(length), size);
                const float y = Placed(40.0f + 0.13f * static_cast<float>(length), size);
                ASSERT_TRUE(painter.Stamp(paint, ours, x, y, size, {0, 0, W, H}));
                ReferenceStamp(paint, exact, x, y, size, {0, 0, W, H});
                ASSERT_EQ(ours.GetPixels32(), exact.GetPixels32());
                int changed = 0;
                for (const Color32& p : ours.Pixels()) changed += p != Color32{40, 90, 160, 255};
                // Ink runs paint the whole circle, and the smaller one, 41 across, has about 1320
                // pixels. Region runs paint only the run, so the bound grows with its length.
                EXPECT_GE(changed, regionRuns ? length * 20 : 1000) << "the stamp drew its run";
            }
    }
}

// The settings are read again whenever the material changes, and a setting the path does not
// draw hands the stamp back to the rasterizer.
TEST(StampPainter, FollowsTheMaterialAndLeavesWhatItDoesNotDrawToTheRasterizer) {
    Material paint(PaintShader::Get());
    paint.SetVector("_Size", {W, H, 0, 0});
    paint.SetInt("_PlayMode", PaintShader::Colors);
    paint.SetColor("_Color", Color{1, 0, 0, 1});
    Texture2D picture(W, H);
    picture.Fill({255, 255, 255, 255});
    StampPainter painter;
    // Size 10 around 20, so pixel (20, 20), centre 20.5, is 0.14 of the radius from the middle and
    // takes the full color.
    ASSERT_TRUE(painter.Stamp(paint, picture, 20, 20, 10, {0, 0, W, H}));
    EXPECT_EQ(picture.GetPixel32(20, 20), (Color32{255, 0, 0, 255}));
    paint.SetColor("_Color", Color{0, 0, 1, 1});
    ASSERT_TRUE(painter.Stamp(paint, picture, 20, 20, 10, {0, 0, W, H}));
    EXPECT_EQ(picture.GetPixel32(20, 20), (Color32{0, 0, 255, 255})) << "the new color";
    for (const float far : {std::nanf(""), 1.0e9f, -1.0e9f}) {
        EXPECT_FALSE(painter.Stamp(paint, picture, far, 20, 10, {0, 0, W, H})) << far;
        EXPECT_FALSE(painter.Stamp(paint, picture, 20, 20, far, {0, 0, W, H})) << far;
    }
    // From here one setting at a time is made unfit and put back before the next, so each refusal
    // has a single cause.
    paint.SetVector("_Offset", {3, 0, 0, 0});
    EXPECT_FALSE(painter.Stamp(paint, picture, 20, 20, 10, {0, 0, W, H}));
    paint.SetVector("_Offset", {});
    paint.SetTexture("_MaskTex", std::make_shared<Texture2D>(W / 2, H));
    EXPECT_FALSE(painter.Stamp(paint, picture, 20, 20, 10, {0, 0, W, H})) << "a mask of another size";
    paint.SetTexture("_MaskTex", nullptr);
    paint.SetInt("_PaintMode", PaintShader::Fill);
    EXPECT_FALSE(painter.Stamp(paint, picture, 20, 20, 10, {0, 0, W, H})) << "fills are not stamps";
    paint.SetInt("_PaintMode", PaintShader::Stamp);
    paint.blend = engine::render::BlendState::Opaque();
    EXPECT_FALSE(painter.Stamp(paint, picture, 20, 20, 10, {0, 0, W, H})) << "another blending";
}

}  // namespace
}  // namespace colorwood
