/*
 * Checks the halo that HaloField computes from a byte mask, with settings chosen by ForSigma.
 * Wider halos are computed at a coarser factor, and the tests make sure this shows neither in
 * partial redraws nor beyond the distance that Reach promises. Compute returns the rectangle it
 * filled, and its output is packed to that rectangle's width.
 */
#include "glow/canvas/HaloField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace colorwood::glow {
namespace {

using engine::render::RectInt;

TEST(HaloFieldTest, WideHalosWorkAtReducedResolution) {
    EXPECT_EQ(HaloField::ForSigma(2.0f).factor, 1);
    EXPECT_EQ(HaloField::ForSigma(6.0f).factor, 2);
    EXPECT_EQ(HaloField::ForSigma(12.0f).factor, 4);
    // The factor stops at 8, however large sigma gets.
    EXPECT_EQ(HaloField::ForSigma(24.0f).factor, 8);
    EXPECT_EQ(HaloField::ForSigma(500.0f).factor, 8);
}

// The halo of a rectangle is the same rectangle of the whole canvas's halo, for every factor,
// so a stroke may redraw only what a segment touched.
TEST(HaloFieldTest, ARectangleMatchesTheWholeCanvasValueForValue) {
    // A new seed each run varies the masks, and the trace prints it so that a failing case can be
    // repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Neither side is a multiple of 2, 4 or 8, so reduced cells do not fit the canvas evenly: 123
    // = 15 * 8 + 3.
    const int w = 123, h = 97;
    std::vector<std::uint8_t> mask(w * h, 0);
    for (int i = 0; i < 40; ++i) mask[random() % mask.size()] = static_cast<std::uint8_t>(random());
    for (float sigma : {2.0f, 7.0f, 13.0f, 30.0f}) {
        const HaloField::Settings settings = HaloField::ForSigma(sigma);
        HaloField field;
        std::vector<std::uint8_t> whole, part;
        field.Compute(mask, w, h, {0, 0, w, h}, settings, whole);
        for (int trial = 0; trial < 5; ++trial) {
            const int x = static_cast<int>(random() % w), y = static_cast<int>(random() % h);
            // The corner may lie up to 10 left of and 7 below the canvas. With x = 0 and width 5
            // the rectangle covers -10 to -6 and misses it entirely.
            const RectInt rect{x - 10, y - 7, 1 + static_cast<int>(random() % 60),
                               1 + static_cast<int>(random() % 50)};
            const RectInt got = field.Compute(mask, w, h, rect, settings, part);
            const RectInt clipped = RectInt::Intersect(rect, {0, 0, w, h});
            if (clipped.IsEmpty()) {
                EXPECT_TRUE(got.IsEmpty());
                continue;
            }
            EXPECT_EQ(got, clipped);
            for (int j = 0; j < got.height; ++j) {
                for (int i = 0; i < got.width; ++i) {
                    // The part starts at its own corner, so (i, j) there is (got.x + i, got.y + j)
                    // in the whole halo.
                    ASSERT_EQ(part[j * got.width + i], whole[(got.y + j) * w + got.x + i])
                        << "sigma " << sigma << " at " << got.x + i << "," << got.y + j;
                }
            }
        }
    }
}

TEST(HaloFieldTest, NothingLiesBeyondTheReach) {
    const int w = 200, h = 200;
    std::vector<std::uint8_t> mask(w * h, 0);
    for (int y = 96; y < 104; ++y)
        for (int x = 96; x < 104; ++x) mask[y * w + x] = 255;
    for (float sigma : {3.0f, 12.0f, 20.0f}) {
        const HaloField::Settings settings = HaloField::ForSigma(sigma);
        const int reach = HaloField::Reach(settings);
        HaloField field;
        std::vector<std::uint8_t> halo;
        field.Compute(mask, w, h, {0, 0, w, h}, settings, halo);
        bool lit = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Distance outside the lit block, which spans 96 to 103: x = 90 gives 6, x = 110
                // gives 7, and inside it is 0.
                const int dx = std::max({96 - x, x - 103, 0}), dy = std::max({96 - y, y - 103, 0});
                if (dx > reach || dy > reach) {
                    EXPECT_EQ(halo[y * w + x], 0) << x << "," << y;
                }
                // Without this an all-zero halo would pass, so some light must fall beside the
                // block.
                lit = lit || (dx > 0 && halo[y * w + x] > 0);
            }
        }
        EXPECT_TRUE(lit) << "the halo leaves the mask at sigma " << sigma;
    }
}

}  // namespace
}  // namespace colorwood::glow
