/*
 * Checks who is told that the application is quitting, in which order, and that it happens once.
 * Recorder components write their calls to a journal, which the tests filter down to the labels
 * that received OnApplicationQuit. Quit sets a request flag, while DeliverApplicationQuit makes
 * the calls and must run between frames. If nobody delivered by the time the engine is torn down,
 * the teardown does it before disabling and destroying components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using coretest::EngineFixture;
using coretest::Recorder;
using engine::core::GameObject;
using engine::core::Object;
using Journal = std::vector<std::string>;

namespace {

// Only the quit calls, so each case reads as the list of components that were told.
Journal QuitCalls(const Journal& journal) {
    Journal out;
    for (const std::string& line : journal) {
        // Journal lines read "label:Event", so "A:OnApplicationQuit" becomes "A". The cut is at
        // the first colon, so a label must not contain one.
        if (line.ends_with(":OnApplicationQuit")) out.push_back(line.substr(0, line.find(':')));
    }
    return out;
}

}  // namespace

TEST(ApplicationQuit, ReachesEveryAwokenComponentOnceInTheOrderTheyWereAdded) {
    EngineFixture f;
    GameObject::Create("A")->AddComponent<Recorder>(&f.journal, "Active");
    GameObject* hidden = GameObject::Create("B");
    hidden->AddComponent<Recorder>(&f.journal, "HiddenAfterAwake");
    GameObject* never = GameObject::Create("C");
    // Switched off before the component is added, so its Awake never runs and it must not hear
    // about the quit either.
    never->SetActive(false);
    never->AddComponent<Recorder>(&f.journal, "NeverAwoken");
    GameObject* kept = GameObject::Create("Keep");
    kept->AddComponent<Recorder>(&f.journal, "Persistent");
    GameObject::DontDestroyOnLoad(kept);
    // Disabled after Awake has run. Being disabled does not exempt a component: having been awoken
    // is what counts.
    GameObject::Create("D")->AddComponent<Recorder>(&f.journal, "Disabled")->SetEnabled(false);
    f.Frames(1);
    hidden->SetActive(false);

    f.engine.DeliverApplicationQuit();
    // The second call must add nothing, which the expected list shows by naming each component
    // once.
    f.engine.DeliverApplicationQuit();

    EXPECT_EQ(QuitCalls(f.journal),
              (Journal{"Active", "HiddenAfterAwake", "Persistent", "Disabled"}));
    EXPECT_TRUE(f.engine.applicationQuitDelivered());
}

TEST(ApplicationQuit, SkipsComponentsOnTheirWayOutAndThoseAddedWhileItRuns) {
    EngineFixture f;
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Recorder>(&f.journal, "Doomed");
    auto* first = GameObject::Create("First")->AddComponent<Recorder>(&f.journal, "First");
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>(&f.journal, "Victim");
    f.Frames(1);
    Object::Destroy(doomed);  // pending until the end of a frame
    first->onQuit = [&] {
        // Victim was added after First, so its turn has not come when First destroys it. It must
        // be skipped although it was alive when delivery began. Late is created during the same
        // delivery and is left out as well.
        Object::Destroy(victim);
        GameObject::Create("Late")->AddComponent<Recorder>(&f.journal, "Late");
    };

    f.engine.DeliverApplicationQuit();

    EXPECT_EQ(QuitCalls(f.journal), (Journal{"First"}));
}

TEST(ApplicationQuit, TheEngineTeardownDeliversItFirstWhenNoOneDid) {
    // Declared outside the inner scope because the engine writes its last calls while the fixture
    // is being destroyed, and they are read afterwards.
    Journal journal;
    {
        EngineFixture f;
        GameObject::Create("A")->AddComponent<Recorder>(&journal, "A");
        f.Frames(1);
        // Drops the start-up and frame calls, which leaves just what the teardown adds.
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"A:OnApplicationQuit", "A:OnDisable", "A:OnDestroy"}));
}

TEST(ApplicationQuit, AfterAnExplicitDeliveryTheTeardownDoesNotRepeatIt) {
    Journal journal;
    {
        EngineFixture f;
        GameObject::Create("A")->AddComponent<Recorder>(&journal, "A");
        // No frame has run yet. AddComponent on an active object has already called Awake, which
        // is enough to be told.
        f.engine.DeliverApplicationQuit();
    }
    EXPECT_EQ(QuitCalls(journal), (Journal{"A"}));
}

TEST(ApplicationQuit, FromInsideAFrameItIsRefusedAndCanStillRunAfterwards) {
    EngineFixture f;
    auto* r = GameObject::Create("A")->AddComponent<Recorder>(&f.journal, "A");
    // Update runs inside a frame, where delivery is refused with a log line and no component is
    // called.
    r->onUpdate = [&] { f.engine.DeliverApplicationQuit(); };
    f.Frames(1);
    EXPECT_TRUE(QuitCalls(f.journal).empty());
    EXPECT_FALSE(f.engine.applicationQuitDelivered());
    EXPECT_TRUE(f.log.Contains("DeliverApplicationQuit called while a frame is running"));

    r->onUpdate = nullptr;
    // The refusal left the delivered flag false, so this call from outside a frame still goes
    // through.
    f.engine.DeliverApplicationQuit();
    EXPECT_EQ(QuitCalls(f.journal), (Journal{"A"}));
}

TEST(ApplicationQuit, QuitOnlyAsksTheLoopToStopAndIsLoggedOnce) {
    EngineFixture f;
    GameObject::Create("A")->AddComponent<Recorder>(&f.journal, "A");
    EXPECT_FALSE(f.engine.quitRequested());

    f.engine.Quit();
    f.engine.Quit();
    f.Frames(1);  // the frame still runs: the backend decides when to stop

    EXPECT_TRUE(f.engine.quitRequested());
    // Two requests give one log line. Asking to quit also delivers nothing by itself, as the
    // checks below show.
    EXPECT_EQ(f.log.Count("Application: quitting"), 1u);
    EXPECT_TRUE(QuitCalls(f.journal).empty());
    EXPECT_FALSE(f.engine.applicationQuitDelivered());
}
