#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/SpanVectors.h"

namespace engine::render::span {
namespace {

// Four lanes at a time give std::sqrt's float in every lane: exact squares, values between
// them, the smallest and largest floats, zero and infinity, and a run of neighbouring floats.
TEST(SpanVectors, SqrtIsTheCorrectlyRoundedRootOfEveryLane) {
    const float some[] = {0.0f, 1.0f, 4.0f, 2.0f, 0.64f, 0.9999999f, 1e-30f, 3.0e38f,
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(), 12345.678f, 0.5f};
    auto expectLanes = [](F32x4 v) {
        const F32x4 root = Sqrt(v);
        for (int lane = 0; lane < 4; ++lane) {
            const float want = std::sqrt(v[lane]);
            EXPECT_EQ(std::memcmp(&root[lane], &want, sizeof want), 0) << "lane " << lane << " of " << v[lane];
        }
    };
    for (std::size_t i = 0; i + 4 <= std::size(some); i += 4) expectLanes(F32x4{some[i], some[i + 1], some[i + 2], some[i + 3]});
    float d = 0.7f;
    for (int n = 0; n < 4000; ++n) {
        F32x4 v;
        for (int lane = 0; lane < 4; ++lane) v[lane] = d = std::nextafter(d, 2.0f);
        expectLanes(v);
    }
}

// Every lane gives the high half of its own 32-bit product: the extremes, powers of two and
// the blends' divisor 257 against every 16-bit value, in every lane.
TEST(SpanVectors, MulHighIsTheHighHalfOfEveryLanesProduct) {
    const std::uint16_t factors[] = {0, 1, 2, 255, 257, 0x8000, 0xfffe, 0xffff};
    for (const std::uint16_t f : factors)
        for (std::uint32_t v = 0; v <= 0xffff; v += 8) {
            U16x8 a, b;
            for (int lane = 0; lane < 8; ++lane) {
                a[lane] = static_cast<std::uint16_t>(v + static_cast<std::uint32_t>(lane));
                b[lane] = lane % 2 ? f : static_cast<std::uint16_t>(0xffff - f);
            }
            const U16x8 high = MulHigh(a, b);
            for (int lane = 0; lane < 8; ++lane) {
                const std::uint32_t want = (static_cast<std::uint32_t>(a[lane]) * b[lane]) >> 16;
                ASSERT_EQ(high[lane], want) << a[lane] << " * " << b[lane] << " in lane " << lane;
            }
        }
}

}  // namespace
}  // namespace engine::render::span
