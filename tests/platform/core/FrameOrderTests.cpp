/*
 * Checks the order of work inside one frame and what may happen while it runs. Hooks, component
 * calls, delayed calls and coroutines all append to one journal, so a single frame can be compared
 * as a list. Destruction comes last, after rendering and the end-of-frame coroutines. Hooks may be
 * removed while their phase is running, and a nested frame is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

using coretest::EngineFixture;
using coretest::Recorder;
using engine::core::FramePhase;
using engine::core::GameObject;
using engine::core::HookId;
using engine::core::NextFrame;
using engine::core::Object;
using engine::core::Routine;
using engine::core::WaitForEndOfFrame;
using Journal = std::vector<std::string>;

TEST(FrameOrder, PhasesRunInTheirFixedOrder) {
    EngineFixture f;
    auto* recorder = GameObject::Create("A")->AddComponent<Recorder>(&f.journal);
    // Lets the recorder's Start run first, so the measured frame shows an Update with no start-up
    // calls around it.
    f.Frames(1);
    // The hooks are added in a different order from the one they run in, so the result can come
    // only from their phases.
    f.engine.AddFrameHook(FramePhase::Render, [&] { f.journal.push_back("hook:Render"); });
    f.engine.AddFrameHook(FramePhase::Physics, [&] { f.journal.push_back("hook:Physics"); });
    f.engine.AddFrameHook(FramePhase::AfterUpdate,
                          [&] { f.journal.push_back("hook:AfterUpdate"); });
    f.engine.AddFrameHook(FramePhase::Input, [&] { f.journal.push_back("hook:Input"); });
    // The journal comes in as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would stay in the lambda object, which would then have to outlive the
    // coroutine.
    auto routine = [](Journal* out) -> Routine {
        co_await NextFrame();
        out->push_back("routine:NextFrame");
        co_await WaitForEndOfFrame();
        out->push_back("routine:EndOfFrame");
    };
    recorder->StartCoroutine(routine(&f.journal));
    // Even a delay of zero does not run at once: the call waits for its place after physics and
    // before the coroutines resume.
    recorder->Invoke("Call", 0.0f, [&] { f.journal.push_back("delayed call"); });
    // Pending before the measured frame begins, so B shows no Update, and its two closing calls
    // mark the very end of the frame.
    Object::Destroy(GameObject::Create("B")->AddComponent<Recorder>(&f.journal, "B"));
    f.journal.clear();
    f.Frames(1);
    EXPECT_EQ(f.journal, (Journal{"hook:Input", "R:Update", "hook:AfterUpdate", "hook:Physics",
                                  "delayed call",
                                  "routine:NextFrame", "R:LateUpdate", "hook:Render",
                                  "routine:EndOfFrame", "B:OnDisable", "B:OnDestroy"}));
}

TEST(FrameOrder, HooksMayRemoveThemselvesAndOthersWhileRunning) {
    EngineFixture f;
    Journal calls;
    // Declared ahead of the first hook, whose callback captures it by reference and reads the id
    // assigned further down.
    HookId second = 0;
    HookId first = f.engine.AddFrameHook(FramePhase::Input, [&] {
        calls.push_back("first");
        f.engine.RemoveFrameHook(first);
        f.engine.RemoveFrameHook(second);
    });
    second = f.engine.AddFrameHook(FramePhase::Input, [&] { calls.push_back("second"); });
    f.engine.AddFrameHook(FramePhase::Input, [&] { calls.push_back("third"); });
    f.Frames(2);
    // The first hook removes itself and the second before the second has its turn. The third must
    // not be skipped by the removals, and it runs in both frames.
    EXPECT_EQ(calls, (Journal{"first", "third", "third"}));
}

TEST(FrameOrder, AFrameCannotStartInsideAFrame) {
    EngineFixture f;
    f.engine.AddFrameHook(FramePhase::Input, [&] { f.engine.Frame(1.0); });
    f.Frames(1);
    // The inner call is refused without counting as a frame, so the counter reads 1 and not 2.
    EXPECT_EQ(engine::core::Time::frameCount(), 1);
    EXPECT_TRUE(f.log.Contains("while a frame is running"));
}
