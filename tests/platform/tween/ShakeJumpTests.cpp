/*
 * Runs shakes and jumps through a real TweenManager, stepping it by hand and checking the value
 * the tween writes back through its setter. Shakes draw their offsets from the global random
 * generator, so tests that compare or measure those offsets seed it before creating the tween.
 * Shakes are judged by properties such as corner length, turning angle, per-axis bounds and exact
 * return to the start, while jumps are compared with positions worked out by hand. Getters and
 * setters capture locals by reference, so the value has to stay in scope for as long as the
 * manager is updated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenManager.h"

namespace engine::tween {
namespace {

using core::Random;
using core::Vector2;
using core::Vector3;

// A power of two, so adding steps loses nothing: 8 steps are exactly 1/8 s and 64 steps exactly 1
// s. The corner and apex checks rely on frames falling on those instants.
constexpr float kStep = 1.0f / 64.0f;

// Angle in degrees between two non-zero vectors.
float AngleBetween(Vector3 a, Vector3 b) {
    const float c = Vector3::Dot(a, b) / (a.Magnitude() * b.Magnitude());
    // Rounding can push the quotient of parallel vectors slightly past 1 or -1, where acos returns
    // NaN, so it is clamped first. A zero vector would make the quotient NaN, which fmin turns
    // into 1, and the angle would read as 0 instead of failing.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * 180.0f / core::Mathf::PI;
}

struct ShakeCase {
    const char* name;
    float duration;
    float strength;
    int vibrato;
    float randomness;
    bool fadeOut;
};

// The rows include the edges of the parameters: a vibrato of 0, a randomness of 0, and shakes that
// keep full strength to the end. Even with no vibrato the value is expected to move.
const ShakeCase kShakes[] = {
    {"PressedCell", 0.3f, 0.4f, 10, 90.0f, true}, {"GateField", 0.3f, 0.5f, 1, 0.2f, true},
    {"RefusedField", 0.2f, 0.5f, 1, 0.0f, true},  {"Camera", 0.2f, 0.2f, 5, 90.0f, true},
    {"Steady", 1.0f, 2.0f, 20, 180.0f, false},    {"NoVibrato", 0.5f, 1.0f, 0, 45.0f, false},
};

TEST(Shake, ReturnsExactlyToItsStart) {
    for (const ShakeCase& c : kShakes) {
        // Seeding inside the loop makes a row's offsets independent of the rows before it, so
        // reordering the table changes no result.
        Random::InitState(1234);
        TweenManager tweens;
        Vector3 scale{1.0f, 1.0f, 1.0f};
        Vector2 anchored{-3.5f, 12.25f};
        int completes = 0;
        // A shake that did nothing would also finish at its start, so these flags record that some
        // frame really displaced the value.
        bool moved3 = false;
        bool moved2 = false;
        tweens
            .Shake([&] { return scale; }, [&](Vector3 v) { scale = v; }, c.duration, c.strength,
                   c.vibrato, c.randomness, c.fadeOut)
            .OnUpdate([&] {
                moved3 = moved3 || !(scale == Vector3{1.0f, 1.0f, 1.0f});
            })
            .OnComplete([&] { ++completes; });
        tweens
            .Shake([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, c.duration,
                   c.strength, c.vibrato, c.randomness, c.fadeOut)
            .OnUpdate([&] {
                moved2 = moved2 || !(anchored == Vector2{-3.5f, 12.25f});
            });
        // 100 frames of 1/60 s are about 1.67 s, beyond the longest row of 1 s, so both tweens
        // have finished and left the manager.
        for (int i = 0; i < 100; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_TRUE(moved3) << c.name;
        EXPECT_TRUE(moved2) << c.name;
        // Compared without a margin: the last write has to be the start value itself, not a sum of
        // offsets that nearly cancels.
        EXPECT_EQ(scale, (Vector3{1.0f, 1.0f, 1.0f})) << c.name;
        EXPECT_EQ(anchored, (Vector2{-3.5f, 12.25f})) << c.name;
        EXPECT_EQ(completes, 1) << c.name;
        EXPECT_EQ(tweens.ActiveCount(), 0u) << c.name;
    }
}

TEST(Shake, KilledWithCompletionItIsBackAtItsStart) {
    TweenManager tweens;
    Vector3 p{2, 3, 4};
    auto h = tweens.Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 1.0f, 1.0f);
    for (int i = 0; i < 10; ++i) tweens.Update(kStep, kStep);
    // Ten steps are about 0.16 s into a one-second shake. If the value were still at its start
    // here, the check after the kill would prove nothing.
    ASSERT_FALSE(p == (Vector3{2, 3, 4}));
    h.Kill(true);
    EXPECT_EQ(p, (Vector3{2, 3, 4}));
}

// Shakes of one second with seven offsets: the zig-zag's corners fall on multiples of
// 1/8 s, so the value there is exactly start + corner.
class ShakeCorners : public ::testing::Test {
protected:
    // Returns the displacement from `start` at 1/8, 2/8 up to 7/8 s, which are the seven corners;
    // the last eighth, the way home, is not played. Vector2 results are widened to Vector3 so the
    // angle helper serves both. The offsets depend on the random state, so callers seed before
    // calling.
    template <class V>
    std::vector<Vector3> Corners(float strength, float randomness, bool fadeOut, V start) {
        TweenManager tweens;
        V value = start;
        tweens.Shake([&] { return value; }, [&](V v) { value = v; }, 1.0f, strength, 7, randomness,
                     fadeOut);
        std::vector<Vector3> corners;
        for (int k = 1; k <= 7; ++k) {
            for (int i = 0; i < 8; ++i) tweens.Update(kStep, kStep);
            if constexpr (std::is_same_v<V, Vector2>) {
                corners.push_back(Vector3(value - start));
            } else {
                corners.push_back(value - start);
            }
        }
        return corners;
    }
};

TEST_F(ShakeCorners, WithoutRandomnessItGoesBackAndForthAndFadesOut) {
    Random::InitState(99);
    // With strength 0.6 the lengths run from 0.6 at k = 0 down to 0.6 / 7, about 0.086, at k = 6.
    const auto corners = Corners(0.6f, 0.0f, true, Vector2{5, 5});
    for (int k = 0; k < 7; ++k) {
        // Offset k has strength x (7 - k) / 7 when fading out.
        EXPECT_NEAR(corners[k].Magnitude(), 0.6f * static_cast<float>(7 - k) / 7.0f, 1e-4f) << k;
        EXPECT_EQ(corners[k].z, 0.0f);
        if (k > 0) {
            // With zero randomness a corner points exactly opposite to the one before it.
            EXPECT_NEAR(AngleBetween(corners[k], corners[k - 1]), 180.0f, 0.05f) << k;
        }
    }
}

TEST_F(ShakeCorners, WithoutFadeOutEveryOffsetHasFullStrength) {
    Random::InitState(5);
    for (const Vector3& c : Corners(0.25f, 90.0f, false, Vector3{1, 1, 1})) {
        EXPECT_NEAR(c.Magnitude(), 0.25f, 1e-4f);
    }
}

// A turn is measured against the negated previous corner, the direct way back: 0 degrees is a full
// reversal, and the randomness is the largest deviation from it. With randomness 20, a new corner
// lies between 160 and 180 degrees from the last one.
TEST_F(ShakeCorners, RandomnessBoundsHowFarEachTurnLeavesTheWayBack) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (float randomness : {20.0f, 90.0f}) {
            Random::InitState(seed);
            const auto flat = Corners(1.0f, randomness, false, Vector2{});
            // Seeded again so the 3D shake begins from the same random state as the 2D one,
            // however many numbers the first run drew.
            Random::InitState(seed);
            const auto space = Corners(1.0f, randomness, false, Vector3{});
            float widest = 0.0f;
            for (int k = 1; k < 7; ++k) {
                const float turn2 = AngleBetween(flat[k], -flat[k - 1]);
                const float turn3 = AngleBetween(space[k], -space[k - 1]);
                EXPECT_LE(turn2, randomness + 0.05f) << "seed " << seed;
                EXPECT_LE(turn3, randomness + 0.05f) << "seed " << seed;
                widest = std::fmax(widest, std::fmax(turn2, turn3));
            }
            // Over 12 turns some use a good part of the freedom they have.
            EXPECT_GT(widest, randomness * 0.3f) << "seed " << seed;
        }
    }
}

TEST(Shake, StrengthPerAxisBoundsEveryFrame) {
    Random::InitState(42);
    TweenManager tweens;
    const Vector3 start{10, 20, 30};
    Vector3 p = start;
    tweens.Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 0.5f, Vector3{0.5f, 0.0f, 0.2f}, 30,
                 90.0f, false);
    float maxX = 0.0f;
    float maxZ = 0.0f;
    // The shake lasts 32 steps, so the last 8 of these 40 also show that nothing moves the value
    // after it has ended.
    for (int i = 0; i < 40; ++i) {
        tweens.Update(kStep, kStep);
        const Vector3 d = p - start;
        ASSERT_LE(std::fabs(d.x), 0.5f + 1e-4f);
        // An axis with strength 0 has to stay exactly still, hence no margin here.
        ASSERT_EQ(d.y, 0.0f);
        ASSERT_LE(std::fabs(d.z), 0.2f + 1e-4f);
        maxX = std::fmax(maxX, std::fabs(d.x));
        maxZ = std::fmax(maxZ, std::fabs(d.z));
    }
    // Frames need not hit the corners, so the peaks are only required to reach a modest share of
    // the strength, enough to show that both axes shake.
    EXPECT_GT(maxX, 0.1f);
    EXPECT_GT(maxZ, 0.02f);
    EXPECT_EQ(p, start);
}

TEST(Shake, ReplaysWithTheSameSeed) {
    // Plays a whole 0.5 s shake in 32 steps and returns x and y interleaved. The fresh manager and
    // start value leave the seed as the one thing that differs between calls.
    auto path = [](std::uint32_t seed) {
        Random::InitState(seed);
        TweenManager tweens;
        Vector2 p{};
        tweens.Shake([&] { return p; }, [&](Vector2 v) { p = v; }, 0.5f, 1.0f, 10, 90.0f, true);
        std::vector<float> xs;
        for (int i = 0; i < 32; ++i) {
            tweens.Update(kStep, kStep);
            xs.push_back(p.x);
            xs.push_back(p.y);
        }
        return xs;
    };
    EXPECT_EQ(path(7), path(7));
    // Without this, a shake that never used the random generator would pass the comparison above.
    EXPECT_NE(path(7), path(8));
}

TEST(Shake, StartsFromTheValueAtItsStart) {
    TweenManager tweens;
    Vector3 p{0, 0, 0};
    tweens.Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 0.25f, 0.1f).SetDelay(0.125f);
    // Changed after creation but before the delay ends. Had the start been read at creation, the
    // value would shake around the origin, about 12 units from {7, 7, 7}.
    p = {7, 7, 7};
    for (int i = 0; i < 12; ++i) {
        tweens.Update(kStep, kStep);
        // A strength of 0.1 on three axes allows a displacement of up to 0.1 x sqrt(3), about
        // 0.173.
        ASSERT_LE((p - Vector3{7, 7, 7}).Magnitude(), 0.1f * std::sqrt(3.0f) + 1e-4f);
    }
    for (int i = 0; i < 20; ++i) tweens.Update(kStep, kStep);
    EXPECT_EQ(p, (Vector3{7, 7, 7}));
}

// Jumps: a straight path with parabolic hops on top.
struct JumpSample {
    // In seconds of a one-second jump, so it is also the fraction played. Values are multiples of
    // 1/64 so that a frame lands on them.
    float at;
    Vector3 expected;
};

struct JumpCase {
    const char* name;
    Vector3 start;
    Vector3 end;
    float power;
    int jumps;
    Ease ease;
    std::vector<JumpSample> samples;
};

TEST(Jump, FollowsItsArcs) {
    // The expected height is the path's y plus 4 x power x u x (1 - u), where u is the progress
    // within the current hop. OneHop at 0.25 s gives 4 x 2 x 0.25 x 0.75 = 1.5. TwoHops at 0.25 s
    // is halfway through its first hop: 0.5 from the path plus a full hop of 1 gives 1.5.
    const JumpCase cases[] = {
        {"OneHop",
         {0, 0, 0},
         {4, 0, 0},
         2.0f,
         1,
         Ease::Linear,
         {{0.25f, {1, 1.5f, 0}}, {0.5f, {2, 2, 0}}, {0.75f, {3, 1.5f, 0}}, {1.0f, {4, 0, 0}}}},
        {"TwoHops",
         {0, 0, 0},
         {4, 2, 0},
         1.0f,
         2,
         Ease::Linear,
         {{0.25f, {1, 1.5f, 0}}, {0.5f, {2, 1, 0}}, {0.75f, {3, 2.5f, 0}}, {1.0f, {4, 2, 0}}}},
        // In place, as a character hops on the spot while the world moves under it.
        {"InPlace",
         {1, -3, 5},
         {1, -3, 5},
         0.5f,
         1,
         Ease::OutQuad,
         {{0.5f, {1, -2.5f, 5}}, {0.25f, {1, -3.0f + 0.375f, 5}}, {1.0f, {1, -3, 5}}}},
        // The easing shapes the path; the hops keep their rhythm in time.
        {"EasedPath",
         {0, 0, 0},
         {4, 0, 0},
         2.0f,
         1,
         Ease::OutQuad,
         {{0.5f, {3, 2, 0}}, {1.0f, {4, 0, 0}}}},
        {"FallingAway",
         {0, 0, 0},
         {-4, -8, 2},
         2.0f,
         1,
         Ease::Linear,
         {{0.5f, {-2, -2, 1}}, {1.0f, {-4, -8, 2}}}},
    };
    for (const JumpCase& c : cases) {
        for (const JumpSample& s : c.samples) {
            // A new jump is played for each sample, so samples need not be in time order.
            TweenManager tweens;
            Vector3 p = c.start;
            tweens.Jump([&] { return p; }, [&](Vector3 v) { p = v; }, c.end, c.power, c.jumps, 1.0f)
                .SetEase(c.ease);
            const int frames = static_cast<int>(s.at / kStep);
            for (int i = 0; i < frames; ++i) tweens.Update(kStep, kStep);
            EXPECT_NEAR(p.x, s.expected.x, 1e-5f) << c.name << " at " << s.at;
            EXPECT_NEAR(p.y, s.expected.y, 1e-5f) << c.name << " at " << s.at;
            EXPECT_NEAR(p.z, s.expected.z, 1e-5f) << c.name << " at " << s.at;
            if (s.at == 1.0f) {
                // The margins above would accept a near miss, but the landing has to be the end
                // value itself.
                EXPECT_EQ(p, c.end) << c.name;
            }
        }
    }
}

TEST(Jump, TwoDimensionalJumpAndCompletion) {
    TweenManager tweens;
    Vector2 p{0, 0};
    int completes = 0;
    auto h = tweens.Jump([&] { return p; }, [&](Vector2 v) { p = v; }, Vector2{2, 0}, 3.0f, 1, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completes; });
    for (int i = 0; i < 32; ++i) tweens.Update(kStep, kStep);
    // Half a second in, the jump is at its apex: half of the 2 units across and the full power of
    // 3 up. The kill then has to bring y back down to 0 as well as x to 2.
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 3.0f, 1e-6f);
    h.Kill(true);
    EXPECT_EQ(p, (Vector2{2, 0}));
    EXPECT_EQ(completes, 1);
}

TEST(Jump, NeverBelowItsPathAndAtLeastOneHop) {
    TweenManager tweens;
    Vector3 p{0, 0, 0};
    // Start and end are equal, so y is the height of the hop alone. Its apex falls on step 32,
    // which is why the top can be compared with the full power.
    tweens.Jump([&] { return p; }, [&](Vector3 v) { p = v; }, Vector3{0, 0, 0}, 1.0f, 0, 1.0f);
    float top = 0.0f;
    for (int i = 0; i < 64; ++i) {
        tweens.Update(kStep, kStep);
        ASSERT_GE(p.y, 0.0f);
        top = std::fmax(top, p.y);
    }
    EXPECT_FLOAT_EQ(top, 1.0f);  // a hop count of 0 still makes one hop
    EXPECT_EQ(p, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace engine::tween
