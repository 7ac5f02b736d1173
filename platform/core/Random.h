#pragma once

#include <cstdint>
#include <random>

namespace engine::core {

// The one random generator of the whole app. Seeded from the clock at start-up, or with
// --seed N, so a headless run or a test replays exactly. Main thread only.
//
// A seed gives the same values with every compiler and standard library: the generator is the
// 32-bit Mersenne Twister, whose raw output the C++ standard fixes, and the ranges are mapped
// from that output here rather than by the library's distributions, which differ between
// libraries.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    // Every value is equally likely (one raw draw, rarely more).
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], from 24 bits of one raw draw; returns
    // minInclusive when the range is empty.
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();

private:
    static std::mt19937& Generator();
};

}  // namespace engine::core
