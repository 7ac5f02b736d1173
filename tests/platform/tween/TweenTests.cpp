/*
 * Covers the behaviour of tweens and their handles: easing, delays, loops, clocks, pausing,
 * killing, guards, and callbacks that change the manager while it is updating. Most tests start a
 * tween through the fixture, advance it with Run in exact steps, and compare the written value and
 * callback counts with figures worked out by hand. A handle does not own its tween, so it can
 * outlast both the tween and the manager. Handles captured by a tween's own callback are declared
 * before the tween is created and assigned before the first update runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace engine::tween {
namespace {

using core::Color;
using core::LogCapture;
using core::Vector2;
using core::Vector3;
using core::Vector4;

// Frame steps are binary fractions of a second so that sums of them are exact and a test
// can say "at 0.5 s" without a rounding margin.
constexpr float kStep = 1.0f / 64.0f;

// Supplies a manager and one float to animate. Tests that need their own lifetime or several
// independent runs create a local manager instead.
class TweenTest : public ::testing::Test {
protected:
    // Tweens the fixture's float to `end` from whatever it holds when the tween starts, and
    // returns the handle so settings can be chained. Several of these at once write to the same
    // float.
    TweenHandle Value(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Advances by `seconds` in frame steps of kStep (both clocks alike).
    void Run(float seconds) {
        // Rounded rather than truncated, so a sum of seconds that comes out slightly low does not
        // lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) tweens.Update(kStep, kStep);
    }

    TweenManager tweens;
    float value = 0.0f;
};

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    Value(1.0f, 1.0f);
    Run(0.5f);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
    auto h = Value(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    value = 2.0f;  // set after creation, before the start
    Run(0.125f);
    value = 4.0f;  // still in the delay
    Run(0.125f + 0.5f);
    // Half of the way from 4 to 10 is 7. Reading the start at creation would give 5, and reading
    // it at the first update would give 6.
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, LandsExactlyOnTheEndValueWithEveryEase) {
    const Ease eases[] = {Ease::Linear,    Ease::OutQuad,   Ease::InOutCubic, Ease::OutBack,
                          Ease::InOutBack, Ease::OutBounce, Ease::Flash};
    for (Ease ease : eases) {
        TweenManager local;
        float f = 0.1f;
        Vector3 v{0.1f, 0.2f, 0.3f};
        Color c{0.1f, 0.3f, 0.7f, 0.9f};
        local.To([&] { return f; }, [&](float x) { f = x; }, 0.7f, 0.3f).SetEase(ease);
        local.To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{0.7f, -1.3f, 9.1f}, 0.3f)
            .SetEase(ease);
        local.To([&] { return c; }, [&](Color x) { c = x; }, Color{0.9f, 0.7f, 0.3f, 0.1f}, 0.3f)
            .SetEase(ease);
        // Neither 0.05 nor 0.3 is exact in binary, so the end falls inside a frame instead of on
        // its edge.
        for (int i = 0; i < 7; ++i) local.Update(0.05f, 0.05f);  // 0.35 s, past the end
        // Compared without a margin, because start + (end - start) computed in floats can miss the
        // end by a rounding error, and some of these curves overshoot or bounce on their way
        // there.
        EXPECT_EQ(f, 0.7f) << static_cast<int>(ease);
        EXPECT_EQ(v, (Vector3{0.7f, -1.3f, 9.1f})) << static_cast<int>(ease);
        EXPECT_EQ(c, (Color{0.9f, 0.7f, 0.3f, 0.1f})) << static_cast<int>(ease);
        EXPECT_EQ(local.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, VectorAndColorValuesMoveComponentwise) {
    Vector2 a{0, 0};
    Vector4 m{0, 0, 0, 0};
    Color c{0, 0, 0, 0};
    tweens.To([&] { return a; }, [&](Vector2 v) { a = v; }, Vector2{2, -4}, 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return m; }, [&](Vector4 v) { m = v; }, Vector4{1, 2, 3, 4}, 1.0f)
        .SetEase(Ease::InQuad);
    tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 1}, 1.0f);
    // Halfway, linear gives 0.5, InQuad gives 0.25 and the default OutQuad gives 0.75 of the
    // distance. These are binary fractions, so exact comparison works.
    Run(0.5f);
    EXPECT_EQ(a, (Vector2{1, -2}));
    EXPECT_EQ(m, (Vector4{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(c, (Color{0.75f, 0.375f, 0, 0.75f}));
}

TEST_F(TweenTest, OvershootParameterAndAuthoredCurves) {
    float back = 0.0f;
    tweens.To([&] { return back; }, [&](float v) { back = v; }, 1.0f, 1.0f)
        .SetEase(Ease::OutBack, 0.0f);
    // An easing can be any function of progress from 0 to 1: at 0.5 the fourth power is 0.0625.
    // OutCubic at the same point is 1 - 0.5^3 = 0.875.
    Value(1.0f, 1.0f).SetEase([](float t) { return t * t * t * t; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(back, 0.875f);  // OutBack without overshoot is OutCubic
    EXPECT_FLOAT_EQ(value, 0.0625f);
}

TEST_F(TweenTest, DelayHoldsTheValueAndStartsOnTime) {
    int starts = 0;
    int completes = 0;
    Value(1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++starts; })
        .OnComplete([&] { ++completes; });
    value = 0.0f;
    // One step short of the delay, so the next step lands exactly on its end.
    Run(0.5f - kStep);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    Run(kStep);  // the delay is over exactly now
    EXPECT_EQ(starts, 1);
    // The tween has started but has played no time yet, so it still shows its start value.
    EXPECT_EQ(value, 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f - kStep);
    EXPECT_EQ(completes, 0);
    Run(kStep);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TimePastTheDelayInTheSameFrameCounts) {
    Value(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    tweens.Update(0.5f, 0.5f);
    // The frame covers 0.5 s and the delay uses 0.25 s of it; the remaining 0.25 s is played at
    // once rather than dropped.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, StarsPopInOneAfterAnother) {
    // Three pop-ins with growing delays; each one's OnStart (its sound) comes when it
    // begins to move, and they finish in order.
    std::vector<float> scale(3, 0.0f);
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        tweens
            .To([&scale, i] { return scale[i]; }, [&scale, i](float v) { scale[i] = v; }, 1.0f,
                0.25f)
            .SetDelay(0.25f * static_cast<float>(i))
            .OnStart([&events, i] { events.push_back("start " + std::to_string(i)); })
            .OnComplete([&events, i] { events.push_back("done " + std::to_string(i)); });
    }
    Run(0.375f);
    EXPECT_EQ(scale[0], 1.0f);
    EXPECT_GT(scale[1], 0.0f);
    EXPECT_EQ(scale[2], 0.0f);
    Run(0.5f);
    // "done 0" and "start 1" both fall on the frame at 0.25 s, so this order also shows that
    // tweens are updated in the order they were created.
    const std::vector<std::string> expected = {"start 0", "done 0",  "start 1",
                                               "done 1",  "start 2", "done 2"};
    EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndOnTheNextUpdate) {
    int completes = 0;
    Value(5.0f, 0.0f).OnComplete([&] { ++completes; });
    // Creating the tween writes nothing, even with no duration. The end is set by the next update,
    // and a frame of zero length is enough.
    EXPECT_EQ(value, 0.0f);
    tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RestartLoops) {
    int steps = 0;
    int completes = 0;
    auto h = Value(1.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetLoops(3)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { ++completes; });
    Run(1.25f);
    // 1.25 s is a quarter into the second loop, with one loop finished.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(steps, 1);
    Run(1.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_EQ(completes, 0);
    Run(0.25f);
    // After the last loop the value stays on the end instead of wrapping to the start. That loop
    // counts as a step too, so there are three steps and one completion.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, YoyoLoopsPlayEverySecondLoopBackwards) {
    // `at` is in seconds of one-second loops. At 1.75 s a quarter of the way back remains, and
    // OutQuad of 0.25 is 1 - 0.75^2 = 0.4375, so the return replays the forward curve in reverse
    // rather than easing anew.
    struct Case {
        int loops;
        float at;
        float expected;
    };
    const Case cases[] = {
        {2, 0.5f, 0.75f},                      // OutQuad forwards
        {2, 1.5f, 0.75f},                      // the same curve mirrored on the way back
        {2, 1.75f, 0.4375f}, {2, 3.0f, 0.0f},  // an even count ends where it started
        {3, 3.0f, 1.0f},                       // an odd count ends at the end value
        {3, 2.5f, 0.75f},
    };
    for (const Case& c : cases) {
        TweenManager local;
        float v = 0.0f;
        local.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
            .SetLoops(c.loops, LoopType::Yoyo);
        // The times are multiples of 1/64, so truncation drops nothing.
        const int frames = static_cast<int>(c.at / kStep);
        for (int i = 0; i < frames; ++i) local.Update(kStep, kStep);
        EXPECT_FLOAT_EQ(v, c.expected) << c.loops << " loops at " << c.at;
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int completes = 0;
    auto h = Value(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; });
    // Frames of 0.5625 s do not divide a loop evenly, so the wrap has to carry the remainder over:
    // 100 frames are 56.25 s.
    for (int i = 0; i < 100; ++i) tweens.Update(0.5625f, 0.5625f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FLOAT_EQ(value, 0.25f);  // 56.25 s is a quarter into a loop
    h.Kill(true);
    // An endless tween has no last loop, so completing it goes to the end value of a single loop.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, EndlessYoyoCompletesOnTheEndValue) {
    auto h = Value(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Run(1.5f);  // on the way back
    h.Complete();
    // The tween was heading back to 0, but completion still chooses the end value over the place
    // the current loop was going.
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, UnscaledTweensRunOnRealTime) {
    float real = 0.0f;
    tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(TweenTime::Unscaled);
    Value(1.0f, 1.0f).SetEase(Ease::Linear);
    // The first argument is scaled game time and the second is real time; a tween advances by one
    // of the two.
    tweens.Update(0.0f, 0.5f);  // the game is paused (time scale 0)
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_EQ(value, 0.0f);
    tweens.Update(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, BadFrameTimesAreIgnored) {
    Value(1.0f, 1.0f).SetEase(Ease::Linear);
    // A good frame comes first, so the check can tell an ignored frame from one that reset the
    // tween. The negative, NaN and infinite times after it must leave the value at 0.25.
    tweens.Update(0.25f, 0.25f);
    tweens.Update(-1.0f, -1.0f);
    tweens.Update(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    tweens.Update(std::numeric_limits<float>::infinity(), 0.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// Kill with and without completion, on a running tween and on one still in its delay.
struct KillCase {
    const char* name;
    bool complete;
    // In seconds. The test kills after 0.5 s, so a delay of 1 means the tween has not started.
    float delay;
    float expectedValue;
    // Completing a tween that is still in its delay runs OnStart before OnComplete, so this is 1
    // for InDelayCompleted and 0 for InDelay.
    int expectedStarts;
    int expectedCompletes;
};

// Adds the table row to the fixture so that the kill test can use its helpers.
class KillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, RunsOnCompleteOnlyWhenCompleting) {
    const KillCase& c = GetParam();
    int starts = 0;
    int completes = 0;
    int kills = 0;
    auto h = Value(1.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetDelay(c.delay)
                 .OnStart([&] { ++starts; })
                 .OnComplete([&] { ++completes; })
                 .OnKill([&] { ++kills; });
    Run(0.5f);
    h.Kill(c.complete);
    EXPECT_FLOAT_EQ(value, c.expectedValue);
    EXPECT_EQ(starts, c.expectedStarts);
    EXPECT_EQ(completes, c.expectedCompletes);
    // OnKill runs once whichever way the tween ends, including when the kill completes it.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(h.IsActive());
    // Nothing more happens: not on later frames, not on a second kill or a completion.
    h.Kill(true);
    h.Complete();
    Run(2.0f);
    EXPECT_FLOAT_EQ(value, c.expectedValue);
    EXPECT_EQ(completes, c.expectedCompletes);
    EXPECT_EQ(kills, 1);
}

// The last argument names each case after its row. GoogleTest requires such names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tween, KillTest,
                         ::testing::Values(KillCase{"Running", false, 0.0f, 0.5f, 1, 0},
                                           KillCase{"RunningCompleted", true, 0.0f, 1.0f, 1, 1},
                                           KillCase{"InDelay", false, 1.0f, 0.0f, 0, 0},
                                           KillCase{"InDelayCompleted", true, 1.0f, 1.0f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, PauseHoldsTheTween) {
    auto h = Value(1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // A full second would finish the tween if time still counted. Afterwards it resumes from 0.25,
    // so paused time is not made up either.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, DeadHandlesAreNoOps) {
    // An empty handle takes the same calls as a live one. Setters still return a handle, so a
    // chain needs no check in the middle.
    TweenHandle empty;
    empty.SetEase(Ease::OutBack).SetDelay(1.0f).OnComplete([] {}).Kill(true);
    empty.Complete();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(empty.IsPlaying());

    int completes = 0;
    auto h = Value(1.0f, 0.25f).OnComplete([&] { ++completes; });
    Run(0.5f);
    ASSERT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(h.Get(), nullptr);  // dropped by the manager, not kept by the handle
    // If the dead tween still accepted the new callback, the completing kill would raise the count
    // to 11.
    h.OnComplete([&] { completes += 10; }).SetLoops(3).Kill(true);
    h.Complete();
    h.Play();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST(TweenHandle, OutlivesItsManager) {
    // Declared outside the block so that it is still there after the manager and its tween are
    // destroyed.
    TweenHandle h;
    float v = 0.0f;
    {
        TweenManager local;
        h = local.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);
    // A completing kill would write 1 if the handle still reached the tween.
    EXPECT_EQ(v, 0.0f);
}

TEST_F(TweenTest, TimingSettingsAreFixedOnceStarted) {
    LogCapture log;
    auto h = Value(1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    // Both calls are refused with a log message and the running tween keeps its timing. Had either
    // taken effect, it would not have finished after one second in total.
    h.SetDelay(5.0f).SetLoops(4);
    EXPECT_TRUE(log.Contains("delay cannot change"));
    EXPECT_TRUE(log.Contains("loops cannot change"));
    Run(0.75f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(h.IsActive());
}

// Kill by target, with and without completion.
TEST_F(TweenTest, KillByTargetHitsOnlyThatTarget) {
    int a = 0;
    int b = 0;
    float va = 0.0f;
    float vb = 0.0f;
    int completesA = 0;
    int completesB = 0;
    for (int i = 0; i < 2; ++i) {
        // Targets are compared by address, so plain ints are enough. Two tweens share target `a`
        // to show that the returned count covers them both.
        tweens.To([&] { return va; }, [&](float v) { va = v; }, 1.0f, 1.0f)
            .SetTarget(&a)
            .OnComplete([&] { ++completesA; });
    }
    tweens.To([&] { return vb; }, [&](float v) { vb = v; }, 1.0f, 1.0f)
        .SetTarget(&b)
        .OnComplete([&] { ++completesB; });
    Run(0.25f);
    EXPECT_TRUE(tweens.IsTweening(&a));
    EXPECT_EQ(tweens.KillByTarget(&a), 2);
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_TRUE(tweens.IsTweening(&b));
    const float frozen = va;
    Run(1.0f);
    EXPECT_EQ(va, frozen);
    EXPECT_EQ(completesA, 0);
    EXPECT_EQ(vb, 1.0f);
    EXPECT_EQ(completesB, 1);
    // Tweens that are already dead are not counted again.
    EXPECT_EQ(tweens.KillByTarget(&a), 0);
}

TEST_F(TweenTest, KillByTargetWithCompletionJumpsToTheEnd) {
    int owner = 0;
    int completes = 0;
    Value(3.0f, 1.0f).SetTarget(&owner).OnComplete([&] { ++completes; });
    Run(0.25f);
    // The target form takes the same completion flag as a handle's Kill, and the completion is not
    // repeated on later frames.
    EXPECT_EQ(tweens.KillByTarget(&owner, true), 1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);
    Run(1.0f);
    EXPECT_EQ(completes, 1);
}

// A scene clearing its own tweens must leave the app-lifetime wallet's flying coin moving,
// including a sequence the scene owns and a tween the scene's completion starts unowned.
TEST_F(TweenTest, KillByOwnerLeavesOtherOwnersRunning) {
    int scene = 0;
    int wallet = 0;
    float coin = 0.0f;
    float fade = 0.0f;
    float board = 0.0f;
    int coinCompletes = 0;
    tweens.To([&] { return coin; }, [&](float v) { coin = v; }, 1.0f, 1.0f)
        .SetOwner(&wallet)
        .OnComplete([&] { ++coinCompletes; });
    tweens.To([&] { return fade; }, [&](float v) { fade = v; }, 1.0f, 1.0f).SetOwner(&scene);
    auto slide = tweens.To([&] { return board; }, [&](float v) { board = v; }, 2.0f, 1.0f);
    // The slide becomes part of the sequence, so the owner set on the sequence covers it too. It
    // would begin at 0.5 s, after the interval.
    tweens.Sequence().AppendInterval(0.5f).Append(slide).SetOwner(&scene);
    Value(4.0f, 1.0f);  // nobody's
    Run(0.25f);
    // The fade and the sequence make two; the slide inside the sequence is not counted separately.
    EXPECT_EQ(tweens.KillByOwner(&scene), 2);
    EXPECT_EQ(tweens.KillByOwner(nullptr), 0) << "unowned tweens are not one owner's";
    const float frozenFade = fade;
    Run(1.0f);
    EXPECT_EQ(fade, frozenFade);
    // Killed at 0.25 s, before the slide's turn, so it has not written anything.
    EXPECT_EQ(board, 0.0f);
    EXPECT_EQ(coin, 1.0f);
    EXPECT_EQ(coinCompletes, 1);
    EXPECT_EQ(value, 4.0f);

    Value(2.0f, 1.0f).SetOwner(&scene);
    Run(0.25f);
    EXPECT_EQ(tweens.KillByOwner(&scene, true), 1);
    EXPECT_EQ(value, 2.0f) << "completing kills jump to the end";
}

TEST_F(TweenTest, KillAllAndCompleteAll) {
    int completes = 0;
    for (int i = 0; i < 3; ++i) Value(1.0f, 1.0f).OnComplete([&] { ++completes; });
    Run(0.25f);
    // The return value is the number of tweens ended. The three share one float but complete
    // separately.
    EXPECT_EQ(tweens.CompleteAll(), 3);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    for (int i = 0; i < 3; ++i) Value(5.0f, 1.0f).OnComplete([&] { ++completes; });
    Run(0.25f);
    const float frozen = value;
    EXPECT_EQ(tweens.KillAll(), 3);
    Run(1.0f);
    EXPECT_EQ(value, frozen);
    // Still the three from the first half: a plain KillAll runs no OnComplete.
    EXPECT_EQ(completes, 3);
}

TEST_F(TweenTest, KillAllLeavesNothingRunningEvenWhenCompletionsStartTweens) {
    // A completion that starts the next step of an animation, as chained fades do.
    float second = 0.0f;
    int secondCompletes = 0;
    // The inner tween is created while KillAll is still working through its tweens. It has to be
    // killed as well, without being completed, or clearing a scene would leave animation behind.
    Value(1.0f, 1.0f).OnComplete([&] {
        tweens.To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f).OnComplete([&] {
            ++secondCompletes;
        });
    });
    Run(0.25f);
    tweens.KillAll(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Run(2.0f);
    // Neither started nor jumped to its end, unlike the tween that was running when KillAll was
    // called.
    EXPECT_EQ(second, 0.0f);
    EXPECT_EQ(secondCompletes, 0);
}

// A guard that reports the target gone.
struct Target {
    float alpha = 0.0f;
};

TEST_F(TweenTest, GuardStopsTheTweenSilentlyWhenTheTargetIsGone) {
    auto target = std::make_shared<Target>();
    Target* raw = target.get();
    int callbacks = 0;
    // The lambdas take the raw pointer so that they do not keep the target alive. The guard must
    // not hold a share either, or the reset below would not destroy the object and the tween would
    // run on.
    auto h = tweens.To([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 1.0f, 1.0f)
                 .SetGuard(target)
                 .OnUpdate([&] { ++callbacks; })
                 .OnComplete([&] { ++callbacks; })
                 .OnKill([&] { ++callbacks; });
    Run(0.25f);
    EXPECT_GT(target->alpha, 0.0f);
    const int before = callbacks;
    target.reset();  // the object is destroyed; writing through raw now is a use after free
    Run(1.0f);
    EXPECT_FALSE(h.IsActive());
    // OnKill stays silent as well, since a callback could touch the object that is gone.
    EXPECT_EQ(callbacks, before);
    h.Kill(true);
    EXPECT_EQ(callbacks, before);
}

TEST_F(TweenTest, GuardIsAskedBeforeTheStartValueIsRead) {
    bool alive = true;
    int reads = 0;
    int starts = 0;
    auto h = tweens
                 .To(
                     [&] {
                         ++reads;
                         return 0.0f;
                     },
                     [&](float) { ADD_FAILURE() << "written"; }, 1.0f, 1.0f)
                 .SetDelay(0.5f)
                 .SetGuard([&] { return alive; })
                 .OnStart([&] { ++starts; });
    Run(0.25f);
    // The target goes during the delay, before the start is due at 0.5 s. The guard must be asked
    // first at that moment, or the getter would read from a dead object.
    alive = false;
    Run(0.5f);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillOfAPausedTweenWhoseTargetIsGoneRunsNoCallback) {
    bool alive = true;
    int kills = 0;
    auto h = Value(1.0f, 1.0f).SetGuard([&] { return alive; }).OnKill([&] { ++kills; });
    Run(0.25f);
    h.Pause();
    alive = false;
    Run(0.25f);
    EXPECT_TRUE(h.IsActive());  // paused tweens do not look at their target
    // The guard is asked at the time of the kill, so the tween is dropped without its OnKill.
    tweens.KillAll();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(kills, 0);
}

TEST_F(TweenTest, CompleteOnAGoneTargetWritesNothing) {
    bool alive = true;
    int completes = 0;
    auto h = Value(1.0f, 1.0f).SetGuard([&] { return alive; }).OnComplete([&] { ++completes; });
    Run(0.25f);
    const float before = value;
    alive = false;
    // Asking for completion does not override the guard: the tween ends, but the value stays and
    // OnComplete is skipped.
    h.Kill(true);
    EXPECT_EQ(value, before);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(h.IsActive());
}

// Callbacks that start and kill tweens while the manager is updating.
TEST_F(TweenTest, CallbackKillsOtherTweensMidUpdate) {
    float earlier = 0.0f;
    float later = 0.0f;
    TweenHandle earlierHandle =
        tweens.To([&] { return earlier; }, [&](float v) { earlier = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    // Captured by reference and assigned below, after the callback that uses it has been created.
    TweenHandle laterHandle;
    int kills = 0;
    Value(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        // True from the 16th step on, so both kills are repeated on later frames, yet OnKill is
        // counted once.
        if (value >= 0.25f) {
            earlierHandle.Kill();
            laterHandle.Kill();
        }
    });
    laterHandle = tweens.To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnKill([&] { ++kills; });
    Run(0.25f);
    // The frame that killed them: the earlier one had already moved, the later one not.
    EXPECT_FLOAT_EQ(earlier, 0.25f);
    // Tweens update in creation order and this one comes last, so it had made 15 steps, 15/64,
    // when it was killed.
    EXPECT_FLOAT_EQ(later, 0.25f - kStep);
    EXPECT_EQ(kills, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(earlier, 0.25f);
    EXPECT_FLOAT_EQ(later, 0.25f - kStep);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, CallbackKillsItsOwnTween) {
    int updates = 0;
    int completes = 0;
    TweenHandle self;
    self = Value(1.0f, 1.0f).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    // Added after creation through the handle; a callback may be set at any time before the event
    // it waits for.
    self.OnComplete([&] { ++completes; });
    Run(1.0f);
    // The kill takes effect during the first update, so the tween makes no second one.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CallbackCompletesItsOwnTweenOnce) {
    int completes = 0;
    int kills = 0;
    TweenHandle self;
    self = Value(2.0f, 1.0f)
               .OnUpdate([&] { self.Kill(true); })
               .OnComplete([&] {
                   ++completes;
                   self.Kill(true);  // again, from inside OnComplete
                   self.Complete();
               })
               .OnKill([&] { ++kills; });
    Run(0.25f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, TweensStartedByCallbacksBeginOnTheNextFrame) {
    float chained = 0.0f;
    int chainedCompletes = 0;
    // A fade in after a delay whose completion fades back out, as a transition does.
    Value(1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] {
        tweens.To([&] { return value; }, [&](float v) { value = v; }, 0.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++chainedCompletes; });
        // Lasts a single step, so one more frame tells whether it started in the frame that
        // created it or in the next.
        tweens.To([&] { return chained; }, [&](float v) { chained = v; }, 1.0f, kStep);
    });
    Run(0.5f);
    // The first tween ends at 0.5 s. Both new ones exist but have not been played, so the value
    // still rests on 1.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(chained, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    Run(kStep);
    EXPECT_EQ(chained, 1.0f);
    // One step after the start the fade has moved by exactly 1/64, with no time carried over from
    // the frame that created it.
    EXPECT_FLOAT_EQ(value, 1.0f - kStep);
    Run(1.0f - kStep);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(chainedCompletes, 1);
}

TEST_F(TweenTest, CallbacksMayKillEverythingMidUpdate) {
    float other = 0.0f;
    int otherKills = 0;
    // Kills itself and the tween after it on the first frame, while the manager is still going
    // through them. The other has not moved yet, so it stays at 0 but still gets its OnKill.
    Value(1.0f, 1.0f).OnUpdate([&] { tweens.KillAll(); });
    tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).OnKill([&] {
        ++otherKills;
    });
    Run(0.5f);
    EXPECT_EQ(other, 0.0f);
    EXPECT_EQ(otherKills, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, UpdateFromACallbackIsRefused) {
    LogCapture log;
    // A nested update of 10 s would finish the tween at once. It is refused with a log message,
    // and the outer updates carry on as usual.
    Value(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { tweens.Update(10.0f, 10.0f); });
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(log.Contains("Update called from inside a tween callback"));
}

TEST_F(TweenTest, SettersMayKillTheirOwnTween) {
    TweenHandle self;
    int writes = 0;
    self = tweens.To([] { return 0.0f; },
                     [&](float) {
                         ++writes;
                         // The setter ends the tween in the middle of its own write, so the
                         // manager has to cope with a tween that dies before the write returns.
                         self.Kill();
                     },
                     1.0f, 1.0f);
    Run(1.0f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(self.IsActive());
}

// Compares addresses, so two calls must return the very same object and not equal copies.
TEST(TweenManagerMain, IsOneInstance) { EXPECT_EQ(&TweenManager::Main(), &TweenManager::Main()); }

}  // namespace
}  // namespace engine::tween
