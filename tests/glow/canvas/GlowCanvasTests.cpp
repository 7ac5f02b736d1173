#include "glow/canvas/GlowCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace colorwood::glow {
namespace {

using Pixel = GlowCanvas::Pixel;
using TelvaDrawing::Vector2;

constexpr Pixel kBlack{0, 0, 0, 255};

CanvasImage Plain(int w, int h, Pixel color) {
    return {w, h, std::vector<Pixel>(static_cast<std::size_t>(w) * h, color)};
}

// A small canvas on a black page (so every lit channel is the stroke's own light).
class GlowCanvasTest : public ::testing::Test {
protected:
    static constexpr int kSize = 96;

    void SetUp() override { Open(Plain(kSize, kSize, kBlack)); }

    void Open(const CanvasImage& page, const CanvasImage& start = {}) {
        ASSERT_TRUE(canvas.Open(kSize, kSize, start, page, page));
    }

    Pixel At(int x, int y) const { return canvas.Pixels()[static_cast<std::size_t>(y) * kSize + x]; }

    void Stroke(Vector2 from, Vector2 to) {
        canvas.TouchDown(from);
        canvas.TouchDragg(to);
        canvas.TouchUp(to);
    }

    void Tap(Vector2 at) {
        canvas.TouchDown(at);
        canvas.TouchUp(at);
    }

    GlowCanvas canvas;
};

TEST_F(GlowCanvasTest, TheCoreIsHotAndNearlyWhiteInTheStrokesColor) {
    canvas.SetColor({255, 40, 0, 255});
    canvas.SetLineWidth(10.0f);
    Stroke({10.0f, 48.0f}, {86.0f, 48.0f});
    const Pixel core = At(48, 47);
    EXPECT_EQ(core.r, 255);
    EXPECT_GE(core.g, 180);
    EXPECT_GE(core.b, 170);
    // Tinted: the stroke's own channel leads.
    EXPECT_GT(core.r, core.b);
    EXPECT_EQ(core.a, 255);
}

TEST_F(GlowCanvasTest, TheHaloFallsOffMonotonicallySymmetricallyWithinABoundAndKeepsTheHue) {
    const Pixel color{0, 200, 100, 255};
    canvas.SetColor(color);
    canvas.SetLineWidth(8.0f);
    Tap({48.0f, 48.0f});
    // Beyond the core (radius 4) the light falls off step by step along each axis.
    for (int d = 5; d < 40; ++d) {
        const Pixel here = At(48 + d, 48), next = At(48 + d + 1, 48);
        EXPECT_GE(here.g, next.g) << d;
        // Mirror images: left/right, up/down, and the quarter turn.
        EXPECT_NEAR(At(47 - d, 48).g, here.g, 1) << d;
        EXPECT_NEAR(At(48, 48 + d).g, here.g, 1) << d;
        EXPECT_NEAR(At(48, 47 - d).g, here.g, 1) << d;
        // The halo is the color itself: green twice blue, no red.
        if (here.g > 20) {
            EXPECT_EQ(here.r, 0) << d;
            EXPECT_NEAR(here.g, 2 * here.b, 2) << d;
        }
    }
    EXPECT_GT(At(48 + 6, 48).g, 40) << "light next to the core";
    // Bounded: past the reach the page is untouched.
    const int bound = 4 + 2 + HaloField::Reach(HaloField::ForSigma(6.0f));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (std::hypot(x + 0.5 - 48, y + 0.5 - 48) > bound * 1.42) {
                ASSERT_EQ(At(x, y), kBlack) << x << "," << y;
            }
        }
    }
}

TEST_F(GlowCanvasTest, CrossingStrokesAddUpAndSaturateWithoutWrapping) {
    canvas.SetColor({200, 60, 0, 255});
    canvas.SetLineWidth(6.0f);
    Stroke({48.0f, 8.0f}, {48.0f, 88.0f});
    const Pixel single = At(60, 48);
    Stroke({8.0f, 48.0f}, {88.0f, 48.0f});
    const Pixel crossed = At(60, 48);
    // Near both strokes the second adds to the first.
    EXPECT_GT(crossed.r, single.r);
    // At the crossing two cores saturate: never dimmer than one, never wrapped round.
    const Pixel center = At(48, 48);
    EXPECT_EQ(center.r, 255);
    EXPECT_GE(center.g, 200);
    for (int x = 40; x < 56; ++x) EXPECT_GE(At(x, 48).r, single.r) << x;
}

TEST_F(GlowCanvasTest, TheEraserBringsThePageBack) {
    // A page with line art: a bright frame on a dark ground.
    CanvasImage page = Plain(kSize, kSize, {20, 10, 40, 255});
    for (int i = 0; i < kSize; ++i) page.pixels[40 * kSize + i] = {230, 230, 250, 255};
    Open(page);
    canvas.SetLineWidth(12.0f);
    Stroke({10.0f, 40.0f}, {86.0f, 40.0f});
    EXPECT_NE(At(48, 36), page.pixels[36 * kSize + 48]);
    canvas.SetDrawMode(GlowCanvas::DrawMode::Erase);
    canvas.SetLineWidth(60.0f);
    Stroke({0.0f, 40.0f}, {96.0f, 40.0f});
    for (int y = 20; y < 60; ++y) {
        for (int x = 0; x < kSize; ++x) {
            ASSERT_EQ(At(x, y), page.pixels[y * kSize + x]) << x << "," << y;
        }
    }
}

TEST_F(GlowCanvasTest, ATapIsARoundDot) {
    canvas.SetLineWidth(20.0f);
    Tap({48.0f, 48.0f});
    // Hot all round the centre, in every direction, and the same at the same distance.
    for (int angle = 0; angle < 360; angle += 15) {
        const double a = angle * 3.14159265358979 / 180.0;
        const int x = static_cast<int>(std::floor(48 + 7 * std::cos(a)));
        const int y = static_cast<int>(std::floor(48 + 7 * std::sin(a)));
        EXPECT_GE(At(x, y).r, 250) << angle;
    }
    for (int d = 0; d < 40; ++d) {
        EXPECT_NEAR(At(48 + d, 48).r, At(95 - 48, 48 + d).r, 2) << d;  // quarter turn
    }
    // A zero-length drag is the same dot.
    GlowCanvas other;
    ASSERT_TRUE(other.Open(kSize, kSize, {}, Plain(kSize, kSize, kBlack), {}));
    other.SetLineWidth(20.0f);
    other.TouchDown({48.0f, 48.0f});
    other.TouchDragg({48.0f, 48.0f});
    other.TouchUp({48.0f, 48.0f});
    EXPECT_TRUE(std::equal(other.Pixels().begin(), other.Pixels().end(), canvas.Pixels().begin()));
}

// Drawn segment by segment, only the touched rectangles redrawn, the picture is the one a full
// re-glow of the stroke gives.
TEST_F(GlowCanvasTest, SegmentBySegmentEqualsAFullReglow) {
    canvas.SetColor({90, 120, 255, 255});
    canvas.SetLineWidth(14.0f);
    canvas.TouchDown({10.0f, 10.0f});
    for (int i = 1; i <= 30; ++i) {
        const float t = static_cast<float>(i) / 30.0f;
        canvas.TouchDragg({10.0f + 76.0f * t, 10.0f + 60.0f * t * t + 10.0f * std::sin(t * 9.0f)});
    }
    const std::vector<Pixel> incremental(canvas.Pixels().begin(), canvas.Pixels().end());
    canvas.Relight({0, 0, kSize, kSize});
    EXPECT_TRUE(std::equal(incremental.begin(), incremental.end(), canvas.Pixels().begin()));
    canvas.TouchUp2();
    EXPECT_FALSE(canvas.IsStroking());
}

TEST_F(GlowCanvasTest, SizesFromOutsideAreClamped) {
    struct Case {
        float given;
        float expected;
    };
    for (const Case& c : {Case{std::nanf(""), GlowCanvas::kDefaultLineWidth}, Case{-5.0f, 1.0f},
                          Case{0.0f, 1.0f}, Case{1e6f, GlowCanvas::kMaxLineWidth},
                          Case{INFINITY, GlowCanvas::kMaxLineWidth}, Case{30.0f, 30.0f}}) {
        Open(Plain(kSize, kSize, kBlack));
        canvas.SetLineWidth(c.given);
        EXPECT_EQ(canvas.LineWidth(), c.expected) << c.given;
    }
    // A huge width and far-off or NaN points draw at once and stay on the canvas.
    canvas.SetLineWidth(1e6f);
    canvas.TouchDown({std::nanf(""), 3.0f});
    EXPECT_FALSE(canvas.IsStroking());
    Stroke({-1e30f, 48.0f}, {1e30f, 48.0f});
    EXPECT_EQ(At(48, 48).r, 255);
    EXPECT_FALSE(canvas.Open(0, 10, {}, {}, {}));
    EXPECT_FALSE(canvas.Open(GlowCanvas::kMaxSide + 1, 10, {}, {}, {}));
    EXPECT_FALSE(canvas.IsOpen());
}

TEST_F(GlowCanvasTest, TouchesWithoutAnOpenStrokeDoNothing) {
    canvas.TouchDragg({20.0f, 20.0f});
    canvas.TouchUp({30.0f, 30.0f});
    canvas.TouchUp2();
    EXPECT_EQ(At(20, 20), kBlack);
    EXPECT_EQ(canvas.UndoCount(), 0u);
    GlowCanvas closed;
    closed.TouchDown({1.0f, 1.0f});
    closed.Undo();
    closed.Clear();
    EXPECT_FALSE(closed.IsOpen());
}

TEST_F(GlowCanvasTest, UndoTakesBackEachActionAndNothingOnEmpty) {
    const std::vector<Pixel> blank(canvas.Pixels().begin(), canvas.Pixels().end());
    canvas.Undo();
    EXPECT_TRUE(std::equal(blank.begin(), blank.end(), canvas.Pixels().begin()));
    Stroke({10.0f, 10.0f}, {40.0f, 40.0f});
    const std::vector<Pixel> one(canvas.Pixels().begin(), canvas.Pixels().end());
    canvas.SetColor({255, 0, 0, 255});
    Stroke({30.0f, 60.0f}, {80.0f, 20.0f});
    canvas.Clear();
    EXPECT_EQ(canvas.UndoCount(), 3u);
    canvas.Undo();
    canvas.Undo();
    EXPECT_TRUE(std::equal(one.begin(), one.end(), canvas.Pixels().begin()));
    canvas.Undo();
    EXPECT_TRUE(std::equal(blank.begin(), blank.end(), canvas.Pixels().begin()));
    // A small stroke keeps tiles, not the whole canvas.
    canvas.SetLineWidth(2.0f);
    Tap({5.0f, 5.0f});
    EXPECT_LT(canvas.UndoBytes(), static_cast<std::size_t>(kSize) * kSize * sizeof(Pixel));
}

TEST_F(GlowCanvasTest, TheBucketFillsARegionOfTheLineArtOnly) {
    CanvasImage page = Plain(kSize, kSize, kBlack);
    for (int i = 0; i < kSize; ++i) page.pixels[50 * kSize + i] = {255, 255, 255, 255};
    Open(page);
    canvas.SetColor({0, 0, 255, 255});
    canvas.SetDrawMode(GlowCanvas::DrawMode::Bucket);
    canvas.TouchDown({20.0f, 20.0f});
    EXPECT_FALSE(canvas.IsStroking());
    EXPECT_EQ(At(5, 5), (Pixel{0, 0, 159, 255}));
    EXPECT_EQ(At(90, 49), (Pixel{0, 0, 159, 255}));
    EXPECT_EQ(At(40, 50), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(40, 51), kBlack);
    canvas.Undo();
    EXPECT_EQ(At(5, 5), kBlack);
}

TEST_F(GlowCanvasTest, AStickerStampsOverThePainting) {
    CanvasImage sticker = Plain(4, 4, {250, 200, 0, 255});
    sticker.pixels[0] = {0, 0, 0, 0};  // a transparent corner shows the painting
    canvas.SetSticker(sticker);
    canvas.DrawSticker({48.0f, 48.0f});
    EXPECT_EQ(At(48, 48), (Pixel{250, 200, 0, 255}));
    EXPECT_EQ(At(37, 37), kBlack);                    // the transparent corner, bottom left
    EXPECT_EQ(At(58, 58), (Pixel{250, 200, 0, 255}));  // a quarter of 96 is 24 wide
    EXPECT_EQ(At(61, 61), kBlack);
    EXPECT_EQ(canvas.UndoCount(), 1u);
}

TEST_F(GlowCanvasTest, TransparentPicturesBecomeOpaqueOverThePageColor) {
    Open(Plain(kSize, kSize, {255, 255, 255, 0}), Plain(kSize, kSize, {255, 0, 0, 128}));
    EXPECT_EQ(At(3, 3), (Pixel{135, 6, 17, 255}));
    canvas.SetDrawMode(GlowCanvas::DrawMode::Erase);
    Stroke({3.0f, 3.0f}, {3.0f, 3.0f});
    EXPECT_EQ(At(3, 3), GlowCanvas::kPageColor);
}

}  // namespace
}  // namespace colorwood::glow
