/*
 * Evaluates colour gradients at chosen times: inside, at and outside the keys, with unsorted or
 * missing keys, with two keys at the same time and with NaN as the time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/fx/Gradient.h"

namespace engine::fx {
namespace {

using core::Color;

TEST(Gradient, BlendsBetweenKeysAndHoldsBeyondThem) {
    const Gradient g({{0.75f, {0, 0, 1, 1}}, {0.25f, {1, 0, 0, 1}}});  // keys out of order
    struct Case {
        float t;
        Color expected;
    };
    // At 0.5, halfway from the key at 0.25 to the one at 0.75, red and blue are half each. NaN
    // gives the colour of the earliest key.
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 1}},
        {0.0f, {1, 0, 0, 1}},
        {0.25f, {1, 0, 0, 1}},
        {0.5f, {0.5f, 0, 0.5f, 1}},
        {0.75f, {0, 0, 1, 1}},
        {2.0f, {0, 0, 1, 1}},
        {std::numeric_limits<float>::quiet_NaN(), {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Color got = g.Evaluate(c.t);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << "t " << c.t;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << "t " << c.t;
    }
}

TEST(Gradient, NoKeysIsWhiteAndEqualTimesDoNotDivideByZero) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    const Gradient step({{0.5f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}});
    // Two keys at one time leave a span of zero to divide by. Which colour holds exactly there is
    // left open: it just must not be NaN, and past it the later key applies.
    const Color at = step.Evaluate(0.5f);
    EXPECT_FALSE(std::isnan(at.r));
    EXPECT_EQ(step.Evaluate(0.6f), (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace engine::fx
