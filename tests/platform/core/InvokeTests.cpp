/*
 * Checks a component's named delayed calls against a simulated clock. The tests build a fresh
 * engine fixture, register callbacks on its component, step whole frames and then look at what
 * ran. A frame advances time by 1/60 s, so delays convert to frame numbers: 0.5 s falls on frame
 * 30. IsInvoking and CancelInvoke are probed between the steps, with a name for one call or
 * without one for all calls of the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using coretest::EngineFixture;
using engine::core::Component;
using engine::core::GameObject;
using engine::core::Object;
using engine::core::Time;

namespace {

class Host : public Component {};

struct InvokeFixture : EngineFixture {
    InvokeFixture() {
        object = GameObject::Create("Owner");
        host = object->AddComponent<Host>();
    }
    // The frames (1-based) in which the calls ran.
    std::vector<int> fired;
    // The callback stores the frame that is current when it runs, not when it was registered. It
    // captures the fixture's address, so the fixture must stay in place while calls are pending.
    std::function<void()> Record() {
        return [this] { fired.push_back(Time::frameCount()); };
    }
    GameObject* object;
    Host* host;
};

}  // namespace

TEST(Invoke, RunsOnTheFirstFrameThatReachesTheDelay) {
    struct Case {
        float seconds;
        int frame;
    };
    // Registered before the first frame (time 0); the step is 1/60 s.
    const Case cases[] = {{0.0f, 1}, {1.0f / 60.0f, 1}, {0.02f, 2}, {0.5f, 30}, {1.0f, 60}};
    // A new fixture per case keeps each delay counted from time 0. For 0.02 s, frame 1 at 0.0167 s
    // is too early and frame 2 at 0.0333 s is the first to reach it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        InvokeFixture f;
        f.host->Invoke("Show", c.seconds, f.Record());
        EXPECT_TRUE(f.host->IsInvoking("Show"));
        // Twice the longest delay, so a one-shot call that fired again would show up as well.
        f.Frames(120);
        EXPECT_EQ(f.fired, std::vector<int>{c.frame});
        EXPECT_FALSE(f.host->IsInvoking("Show"));
    }
}

TEST(Invoke, RepeatingKeepsItsRhythmOnTheFixedStep) {
    InvokeFixture f;
    f.host->InvokeRepeating("Blink", 0.5f, 0.25f, f.Record());
    f.Frames(90);
    EXPECT_EQ(f.fired, (std::vector<int>{30, 45, 60, 75, 90}));
    EXPECT_TRUE(f.host->IsInvoking("Blink"));
    // The next call was due on frame 105, within the 60 frames that follow, so a count still at
    // five proves the cancellation.
    f.host->CancelInvoke("Blink");
    EXPECT_FALSE(f.host->IsInvoking("Blink"));
    f.Frames(60);
    EXPECT_EQ(f.fired.size(), 5u);
}

TEST(Invoke, CancelByNameLeavesTheOthersAndCancelAllStopsEverything) {
    InvokeFixture f;
    std::vector<std::string> ran;
    f.host->Invoke("A", 0.1f, [&] { ran.push_back("A"); });
    f.host->Invoke("B", 0.1f, [&] { ran.push_back("B"); });
    f.host->InvokeRepeating("C", 0.1f, 0.1f, [&] { ran.push_back("C"); });
    f.host->CancelInvoke("A");
    EXPECT_FALSE(f.host->IsInvoking("A"));
    EXPECT_TRUE(f.host->IsInvoking());
    f.Frames(6);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "C"})) << "same due time: registration order";
    // "C" would be due again on frame 12; cancelling without a name has to catch repeating calls
    // too.
    f.host->CancelInvoke();
    EXPECT_FALSE(f.host->IsInvoking());
    f.Frames(30);
    EXPECT_EQ(ran.size(), 2u);
}

TEST(Invoke, KeepsRunningWhileInactiveOrDisabled) {
    InvokeFixture f;
    f.host->Invoke("Later", 0.5f, f.Record());
    // Neither switch touches pending calls, unlike routines, which stop when their object is
    // deactivated.
    f.host->SetEnabled(false);
    f.object->SetActive(false);
    f.Frames(30);
    EXPECT_EQ(f.fired, std::vector<int>{30});
}

TEST(Invoke, NeverRunsAfterItsOwnerIsDestroyed) {
    InvokeFixture f;
    f.host->Invoke("Later", 0.0f, f.Record());
    f.host->InvokeRepeating("Tick", 0.1f, 0.1f, f.Record());
    // Destroyed in the same frame, before the delayed calls run.
    Object::Destroy(f.object);
    f.Frames(30);
    EXPECT_TRUE(f.fired.empty());
    // The entries must be removed, not merely skipped, or the repeating one would stay queued.
    EXPECT_EQ(f.engine.delayedCalls().PendingCount(), 0u);
}

TEST(Invoke, StandsStillWhileTheTimeScaleIsZero) {
    InvokeFixture f;
    f.host->Invoke("Later", 0.5f, f.Record());
    Time::SetTimeScale(0.0f);
    // Frames are still counted while scaled time rests, hence 100 + 30 = 130 below.
    f.Frames(100);
    EXPECT_TRUE(f.fired.empty());
    Time::SetTimeScale(1.0f);
    f.Frames(30);
    EXPECT_EQ(f.fired, std::vector<int>{130});
}

TEST(Invoke, ACallMayCancelItselfOrScheduleAnother) {
    InvokeFixture f;
    int ticks = 0;
    f.host->InvokeRepeating("Tick", 0.0f, 1.0f / 60.0f, [&] {
        // Runs on frames 1, 2 and 3; cancelling from inside the callback must prevent the run on
        // frame 4.
        if (++ticks == 3) f.host->CancelInvoke("Tick");
    });
    f.Frames(10);
    EXPECT_EQ(ticks, 3);

    // One registered during another's run waits at least for the next frame.
    f.host->Invoke("First", 0.0f, [&] { f.host->Invoke("Second", 0.0f, f.Record()); });
    // Ten frames have passed, so "First" runs on frame 11 and "Second" on frame 12.
    const int now = Time::frameCount();
    f.Frames(2);
    EXPECT_EQ(f.fired, std::vector<int>{now + 2});
}

TEST(Invoke, RepeatingWithoutAPositiveIntervalIsRefused) {
    InvokeFixture f;
    // With a zero interval each call would be due again at the same moment, so nothing is
    // registered and a log line is left instead.
    f.host->InvokeRepeating("Spin", 0.0f, 0.0f, f.Record());
    EXPECT_FALSE(f.host->IsInvoking("Spin"));
    EXPECT_TRUE(f.log.Contains("repeat interval"));
    f.Frames(3);
    EXPECT_TRUE(f.fired.empty());
}
