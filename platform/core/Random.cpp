#include "platform/core/Random.h"

namespace engine::core {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Multiply-shift with rejection: the high half of raw * span is a value below span, and
    // dropping the few raw values whose low half falls under 2^32 mod span leaves every value
    // exactly as likely as the others.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    std::uint64_t product = static_cast<std::uint64_t>(Generator()()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Generator()()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Map a 24-bit integer onto [0, 1] inclusive of both ends.
    const auto bits = Generator()() >> 8;
    const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    const float value = minInclusive + (maxInclusive - minInclusive) * unit;
    // Rounding can carry the top of the range just past maxInclusive.
    return value < maxInclusive ? value : maxInclusive;
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine::core
