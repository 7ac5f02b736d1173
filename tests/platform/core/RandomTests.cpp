#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Random.h"

using engine::core::Random;

namespace {

// What a seed must give, the same with every compiler and standard library: six draws of
// Range(0, 10), four of Range(-200, 200), two over the whole int range, then three of
// Range(0.0f, 1.0f) and two of Range(-1.0f, 1.0f), in that order.
struct Replay {
    std::uint32_t seed;
    std::array<int, 6> digits;
    std::array<int, 4> spread;
    std::array<int, 2> whole;
    std::array<float, 3> unit;
    std::array<float, 2> signed_;
};

const Replay kReplays[] = {
    {1,
     {4, 9, 7, 9, 0, 1},
     {-80, 199, -142, -106},
     {-1750892401, -444182400},
     {0.1862601786851883f, 0.38791075348854065f, 0.3455606997013092f},
     {0.3394920825958252f, -0.20646506547927856f}},
    {42,
     {3, 7, 9, 1, 7, 7},
     {39, 38, -138, -22},
     {-1477492271, -1718094635},
     {0.05808359757065773f, 0.4592488706111908f, 0.866176187992096f},
     {-0.3325827717781067f, 0.20223009586334229f}},
    {2024,
     {5, 7, 6, 7, 1, 5},
     {-183, 157, -118, 194},
     {-1691947072, -1987051205},
     {0.7272401452064514f, 0.7957211136817932f, 0.6794005632400513f},
     {0.3391101360321045f, -0.052308619022369385f}},
};

}  // namespace

TEST(Random, ASeedReplaysThePinnedValues) {
    for (const Replay& replay : kReplays) {
        SCOPED_TRACE("seed " + std::to_string(replay.seed));
        Random::InitState(replay.seed);
        for (int expected : replay.digits) EXPECT_EQ(Random::Range(0, 10), expected);
        for (int expected : replay.spread) EXPECT_EQ(Random::Range(-200, 200), expected);
        for (int expected : replay.whole) EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), expected);
        for (float expected : replay.unit) EXPECT_EQ(Random::Range(0.0f, 1.0f), expected);
        for (float expected : replay.signed_) EXPECT_EQ(Random::Range(-1.0f, 1.0f), expected);
    }
}

TEST(Random, EmptyRangesGiveTheirMinimumWithoutDrawing) {
    Random::InitState(7);
    const int first = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
    EXPECT_EQ(Random::Range(3.5f, -1.0f), 3.5f);
    EXPECT_EQ(Random::Range(0, 1000), first) << "an empty range drew from the generator";
}

TEST(Random, IntegersCoverTheRangeEvenlyAndNeverReachTheMaximum) {
    // Seven values, 70000 draws: each count within 5% of 10000 (about 5 standard deviations).
    Random::InitState(99);
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 70000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++counts[static_cast<std::size_t>(v + 3)];
    }
    for (int count : counts) EXPECT_NEAR(count, 10000, 500);
    // With a span of 3 * 2^30 a plain multiply-shift maps two raw values onto every third
    // result and one onto the others, so those would come up half the time instead of a third.
    const int big = (1 << 30) + (1 << 29);
    long thirds = 0;
    for (int i = 0; i < 30000; ++i) {
        const int v = Random::Range(-big, big);
        ASSERT_GE(v, -big);
        ASSERT_LT(v, big);
        if ((static_cast<long>(v) + big) % 3 == 0) ++thirds;
    }
    EXPECT_NEAR(thirds, 10000, 400);
}

TEST(Random, FloatsStayInsideTheirInclusiveRange) {
    Random::InitState(3);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_LT(lowest, 0.26f);
    EXPECT_GT(highest, 0.74f);
}
