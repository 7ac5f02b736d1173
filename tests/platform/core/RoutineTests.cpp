/*
 * Exercises coroutines that are owned by a component and resumed by the engine's frame loop. The
 * tests start a small routine, step frames, and read counters or a journal to see how far it got.
 * StartCoroutine runs the body up to its first suspension; after that the frame loop resumes it
 * when its wait is over. Guards inside the routines count destroyed frames, so stopping, finishing
 * and failing can be checked for cleanup as well as for control flow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

using coretest::EngineFixture;
using coretest::Recorder;
using engine::core::AsyncOperation;
using engine::core::Component;
using engine::core::GameObject;
using engine::core::NextFrame;
using engine::core::Object;
using engine::core::Routine;
using engine::core::RoutineHandle;
using engine::core::Time;
using engine::core::WaitForEndOfFrame;
using engine::core::WaitForSeconds;
using engine::core::WaitForSecondsRealtime;
using engine::core::WaitUntil;
using engine::core::WaitWhile;
using Journal = std::vector<std::string>;

namespace {

class Host : public Component {};

// Counts how many routine frames holding one were destroyed.
struct FrameGuard {
    explicit FrameGuard(int* counter) : destroyed(counter) {}
    // A copy would add a second destructor run and count one frame twice.
    FrameGuard(const FrameGuard&) = delete;
    ~FrameGuard() { ++*destroyed; }
    int* destroyed;
};

// Never ends by itself. The tick precedes the suspension, so starting gives 1 and n further frames
// give n + 1. The guard is a local of the body, so it does not exist until the body has started.
Routine CountFrames(int* ticks, int* destroyed) {
    FrameGuard guard(destroyed);
    while (true) {
        ++*ticks;
        co_await NextFrame();
    }
}

Routine Child(Journal* journal, int* destroyed) {
    FrameGuard guard(destroyed);
    journal->push_back("child begins");
    co_await NextFrame();
    journal->push_back("child after a frame");
    co_await NextFrame();
    journal->push_back("child ends");
}

Routine Parent(Journal* journal, int* destroyed) {
    FrameGuard guard(destroyed);
    journal->push_back("parent begins");
    // The child runs as part of this routine: its waits suspend the parent too, and no separate
    // StartCoroutine is needed.
    co_await Child(journal, destroyed);
    journal->push_back("parent resumes");
    co_await NextFrame();
    journal->push_back("parent ends");
}

Routine Immediate(Journal* journal) {
    journal->push_back("immediate child");
    // Makes this function a coroutine although it never waits, which is the case the caller's test
    // needs.
    co_return;
}

Routine ParentOfImmediate(Journal* journal) {
    co_await Immediate(journal);
    journal->push_back("parent after immediate child");
    co_await Immediate(journal);
    journal->push_back("parent done");
}

// Leaves doneFrame alone until the wait is over, so a value of 0 in the tests means still waiting.
Routine WaitScaled(double seconds, int* doneFrame) {
    co_await WaitForSeconds(seconds);
    *doneFrame = Time::frameCount();
}

Routine WaitReal(double seconds, int* doneFrame) {
    co_await WaitForSecondsRealtime(seconds);
    *doneFrame = Time::frameCount();
}

// Finishes when the test says so.
class ManualOperation : public AsyncOperation {
public:
    bool IsDone() const override { return done; }
    bool done = false;
};

Routine AwaitOperation(std::shared_ptr<ManualOperation> operation, int* doneFrame) {
    co_await operation;
    *doneFrame = Time::frameCount();
}

// Gives each test a running engine and one active object with a bare component, which is all a
// routine needs as its owner.
struct RoutineFixture : EngineFixture {
    RoutineFixture() {
        object = GameObject::Create("Owner");
        host = object->AddComponent<Host>();
    }
    GameObject* object;
    Host* host;
};

}  // namespace

TEST(Routine, RunsToItsFirstSuspensionAtOnceThenOncePerFrame) {
    RoutineFixture f;
    int ticks = 0;
    int destroyed = 0;
    RoutineHandle handle = f.host->StartCoroutine(CountFrames(&ticks, &destroyed));
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(handle.IsRunning());
    f.Frames(5);
    EXPECT_EQ(ticks, 6);
    // Stopping frees the suspended frame immediately, which runs the guard's destructor before the
    // next check.
    f.host->StopCoroutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(destroyed, 1);
    f.Frames(2);
    EXPECT_EQ(ticks, 6);
}

TEST(Routine, StopsWhenItsObjectIsDeactivatedAndStaysStopped) {
    RoutineFixture f;
    int ticks = 0;
    int destroyed = 0;
    RoutineHandle handle = f.host->StartCoroutine(CountFrames(&ticks, &destroyed));
    f.Frames(2);
    ASSERT_EQ(ticks, 3);
    f.object->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(destroyed, 1) << "the stopped routine's frame is freed at once";
    f.Frames(2);
    // Reactivation does not bring the routine back: it was destroyed, not paused. The count stays
    // at the 1 + 2 ticks reached before.
    f.object->SetActive(true);
    f.Frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST(Routine, StopsWhenAParentIsDeactivatedButNotWhenOnlyTheComponentIsDisabled) {
    RoutineFixture f;
    GameObject* parent = GameObject::Create("Parent");
    f.object->SetParent(parent);
    int ticks = 0;
    int destroyed = 0;
    RoutineHandle handle = f.host->StartCoroutine(CountFrames(&ticks, &destroyed));
    // Switching off the component comes first, to show two more ticks before the parent's
    // deactivation ends the routine.
    f.host->SetEnabled(false);
    f.Frames(2);
    EXPECT_EQ(ticks, 3) << "a disabled component's routines keep running";
    parent->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(destroyed, 1);
}

TEST(Routine, StopsWhenItsOwnerIsDestroyedAtTheEndOfThatFrame) {
    RoutineFixture f;
    int ticks = 0;
    int destroyed = 0;
    f.host->StartCoroutine(CountFrames(&ticks, &destroyed));
    // The object lives on until the end of the frame, but its routine must not run in the
    // meantime, so the tick made at the start remains the sole one.
    Object::Destroy(f.object);
    f.Frames(1);
    EXPECT_EQ(ticks, 1) << "no resumption once Destroy was called";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(f.engine.routines().ActiveCount(), 0u);
}

TEST(Routine, CannotStartOnAnInactiveObject) {
    RoutineFixture f;
    f.object->SetActive(false);
    int ticks = 0;
    int destroyed = 0;
    // Calling CountFrames creates the coroutine without running its body. The refusal can
    // therefore leave ticks at 0 and hand back an empty handle.
    RoutineHandle handle = f.host->StartCoroutine(CountFrames(&ticks, &destroyed));
    EXPECT_FALSE(handle);
    EXPECT_EQ(ticks, 0);
    // The body never ran; the frame itself is freed unstarted (the sanitizer build checks it).
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(f.log.Contains("inactive"));
}

TEST(Routine, NestedRoutineRunsInsideAndResumesItsCallerWhenItEnds) {
    RoutineFixture f;
    Journal journal;
    int destroyed = 0;
    RoutineHandle handle = f.host->StartCoroutine(Parent(&journal, &destroyed));
    EXPECT_EQ(journal, (Journal{"parent begins", "child begins"}));
    f.Frames(1);
    EXPECT_EQ(journal.back(), "child after a frame");
    // The child ends on frame 2 and the parent carries on within that same frame; returning from a
    // nested routine costs no extra frame.
    f.Frames(1);
    EXPECT_EQ(journal, (Journal{"parent begins", "child begins", "child after a frame",
                                "child ends", "parent resumes"}));
    EXPECT_EQ(destroyed, 1) << "the finished child's frame is gone";
    f.Frames(1);
    EXPECT_EQ(journal.back(), "parent ends");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(destroyed, 2);
}

TEST(Routine, StoppingTheCallerFreesTheNestedRoutineToo) {
    RoutineFixture f;
    Journal journal;
    int destroyed = 0;
    RoutineHandle handle = f.host->StartCoroutine(Parent(&journal, &destroyed));
    f.Frames(1);
    f.host->StopCoroutine(handle);
    // The child is suspended at its second wait here. Both guards count, one for the child and one
    // for the parent that was waiting on it.
    EXPECT_EQ(destroyed, 2);
    f.Frames(3);
    EXPECT_EQ(journal.back(), "child after a frame");
}

TEST(Routine, NestedRoutineThatNeverSuspendsContinuesTheCallerAtOnce) {
    RoutineFixture f;
    Journal journal;
    RoutineHandle handle = f.host->StartCoroutine(ParentOfImmediate(&journal));
    // No wait occurs anywhere in the chain, so the journal is complete before StartCoroutine
    // returns and without a single frame.
    EXPECT_EQ(journal, (Journal{"immediate child", "parent after immediate child",
                                "immediate child", "parent done"}));
    EXPECT_FALSE(handle) << "a routine that finished at once hands back an empty handle";
}

TEST(Routine, ScaledAndRealtimeWaitsWithTimeScaleZero) {
    RoutineFixture f;
    f.Frames(1);  // Frame 1 done; the waits start during frame 1's aftermath.
    int scaledDone = 0;
    int realDone = 0;
    f.host->StartCoroutine(WaitScaled(1.0, &scaledDone));
    f.host->StartCoroutine(WaitReal(1.0, &realDone));
    Time::SetTimeScale(0.0f);
    // Real time still advances by 1/60 s per frame at scale zero, so the real wait ends on frame 1
    // + 60 = 61. The scaled wait has made no progress by frame 201 and needs 60 more frames,
    // ending on 261.
    f.Frames(200);
    EXPECT_EQ(scaledDone, 0) << "scaled time stands still";
    EXPECT_EQ(realDone, 61) << "one real second of 1/60 steps after frame 1";
    Time::SetTimeScale(1.0f);
    f.Frames(59);
    EXPECT_EQ(scaledDone, 0);
    f.Frames(1);
    EXPECT_EQ(scaledDone, 261);
}

TEST(Routine, WaitsOfZeroSecondsStillLastAFrame) {
    RoutineFixture f;
    int done = 0;
    f.host->StartCoroutine(WaitScaled(0.0, &done));
    // Even an expired wait suspends once, so the routine cannot finish inside StartCoroutine.
    EXPECT_EQ(done, 0);
    f.Frames(1);
    EXPECT_EQ(done, 1);
}

TEST(Routine, ConditionsAreCheckedOncePerFrame) {
    RoutineFixture f;
    bool open = false;
    int evaluations = 0;
    Journal journal;
    // Captures of a coroutine lambda live in the closure object, not in the coroutine's frame.
    // Passing the pointers as parameters copies them into the frame, where they remain available
    // after each suspension.
    auto gate = [](bool* flag, int* count, Journal* out) -> Routine {
        co_await WaitUntil([flag, count] {
            ++*count;
            return *flag;
        });
        out->push_back("until passed");
        co_await WaitWhile([flag] { return *flag; });
        out->push_back("while passed");
    };
    f.host->StartCoroutine(gate(&open, &evaluations, &journal));
    EXPECT_EQ(evaluations, 1) << "checked once at the co_await";
    f.Frames(3);
    // One check at the co_await plus one on each of three frames.
    EXPECT_EQ(evaluations, 4);
    EXPECT_TRUE(journal.empty());
    open = true;
    f.Frames(1);
    // The second wait begins on this same frame, but its condition is still true, so the journal
    // stops here until the flag is cleared.
    EXPECT_EQ(journal, Journal{"until passed"});
    f.Frames(2);
    EXPECT_EQ(journal.size(), 1u);
    open = false;
    f.Frames(1);
    EXPECT_EQ(journal, (Journal{"until passed", "while passed"}));
}

TEST(Routine, AwaitsAnAsyncOperationUntilItIsDone) {
    RoutineFixture f;
    auto operation = std::make_shared<ManualOperation>();
    int done = 0;
    f.host->StartCoroutine(AwaitOperation(operation, &done));
    f.Frames(3);
    EXPECT_EQ(done, 0);
    operation->done = true;
    f.Frames(1);
    // The flag was set after frame 3, and the next poll is on frame 4.
    EXPECT_EQ(done, 4);

    // Starts at -1 so that an untouched value cannot be mistaken for a frame number. No frame is
    // stepped afterwards, so the result must be the current frame, 4.
    int immediate = -1;
    operation->done = true;
    f.host->StartCoroutine(AwaitOperation(operation, &immediate));
    EXPECT_EQ(immediate, 4) << "a finished operation goes straight on";
}

TEST(Routine, EndOfFrameComesAfterLateUpdateAndDestruction) {
    EngineFixture f;
    GameObject* object = GameObject::Create("Owner");
    auto* recorder = object->AddComponent<Recorder>(&f.journal);
    // Uses up the recorder's Start, leaving just Update and LateUpdate for the frames compared
    // below.
    f.Frames(1);
    f.journal.clear();
    auto atEnd = [](Journal* out) -> Routine {
        co_await WaitForEndOfFrame();
        out->push_back("end of frame 1");
        // Awaiting again from the end of a frame waits for the end of the following frame, not the
        // one already in progress.
        co_await WaitForEndOfFrame();
        out->push_back("end of frame 2");
    };
    recorder->StartCoroutine(atEnd(&f.journal));
    // Destroyed before its first frame, "D" never gets Start or Update. Its OnDisable and
    // OnDestroy mark the destruction step, which must come before the routine resumes.
    Object::Destroy(GameObject::Create("Doomed")->AddComponent<Recorder>(&f.journal, "D"));
    f.Frames(2);
    EXPECT_EQ(f.journal, (Journal{"D:Awake", "D:OnEnable", "R:Update", "R:LateUpdate",
                                  "D:OnDisable", "D:OnDestroy", "end of frame 1", "R:Update",
                                  "R:LateUpdate", "end of frame 2"}));
}

TEST(Routine, StoppingFromInsideItselfTakesEffectAtItsNextSuspension) {
    RoutineFixture f;
    Journal journal;
    auto selfStopping = [](Host* host, Journal* out) -> Routine {
        out->push_back("before");
        co_await NextFrame();
        // The routine is executing, so its own frame cannot be freed under it. The stop is carried
        // out at the next co_await, and the line after that one is not reached.
        host->StopAllCoroutines();
        out->push_back("still running until it suspends");
        co_await NextFrame();
        out->push_back("never");
    };
    f.host->StartCoroutine(selfStopping(f.host, &journal));
    f.Frames(3);
    EXPECT_EQ(journal, (Journal{"before", "still running until it suspends"}));
    EXPECT_EQ(f.engine.routines().ActiveCount(), 0u);
}

TEST(Routine, OneRoutineStopsAnotherOfTheSameOwner) {
    RoutineFixture f;
    int ticks = 0;
    int destroyed = 0;
    RoutineHandle counter = f.host->StartCoroutine(CountFrames(&ticks, &destroyed));
    auto stopper = [](Host* host, RoutineHandle victim) -> Routine {
        co_await NextFrame();
        host->StopCoroutine(victim);
    };
    f.host->StartCoroutine(stopper(f.host, counter));
    f.Frames(3);
    EXPECT_FALSE(counter.IsRunning());
    EXPECT_EQ(destroyed, 1);
    // Both routines wake on frame 1. The counter has 2 ticks if it is resumed before the stopper
    // and 1 if after; the test accepts either order.
    EXPECT_LE(ticks, 2);
}

TEST(Routine, AHandleOfAnotherOwnerIsIgnored) {
    RoutineFixture f;
    Host* other = GameObject::Create("Other")->AddComponent<Host>();
    int ticks = 0;
    int destroyed = 0;
    RoutineHandle handle = f.host->StartCoroutine(CountFrames(&ticks, &destroyed));
    // A handle is honoured by the component that started the routine, so this request changes
    // nothing.
    other->StopCoroutine(handle);
    EXPECT_TRUE(handle.IsRunning());
}

TEST(Routine, AnExceptionEndsTheRoutineWithAnErrorLine) {
    RoutineFixture f;
    int destroyed = 0;
    auto thrower = [](int* counter) -> Routine {
        FrameGuard guard(counter);
        co_await NextFrame();
        throw std::runtime_error("broken picture");
    };
    RoutineHandle handle = f.host->StartCoroutine(thrower(&destroyed));
    // The throw happens on frame 1, and the exception must not escape into the frame loop.
    // Unwinding destroys the guard, and the exception's text ends up in the log.
    f.Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(f.log.Contains("broken picture"));
}

// Neither an engine nor an owner is involved: the Routine object holds the coroutine and releases
// it at the closing brace.
TEST(Routine, AnUnstartedRoutineFreesItsFrame) {
    int destroyed = 0;
    int ticks = 0;
    { Routine unused = CountFrames(&ticks, &destroyed); }
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(destroyed, 0) << "the body never ran, so its guard was never built";
}
