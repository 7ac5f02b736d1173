/*
 * Checks DistanceTransform::ToNearest, which takes a row-major grid of seed flags and returns each
 * cell's distance to the nearest seed. One test compares it with an exhaustive search over small
 * random grids, the other with distances worked out by hand for one seed in the corner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tools/levels/DistanceTransform.h"

namespace tools::levels {
namespace {

// Distances compared with a brute-force search on random seed patterns.
TEST(DistanceTransform, MatchesBruteForceOnRandomPatterns) {
    // The fixed seed and plain remainders of mt19937 give the same grids on every run, so a
    // reported round can be replayed.
    const unsigned seed = 20240611u;
    std::mt19937 random(seed);
    for (int round = 0; round < 40; ++round) {
        const int w = 1 + int(random() % 23), h = 1 + int(random() % 17);
        // Density runs from 0 to 99/400 = 0.2475; at 0 no cell is a seed, which exercises the
        // infinity branch below.
        const double density = (random() % 100) / 400.0;
        std::vector<bool> seeds(std::size_t(w) * h);
        for (std::size_t i = 0; i < seeds.size(); ++i)
            seeds[i] = (random() % 1000) < density * 1000;
        const std::vector<float> fast = DistanceTransform::ToNearest(seeds, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double best = std::numeric_limits<double>::infinity();
                for (int sy = 0; sy < h; ++sy) {
                    for (int sx = 0; sx < w; ++sx) {
                        if (seeds[std::size_t(sy) * w + sx]) {
                            best = std::min(best, std::hypot(double(sx - x), double(sy - y)));
                        }
                    }
                }
                const float got = fast[std::size_t(y) * w + x];
                // EXPECT_NEAR cannot compare two infinities, since their difference is NaN, so
                // grids without seeds are checked apart.
                if (std::isinf(best)) {
                    EXPECT_TRUE(std::isinf(got)) << "seed " << seed << " round " << round;
                } else {
                    EXPECT_NEAR(got, best, 1e-4)
                        << "seed " << seed << " round " << round << " pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(DistanceTransform, SingleSeedGivesEuclideanDistances) {
    std::vector<bool> seeds(5 * 4, false);
    seeds[0] = true;  // (0, 0)
    const std::vector<float> d = DistanceTransform::ToNearest(seeds, 5, 4);
    EXPECT_FLOAT_EQ(d[0], 0.0f);
    EXPECT_FLOAT_EQ(d[4], 4.0f);                     // (4, 0)
    EXPECT_FLOAT_EQ(d[3 * 5 + 4], 5.0f);             // (4, 3)
    EXPECT_FLOAT_EQ(d[1 * 5 + 1], std::sqrt(2.0f));  // (1, 1)
}

}  // namespace
}  // namespace tools::levels
