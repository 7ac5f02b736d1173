/*
 * Tests the path from a colour picture to line art: Trace turns a Raster into a Mask of ink,
 * Inspect counts the paper regions that the mask leaves, and Page and Glow paint it. Tests of
 * single options draw a small picture, start from Plain and change just the options they are
 * about, so that a result has a clear cause. The distance test stands apart: it compares
 * SquaredDistance with a slow direct search on random masks.
 */
#include <gtest/gtest.h>

#include <random>

#include "tools/lineart/LineArt.h"

namespace tools::lineart {
namespace {

Raster Paper(int w, int h) {
    Raster r(w, h);
    for (std::size_t i = 0; i < r.rgba.size(); ++i) r.rgba[i] = 255;
    return r;
}

void Dot(Raster& r, int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::uint8_t* p = r.At(x, y);
    p[0] = red;
    p[1] = green;
    p[2] = blue;
    p[3] = 255;
}

// A one-pixel black square outline from (x0, y0) to (x1, y1), with an optional gap of gap
// pixels in the middle of its top side.
void Ring(Raster& r, int x0, int y0, int x1, int y1, int gap = 0) {
    const int mid = (x0 + x1) / 2;
    for (int x = x0; x <= x1; ++x) {
        // The gap starts at mid - gap / 2. For x0 = 10, x1 = 49 and gap 3, mid is 29 and the
        // pixels 28, 29 and 30 stay open.
        if (gap == 0 || x < mid - gap / 2 || x >= mid - gap / 2 + gap) Dot(r, x, y0, 0, 0, 0);
        Dot(r, x, y1, 0, 0, 0);
    }
    for (int y = y0; y <= y1; ++y) {
        Dot(r, x0, y, 0, 0, 0);
        Dot(r, x1, y, 0, 0, 0);
    }
}

// No growth, no closing, and limits of 1, so that no speck or pocket is small enough to be
// changed.
LineArt::Options Plain() {
    LineArt::Options o;
    o.lineRadius = 0;
    o.closeRadius = 0;
    o.minSpeck = 1;
    o.minRegion = 1;
    return o;
}

TEST(LineArtDistance, MatchesABruteForceSearch) {
    // A new seed each run tries new masks; the trace prints it on failure, so a failing run can be
    // repeated by setting it here.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 20; ++round) {
        const int w = 1 + int(random() % 23);
        const int h = 1 + int(random() % 23);
        Mask mask(w, h);
        const int density = 1 + int(random() % 30);
        for (auto& b : mask.bits) b = random() % 100 < unsigned(density) ? 1 : 0;
        const std::vector<float> d = LineArt::SquaredDistance(mask);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Also the value SquaredDistance must give when the mask has no set pixel, which a
                // low density on a small mask can produce.
                float best = 1e20f;
                for (int sy = 0; sy < h; ++sy) {
                    for (int sx = 0; sx < w; ++sx) {
                        if (mask.At(sx, sy)) {
                            best = std::min(best, float((sx - x) * (sx - x) + (sy - y) * (sy - y)));
                        }
                    }
                }
                ASSERT_FLOAT_EQ(d[std::size_t(y) * w + x], best) << x << "," << y;
            }
        }
    }
}

TEST(LineArt, HairlinesBecomeThickLinesAndFillsBecomePaper) {
    Raster art = Paper(40, 40);
    // A light red filled square inside a one-pixel outline.
    for (int y = 11; y < 29; ++y) {
        for (int x = 11; x < 29; ++x) Dot(art, x, y, 240, 120, 120);
    }
    Ring(art, 10, 10, 29, 29);
    LineArt::Options o = Plain();
    o.lineRadius = 2;
    const Mask lines = LineArt::Trace(art, o);
    // The outline grew two pixels on each side: five pixels across.
    for (int x = 8; x <= 12; ++x) EXPECT_EQ(lines.At(x, 20), 1) << x;
    EXPECT_EQ(lines.At(7, 20), 0);
    EXPECT_EQ(lines.At(13, 20), 0);
    // The light fill is paper (a dark one would read as ink).
    EXPECT_EQ(lines.At(20, 20), 0);
    const LineArt::Stats stats = LineArt::Inspect(lines);
    EXPECT_EQ(stats.regions, 2);
    // Outside the grown 24x24 outline, whose corners the round growth leaves a little round.
    EXPECT_GE(stats.backgroundFraction, (1600.0 - 24 * 24) / 1600);
    // The grown outline runs from 8 to 31, so it spans 24 pixels. The two bounds come to 0.64 and
    // 0.65, which lets the four corners give back up to 16 pixels together.
    EXPECT_LE(stats.backgroundFraction, (1600.0 - 24 * 24 + 16) / 1600);
}

TEST(LineArt, SmallGapsCloseAndWideGapsStayOpen) {
    struct Case {
        int gap;
        double closeRadius;
        int regions;
    };
    // Growth by 1 narrows a gap by two, so the 3-pixel gap is still one pixel open and needs
    // closing. Gap 5 stays open with radius 3 and closes with 5. One region means that inside and
    // outside are joined, two that the ring is shut.
    const Case cases[] = {{3, 0, 1}, {3, 3, 2}, {5, 3, 1}, {5, 5, 2}, {12, 5, 1}};
    for (const Case& c : cases) {
        Raster art = Paper(60, 60);
        Ring(art, 10, 10, 49, 49, c.gap);
        LineArt::Options o = Plain();
        o.lineRadius = 1;
        o.closeRadius = c.closeRadius;
        const Mask lines = LineArt::Trace(art, o);
        EXPECT_EQ(LineArt::Inspect(lines).regions, c.regions)
            << "gap " << c.gap << " close " << c.closeRadius;
        // Closing never fills the inside of the ring.
        EXPECT_EQ(lines.At(30, 30), 0);
    }
}

TEST(LineArt, SpecksGoAndTinyPocketsAreInked) {
    Raster art = Paper(50, 50);
    Dot(art, 5, 5, 0, 0, 0);    // a speck
    Ring(art, 20, 20, 24, 24);  // a ring around a 3x3 pocket
    LineArt::Options o = Plain();
    o.minSpeck = 4;
    o.minRegion = 10;
    const Mask lines = LineArt::Trace(art, o);
    EXPECT_EQ(lines.At(5, 5), 0);
    EXPECT_EQ(lines.At(22, 22), 1);
    EXPECT_EQ(LineArt::Inspect(lines).regions, 1);
    // The pocket has 9 pixels: with a limit of 10 it is inked, with 9 it stays paper, so a region
    // of exactly minRegion is kept.
    o.minRegion = 9;
    EXPECT_EQ(LineArt::Trace(art, o).At(22, 22), 0);
}

TEST(LineArt, ColorBordersAreLinesOnlyWhenAsked) {
    Raster art = Paper(30, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            if (x < 15)
                Dot(art, x, y, 250, 200, 40);
            else
                Dot(art, x, y, 60, 160, 250);
        }
    }
    LineArt::Options o = Plain();
    EXPECT_EQ(LineArt::Inspect(LineArt::Trace(art, o)).regions, 1);
    o.colorEdges = true;
    const Mask lines = LineArt::Trace(art, o);
    // The line sits on x = 14, the last pixel of the left colour, and 13 and 16 stay paper.
    EXPECT_EQ(lines.At(14, 10), 1);
    EXPECT_EQ(lines.At(13, 10), 0);
    EXPECT_EQ(lines.At(16, 10), 0);
    EXPECT_EQ(LineArt::Inspect(lines).regions, 2);
}

TEST(LineArt, TransparentPartsReadAsPaper) {
    Raster art(20, 20);  // all transparent black
    for (int y = 5; y < 15; ++y) Dot(art, 10, y, 0, 0, 0);
    const Mask lines = LineArt::Trace(art, Plain());
    EXPECT_EQ(lines.At(10, 10), 1);
    // The colour bytes here are 0, as dark as ink; the zero alpha is what makes it paper.
    EXPECT_EQ(lines.At(3, 3), 0);
}

TEST(LineArt, PageLinesAreBlackWallsAndEdgesStayLight) {
    Mask lines(7, 5);
    for (int y = 0; y < 5; ++y) lines.At(3, y) = 1;
    const Raster page = LineArt::Page(lines);
    const Raster glow = LineArt::Glow(lines);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t* p = page.At(x, y);
            const std::uint8_t* g = glow.At(x, y);
            EXPECT_EQ(p[3], 255);
            EXPECT_EQ(p[0], p[1]);
            EXPECT_EQ(p[1], p[2]);
            EXPECT_EQ(g[0], 255);
            EXPECT_EQ(g[0], g[2]);
            // Glow is the page's darkness as alpha: the wall has grey 0 and alpha 255, bare paper
            // grey 255 and alpha 0.
            EXPECT_EQ(int(g[3]), 255 - p[0]) << x << "," << y;
            if (x == 3) {
                EXPECT_EQ(p[0], 0);
            } else if (x == 2 || x == 4) {
                EXPECT_GE(p[0], 128);  // lighter than any darkness threshold of a wall
                EXPECT_LT(p[0], 255);
            } else {
                EXPECT_EQ(p[0], 255);
            }
        }
    }
}

TEST(LineArt, EmptyAndAllInkPicturesDoNotBreak) {
    EXPECT_TRUE(LineArt::Trace(Raster(), LineArt::Options{}).bits.empty());
    Raster black(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) Dot(black, x, y, 0, 0, 0);
    }
    const Mask lines = LineArt::Trace(black, LineArt::Options{});
    const LineArt::Stats stats = LineArt::Inspect(lines);
    EXPECT_DOUBLE_EQ(stats.inkFraction, 1.0);
    // No paper is left, so there is no region, not even a background.
    EXPECT_EQ(stats.regions, 0);
    EXPECT_EQ(LineArt::Inspect(Mask()).regions, 0);
}

}  // namespace
}  // namespace tools::lineart
