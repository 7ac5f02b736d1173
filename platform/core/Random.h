#pragma once

#include <cstdint>
#include <random>

namespace engine::core {

// The one random generator of the whole app. Seeded from the clock at start-up, or with
// --seed N, so a headless run or a test replays exactly. Main thread only.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();

private:
    static std::mt19937& Generator();
};

}  // namespace engine::core
