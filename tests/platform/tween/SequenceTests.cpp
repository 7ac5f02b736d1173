/*
 * Drives tween sequences frame by frame through a real TweenManager and checks both the tweened
 * floats and the order and time of callbacks. A test builds a timeline with append, join, insert,
 * interval and callback calls, then advances it with Run or with direct Update calls. Callbacks
 * write into one shared event list, stamped with the fixture's own clock, and that list is
 * compared with an expected one. A timeline has to be built before its first update, because a
 * sequence that has started refuses further tweens and callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace engine::tween {
namespace {

using core::LogCapture;

// A power of two, so each step and the sums of steps are exact in a float. That lets tests compare
// end values with EXPECT_EQ and name the precise frame of an event: 0.25 s is frame 16, 1 s is
// frame 64.
constexpr float kStep = 1.0f / 64.0f;

// Each test gets a new fixture, so the manager, event list, clock and floats start fresh. The
// clock belongs to the fixture alone; the manager only learns of time through Update.
class SequenceTest : public ::testing::Test {
protected:
    // A linear tween of `v` to `end`, logging its start and completion under `name`.
    TweenHandle Move(float& v, float end, float duration, const std::string& name) {
        // The float is captured by reference and must outlive every update that moves the tween.
        // Linear easing keeps the midpoints easy to work out: halfway through the duration is
        // halfway between start and end.
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Log(name + " start"); })
            .OnComplete([this, name] { Log(name + " done"); });
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { Log(name); };
    }
    void Log(const std::string& event) {
        // Multiplying by 64 turns seconds into a frame number, so an event at 0.5 s reads "@32".
        events.push_back(event + " @" + std::to_string(static_cast<int>(std::lround(clock * 64))));
    }
    void Run(float seconds) {
        // Rounded to whole frames, so use multiples of 1/64 s; anything finer is lost.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the update, so callbacks fired inside it carry the time at
            // the end of that frame. This is why events at time zero show as "@1" after Run.
            clock += kStep;
            tweens.Update(kStep, kStep);
        }
    }

    TweenManager tweens;
    std::vector<std::string> events;
    float clock = 0.0f;  // seconds, for the event log (printed in 1/64 s)
    float value = 0.0f;
    float other = 0.0f;
};

TEST_F(SequenceTest, AppendedTweensRunOneAfterAnother) {
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 1.0f, "a")).Append(Move(value, 0.0f, 0.5f, "b"));
    seq.OnComplete(Mark("sequence done"));
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.5f);
    EXPECT_EQ(value, 1.0f);
    Run(0.25f);
    // b starts from where a left the value, not from what it was when b was made.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(seq.IsActive());
    Run(0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    // Reaching the 1 s boundary finishes a and starts b in the same frame, and the sequence
    // completes after its last child, at 64 + 32 = 96.
    const std::vector<std::string> expected = {"a start @1", "a done @64", "b start @64",
                                               "b done @96", "sequence done @96"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, JoinAndInsertPlaceTweensInTime) {
    float third = 0.0f;
    auto seq = tweens.Sequence();
    // The timeline is a at 0 to 0.5 s, joined at 0 to 1 s alongside it, inserted at 0.25 to 0.5 s,
    // and after at 1 to 1.25 s.
    seq.Append(Move(value, 1.0f, 0.5f, "a"))
        .Join(Move(other, 2.0f, 1.0f, "joined"))
        .Insert(0.25f, Move(third, 1.0f, 0.25f, "inserted"))
        .Append(Move(value, 0.0f, 0.25f, "after"));
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_EQ(third, 0.0f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(third, 0.5f);
    // Append goes after everything so far: the joined tween ends at 1 s.
    Run(0.625f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 2.0f);
    EXPECT_EQ(third, 1.0f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.125f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, IntervalsCallbacksAndChildDelays) {
    auto seq = tweens.Sequence();
    // A child's delay takes up room in the sequence: a is placed at 0.5 s, starts at 0.75 s (frame
    // 48) and ends at 1 s, which is where "end" lands. "quarter" is added last but fires by its
    // time, not by the order of the calls.
    seq.AppendCallback(Mark("begin"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("half"))
        .Append(Move(value, 1.0f, 0.25f, "a").SetDelay(0.25f))
        .AppendCallback(Mark("end"))
        .InsertCallback(0.25f, Mark("quarter"));
    seq.OnComplete(Mark("sequence done"));
    Run(2.0f);
    const std::vector<std::string> expected = {"begin @1",         "quarter @16", "half @32",
                                               "a start @48",      "a done @64",  "end @64",
                                               "sequence done @64"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, OneBigStepPlaysEverythingInOrder) {
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.5f, "a"))
        .AppendCallback(Mark("between"))
        .Append(Move(other, 1.0f, 0.5f, "b"));
    seq.OnComplete(Mark("sequence done"));
    clock = 0.0f;
    // One step far longer than the 1 s timeline. Update is called directly, so the clock stays at
    // 0 and only the order of the events is tested: b must not start before a and the callback are
    // through.
    tweens.Update(10.0f, 10.0f);
    const std::vector<std::string> expected = {"a start @0", "a done @0", "between @0",
                                               "b start @0", "b done @0", "sequence done @0"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.5f, "a"))
        .Append(Move(value, 2.0f, 0.5f, "b"))
        .AppendCallback(Mark("end"));
    seq.SetLoops(2).OnStepComplete(Mark("loop")).OnComplete(Mark("sequence done"));
    Run(1.25f);
    // The second loop starts over from the value the first child found.
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.75f);
    EXPECT_EQ(value, 2.0f);
    // OnStart is reported in the first loop only, while completions and callbacks come again in
    // each loop. The step callback follows the loop's own events and, on the last loop, comes
    // before completion.
    const std::vector<std::string> expected = {
        "a start @1", "a done @32",  "b start @32", "b done @64", "end @64",           "loop @64",
        "a done @96", "b done @128", "end @128",    "loop @128",  "sequence done @128"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.5f, "a"))
        .AppendCallback(Mark("middle"))
        .Append(Move(value, 2.0f, 0.5f, "b"));
    seq.SetLoops(2, LoopType::Yoyo);
    // At 1.25 s the second loop has gone back 0.25 s from the end, to 0.75 s on the timeline,
    // halfway through b: 1.5. At 1.75 s it stands at 0.25 s, halfway through a: 0.5.
    Run(1.25f);
    EXPECT_FLOAT_EQ(value, 1.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    // The middle callback is passed once each way.
    int middles = 0;
    // Matches only the start of the text, since each event ends in a time stamp.
    for (const auto& e : events) middles += e.rfind("middle", 0) == 0 ? 1 : 0;
    EXPECT_EQ(middles, 2);
}

TEST_F(SequenceTest, KillStopsEveryChildWithoutCompleting) {
    int childKills = 0;
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.5f, "a").OnKill([&] { ++childKills; }))
        .Append(Move(other, 1.0f, 0.5f, "b").OnKill([&] { ++childKills; }))
        .AppendCallback(Mark("end"));
    seq.OnKill(Mark("sequence killed"));
    Run(0.25f);
    seq.Kill();
    const float frozen = value;
    Run(2.0f);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(other, 0.0f);
    // The kill callback reaches b as well, although b had not started yet.
    EXPECT_EQ(childKills, 2);
    const std::vector<std::string> expected = {"a start @1", "sequence killed @16"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillWithCompletionFinishesEveryChildOnce) {
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.5f, "a"))
        .AppendCallback(Mark("between"))
        .Append(Move(other, 3.0f, 0.5f, "b"));
    seq.OnComplete(Mark("sequence done"));
    Run(0.25f);
    seq.Kill(true);
    // The second call must change nothing; a repeated completion would show up as duplicate
    // events.
    seq.Kill(true);
    Run(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 3.0f);
    // Completing by kill plays the rest of the timeline at once and in order, so everything after
    // "a start" is stamped with frame 16, and b still reports its start.
    const std::vector<std::string> expected = {"a start @1",  "a done @16", "between @16",
                                               "b start @16", "b done @16", "sequence done @16"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, ChildrenKilledByTargetAreSkipped) {
    int row = 0;
    int bar = 0;
    auto seq = tweens.Sequence();
    // The two ints only lend their addresses as targets, which lets one child be killed while its
    // sibling plays on and the sequence still ends by itself.
    seq.Append(Move(value, 1.0f, 0.5f, "row").SetTarget(&row))
        .Join(Move(other, 1.0f, 0.5f, "bar").SetTarget(&bar));
    Run(0.25f);
    EXPECT_TRUE(tweens.IsTweening(&row));
    EXPECT_EQ(tweens.KillByTarget(&row), 1);
    EXPECT_FALSE(tweens.IsTweening(&row));
    EXPECT_TRUE(tweens.IsTweening(&bar));
    const float frozen = value;
    Run(0.5f);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(other, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ChildWhoseTargetIsGoneDropsOut) {
    bool alive = true;
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.5f, "a").SetGuard([&] { return alive; }))
        .Append(Move(other, 1.0f, 0.5f, "b"));
    Run(0.25f);
    alive = false;
    const float frozen = value;
    Run(1.0f);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(other, 1.0f);
    // No "a done" appears, as a dropped child does not complete. Its slot in time remains, so b
    // still starts at 0.5 s, frame 32.
    const std::vector<std::string> expected = {"a start @1", "b start @32", "b done @64"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, NestedSequencesRewindWithTheirParent) {
    auto inner = tweens.Sequence();
    inner.Append(Move(other, 1.0f, 0.25f, "inner")).AppendCallback(Mark("inner end"));
    auto outer = tweens.Sequence();
    // One outer loop lasts 0.5 s, with the inner sequence in its second half. At 0.375 s inner is
    // halfway; at 0.625 s the second loop is 0.125 s in, so outer is halfway and inner is back at
    // its start.
    outer.Append(Move(value, 1.0f, 0.25f, "outer")).Append(inner).SetLoops(2);
    Run(0.375f);
    EXPECT_FLOAT_EQ(other, 0.5f);
    Run(0.25f);
    EXPECT_EQ(other, 0.0f);  // rewound for the second loop
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.5f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
    int innerEnds = 0;
    for (const auto& e : events) innerEnds += e.rfind("inner end", 0) == 0 ? 1 : 0;
    // The inner callback has to fire again after the rewind, once per outer loop.
    EXPECT_EQ(innerEnds, 2);
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsIt) {
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.25f, "a"))
        .AppendCallback([&] { seq.Kill(); })
        .Append(Move(other, 1.0f, 0.25f, "b"));
    seq.OnComplete(Mark("sequence done"));
    Run(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 0.0f);
    const std::vector<std::string> expected = {"a start @1", "a done @16"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, ChildCallbackKillsAnotherChild) {
    TweenHandle b = Move(other, 1.0f, 0.5f, "b");
    auto seq = tweens.Sequence();
    seq.Append(Move(value, 1.0f, 0.25f, "a").OnComplete([&] { b.Kill(); })).Join(b);
    Run(1.0f);
    EXPECT_EQ(value, 1.0f);
    // Children move in time order, so b was stopped before its move in that frame.
    EXPECT_FLOAT_EQ(other, (0.25f - kStep) / 0.5f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, OnlyFreshTweensJoinASequence) {
    LogCapture log;
    auto started = Move(other, 1.0f, 1.0f, "started");
    Run(0.25f);
    auto fresh = Move(value, 1.0f, 0.25f, "fresh");
    auto seq = tweens.Sequence();
    // Four of these five calls are refused, each with its own reason in the log: a running tween,
    // a second use of fresh, the sequence itself and an empty handle. The refusals leave the
    // sequence usable.
    seq.Append(started).Append(fresh).Append(fresh).Append(seq).Append(TweenHandle{});
    EXPECT_EQ(log.Count("a tween was not added to a sequence"), 4u);
    EXPECT_TRUE(log.Contains("already started"));
    EXPECT_TRUE(log.Contains("already in a sequence"));
    EXPECT_TRUE(log.Contains("cannot contain itself"));
    EXPECT_TRUE(log.Contains("it has ended"));
    Run(0.25f);
    EXPECT_FLOAT_EQ(other, 0.5f);  // the refused tween carries on by itself
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(seq.IsActive());  // 0.25 s long: only `fresh` joined

    auto late = tweens.Sequence();
    // The interval keeps this sequence alive past its first frame, so the calls below meet one
    // that has started but not ended.
    late.AppendInterval(1.0f);
    Run(kStep);
    late.Append(Move(value, 0.0f, 0.25f, "late")).AppendCallback([] {});
    EXPECT_TRUE(log.Contains("cannot add to a sequence that has started"));
    EXPECT_TRUE(log.Contains("cannot add a callback to a sequence that has started"));
}

TEST_F(SequenceTest, EndlessChildPlaysOnce) {
    LogCapture log;
    auto seq = tweens.Sequence();
    // An endless child would leave no end time for what follows, so it counts as one loop of 0.25
    // s and "after" gets frame 16. The warning is logged on append, before any update.
    seq.Append(Move(value, 1.0f, 0.25f, "spin").SetLoops(-1)).AppendCallback(Mark("after"));
    EXPECT_TRUE(log.Contains("endlessly looping tween plays its loop once"));
    Run(0.5f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(value, 1.0f);
    const std::vector<std::string> expected = {"spin start @1", "spin done @16", "after @16"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, PulseEndsExactlyWhereItBegan) {
    float scale = 1.0f;
    auto pulse = tweens.Sequence();
    pulse.Append(tweens.To([&] { return scale; }, [&](float v) { scale = v; }, 1.02f, 0.4f))
        .Append(tweens.To([&] { return scale; }, [&](float v) { scale = v; }, 1.0f, 0.2f));
    float peak = 1.0f;
    pulse.OnUpdate([&] { peak = std::fmax(peak, scale); });
    // Steps of 1/60 s are not exact in a float, unlike kStep, so this checks that the end value is
    // hit without rounding drift. The pulse needs 36 frames (24 up, 12 down); 40 leaves some to
    // spare.
    for (int i = 0; i < 40; ++i) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_FLOAT_EQ(peak, 1.02f);
}

TEST_F(SequenceTest, SequenceOwnDelayAndUnscaledTime) {
    auto seq = tweens.Sequence();
    // The delay and time mode apply to the sequence, not to a. The second argument of Update is
    // the unscaled step: the first 0.5 s spends 0.25 s on the delay and 0.25 s on a, and the
    // scaled step after it moves nothing.
    seq.Append(Move(value, 1.0f, 0.5f, "a")).SetDelay(0.25f).SetUpdate(TweenTime::Unscaled);
    tweens.Update(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tweens.Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tweens.Update(0.0f, 0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksOnlySequenceFiresOnItsFirstUpdate) {
    auto seq = tweens.Sequence();
    seq.AppendCallback(Mark("one")).AppendCallback(Mark("two")).OnComplete(Mark("done"));
    // Even a step of zero must play a timeline of zero length, with the callbacks in the order
    // they were added and completion last.
    tweens.Update(0.0f, 0.0f);
    const std::vector<std::string> expected = {"one @0", "two @0", "done @0"};
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace engine::tween
