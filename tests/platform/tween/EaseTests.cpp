#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/tween/Ease.h"

namespace engine::tween {
namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    float expected;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
};

// Expected values worked out by hand from the textbook formulas, e.g.
// OutBack(0.5) = 1 + (-0.5)^2 * ((s + 1) * (-0.5) + s) with s = 1.70158.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.5f, 0.5f},
    {"Linear", Ease::Linear, 0.25f, 0.25f},
    {"InQuad", Ease::InQuad, 0.5f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
    {"OutQuad", Ease::OutQuad, 0.25f, 0.4375f},
    {"InOutQuad", Ease::InOutQuad, 0.5f, 0.5f},
    {"InOutQuad", Ease::InOutQuad, 0.25f, 0.125f},
    {"InOutQuad", Ease::InOutQuad, 0.75f, 0.875f},
    {"InCubic", Ease::InCubic, 0.5f, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.5f, 0.5f},
    {"InOutCubic", Ease::InOutCubic, 0.25f, 0.0625f},
    {"InOutCubic", Ease::InOutCubic, 0.75f, 0.9375f},
    {"InBack", Ease::InBack, 0.5f, -0.0876975f},
    {"OutBack", Ease::OutBack, 0.5f, 1.0876975f},
    {"InOutBack", Ease::InOutBack, 0.5f, 0.5f},
    {"InOutBack", Ease::InOutBack, 0.25f, -0.0996818f},
    {"InOutBack", Ease::InOutBack, 0.75f, 1.0996818f},
    // With no overshoot the Back curves turn into the cubic ones.
    {"OutBack s=0", Ease::OutBack, 0.5f, 0.875f, 0.0f},
    {"InBack s=0", Ease::InBack, 0.5f, 0.125f, 0.0f},
    {"OutBounce", Ease::OutBounce, 0.5f, 0.765625f},
    {"OutBounce", Ease::OutBounce, 0.2f, 0.3025f},
    {"OutBounce", Ease::OutBounce, 0.75f, 0.97265625f},
    {"OutBounce", Ease::OutBounce, 0.9f, 0.988125f},
    {"OutBounce", Ease::OutBounce, 0.95f, 0.98453125f},
    {"InBounce", Ease::InBounce, 0.5f, 0.234375f},
    {"InBounce", Ease::InBounce, 0.8f, 0.6975f},
    {"InOutBounce", Ease::InOutBounce, 0.5f, 0.5f},
    {"InOutBounce", Ease::InOutBounce, 0.25f, 0.1171875f},
    {"InOutBounce", Ease::InOutBounce, 0.75f, 0.8828125f},
    // Default overshoot rounds to two flashes: up, down, up in three equal strokes.
    {"Flash", Ease::Flash, 1.0f / 3.0f, 1.0f},
    {"Flash", Ease::Flash, 0.5f, 0.5f},
    {"Flash", Ease::Flash, 2.0f / 3.0f, 0.0f},
    {"Flash", Ease::Flash, 5.0f / 6.0f, 0.5f},
    {"Flash x1", Ease::Flash, 0.25f, 0.25f, 1.0f},
    // Three flashes whose fall-backs settle: depths 5/6 then 4/6.
    {"Flash x3 settling", Ease::Flash, 0.3f, 1.0f - 5.0f / 12.0f, 3.0f, 0.5f},
    {"Flash x3 settling", Ease::Flash, 0.5f, 1.0f / 6.0f + 5.0f / 12.0f, 3.0f, 0.5f},
    {"Flash x3 settling", Ease::Flash, 0.6f, 1.0f, 3.0f, 0.5f},
    {"Flash x3 settling", Ease::Flash, 0.7f, 1.0f - 4.0f / 12.0f, 3.0f, 0.5f},
    // Growing flashes: depths 4/6 then 5/6.
    {"Flash x3 growing", Ease::Flash, 0.3f, 1.0f - 4.0f / 12.0f, 3.0f, -0.5f},
    {"Flash x3 growing", Ease::Flash, 0.7f, 1.0f - 5.0f / 12.0f, 3.0f, -0.5f},
};

TEST(Ease, HitsKnownValuesInside) {
    for (const EaseCase& c : kCases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t, c.overshoot, c.period), c.expected, 2e-5f)
            << c.name << " at " << c.t;
    }
}

const Ease kAll[] = {Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                     Ease::InCubic,     Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,
                     Ease::OutBack,     Ease::InOutBack, Ease::InBounce,   Ease::OutBounce,
                     Ease::InOutBounce, Ease::Flash};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    const float overshoots[] = {kDefaultOvershoot, 0.0f, 3.0f, 7.4f};
    for (Ease ease : kAll) {
        for (float s : overshoots) {
            const std::string what = "ease " + std::to_string(static_cast<int>(ease)) +
                                     " overshoot " + std::to_string(s);
            EXPECT_EQ(EaseValue(ease, 0.0f, s, 0.3f), 0.0f) << what;
            EXPECT_EQ(EaseValue(ease, 1.0f, s, 0.3f), 1.0f) << what;
            // Outside 0..1 the curve holds its ends, and NaN counts as the start.
            EXPECT_EQ(EaseValue(ease, -2.0f, s), 0.0f) << what;
            EXPECT_EQ(EaseValue(ease, 5.0f, s), 1.0f) << what;
            EXPECT_EQ(EaseValue(ease, std::numeric_limits<float>::quiet_NaN(), s), 0.0f) << what;
        }
    }
}

TEST(Ease, CurvesWithoutOvershootStayInsideZeroToOne) {
    const Ease bounded[] = {Ease::Linear,    Ease::InQuad,      Ease::OutQuad,    Ease::InOutQuad,
                            Ease::InCubic,   Ease::OutCubic,    Ease::InOutCubic, Ease::InBounce,
                            Ease::OutBounce, Ease::InOutBounce, Ease::Flash};
    for (Ease ease : bounded) {
        for (int i = 0; i <= 1000; ++i) {
            const float v = EaseValue(ease, static_cast<float>(i) / 1000.0f);
            ASSERT_GE(v, -1e-6f) << static_cast<int>(ease) << " at " << i;
            ASSERT_LE(v, 1.0f + 1e-6f) << static_cast<int>(ease) << " at " << i;
        }
    }
}

TEST(Ease, BackCurvesOvershootOnTheirSide) {
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        lowest = std::min(lowest, EaseValue(Ease::InBack, t));
        highest = std::max(highest, EaseValue(Ease::OutBack, t));
    }
    // About 10 % with the default overshoot.
    EXPECT_NEAR(lowest, -0.1f, 0.01f);
    EXPECT_NEAR(highest, 1.1f, 0.01f);
}

TEST(Ease, FlashCountsAreWholeAndBounded) {
    // 2.4 flashes round to 2, so the curve is back at the start two thirds of the way.
    EXPECT_NEAR(EaseValue(Ease::Flash, 2.0f / 3.0f, 2.4f), 0.0f, 1e-5f);
    // Absurd counts are capped instead of overflowing; the curve still ends on 1.
    EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, 1e30f), 1.0f);
    const float v = EaseValue(Ease::Flash, 0.5f, 1e30f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    // Negative counts behave like a single flash (a straight line).
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.3f, -4.0f), 0.3f, 1e-6f);
}

}  // namespace
}  // namespace engine::tween
