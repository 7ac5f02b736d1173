/*
 * Pins the exact order of component callbacks as objects are created, switched on and off, and
 * destroyed. A table pairs short scripts with expected journals; one loop gives each script a new
 * engine fixture and compares the journal its Recorder components filled. Scripts also push
 * markers starting with "--", which tie a callback to the step that caused it. Engine teardown has
 * its own test, because its callbacks arrive after a fixture-owned journal could be compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using coretest::EngineFixture;
using coretest::Recorder;
using engine::core::ConstructionScope;
using engine::core::GameObject;
using engine::core::Object;
using Journal = std::vector<std::string>;

namespace {

// One row of the table. The journal is compared while the fixture is still alive, so callbacks
// from tearing it down do not belong in the expected list.
struct LifecycleCase {
    const char* name;
    std::function<void(EngineFixture&)> script;
    Journal expected;
};

// Each script works on objects "A" (with a Recorder labelled R) and, where it needs one, a
// parent "P"; the journal must match exactly, in order.
const std::vector<LifecycleCase>& Cases() {
    // Built on the first call and then shared, so the rows exist before the loop reads them and
    // the returned reference stays valid.
    static const std::vector<LifecycleCase> cases = {
        {"added to an active object, then one frame",
         [](EngineFixture& f) {
             // Awake and OnEnable run inside AddComponent, ahead of the marker; Start waits for
             // the first frame and precedes Update in it.
             GameObject::Create("A")->AddComponent<Recorder>(&f.journal);
             f.journal.push_back("--frame");
             f.Frames(1);
         },
         {"R:Awake", "R:OnEnable", "--frame", "R:Start", "R:Update", "R:LateUpdate"}},
        {"added to an inactive object waits for activation",
         [](EngineFixture& f) {
             GameObject* a = GameObject::Create("A");
             a->SetActive(false);
             a->AddComponent<Recorder>(&f.journal);
             // Two frames without a single entry show that an inactive object delays even Awake.
             f.Frames(2);
             f.journal.push_back("--activate");
             a->SetActive(true);
             f.Frames(1);
         },
         {"--activate", "R:Awake", "R:OnEnable", "R:Start", "R:Update", "R:LateUpdate"}},
        {"under an inactive parent, activated through the parent",
         [](EngineFixture& f) {
             GameObject* p = GameObject::Create("P");
             p->SetActive(false);
             // "A" itself is switched on, but its parent is not, and that alone holds its
             // callbacks back. No frame follows the activation, so Start is absent from the
             // expected list.
             GameObject::Create("A", p)->AddComponent<Recorder>(&f.journal);
             f.Frames(1);
             f.journal.push_back("--activate");
             p->SetActive(true);
         },
         {"--activate", "R:Awake", "R:OnEnable"}},
        {"a disabled component wakes but is neither enabled nor updated",
         [](EngineFixture& f) {
             GameObject* a = GameObject::Create("A");
             auto* r = a->AddComponent<Recorder>(&f.journal);
             // AddComponent has already enabled the component, so this gives OnDisable at once.
             // Start is still owed and comes on the first frame after it is enabled again.
             r->SetEnabled(false);
             f.Frames(2);
             f.journal.push_back("--enable");
             r->SetEnabled(true);
             f.Frames(1);
         },
         {"R:Awake", "R:OnEnable", "R:OnDisable", "--enable", "R:OnEnable", "R:Start", "R:Update",
          "R:LateUpdate"}},
        {"Start runs once however often the component is re-enabled",
         [](EngineFixture& f) {
             auto* r = GameObject::Create("A")->AddComponent<Recorder>(&f.journal);
             f.Frames(1);
             // Both switches act immediately, without a frame between them, so OnDisable and
             // OnEnable land before the marker.
             r->SetEnabled(false);
             r->SetEnabled(true);
             f.journal.push_back("--frame");
             f.Frames(1);
         },
         {"R:Awake", "R:OnEnable", "R:Start", "R:Update", "R:LateUpdate", "R:OnDisable",
          "R:OnEnable", "--frame", "R:Update", "R:LateUpdate"}},
        {"deactivating the parent disables the child's components",
         [](EngineFixture& f) {
             GameObject* p = GameObject::Create("P");
             GameObject::Create("A", p)->AddComponent<Recorder>(&f.journal);
             // The component is disabled before its first frame, so neither Start nor Update
             // follows.
             p->SetActive(false);
             f.Frames(1);
         },
         {"R:Awake", "R:OnEnable", "R:OnDisable"}},
        {"destroyed: disabled then destroyed at the end of the frame",
         [](EngineFixture& f) {
             GameObject* a = GameObject::Create("A");
             a->AddComponent<Recorder>(&f.journal);
             f.Frames(1);
             // Destroy takes effect at the end of the next frame, yet the component gets no Update
             // in that frame. The frame after "--after" confirms that nothing more arrives.
             Object::Destroy(a);
             f.journal.push_back("--frame");
             f.Frames(1);
             f.journal.push_back("--after");
             f.Frames(1);
         },
         {"R:Awake", "R:OnEnable", "R:Start", "R:Update", "R:LateUpdate", "--frame", "R:OnDisable",
          "R:OnDestroy", "--after"}},
        {"destroyed before ever being active: no callbacks at all",
         [](EngineFixture& f) {
             GameObject* a = GameObject::Create("A");
             a->SetActive(false);
             a->AddComponent<Recorder>(&f.journal);
             // Awake never ran, so there is nothing to balance: OnDisable and OnDestroy are left
             // out too.
             Object::Destroy(a);
             f.Frames(1);
         },
         {}},
        {"destroying only the component keeps the object",
         [](EngineFixture& f) {
             GameObject* a = GameObject::Create("A");
             auto* r = a->AddComponent<Recorder>(&f.journal);
             Object::Destroy(r);
             f.Frames(1);
             // The pointer r must not be used after the frame; asking the surviving object is the
             // way to see that the component is gone.
             f.journal.push_back(a->GetComponent<Recorder>() == nullptr ? "gone" : "still there");
         },
         {"R:Awake", "R:OnEnable", "R:OnDisable", "R:OnDestroy", "gone"}},
        {"a construction scope holds Awake until the builder is done",
         [](EngineFixture& f) {
             {
                 // Without the scope, Awake would run inside AddComponent, before onAwake is
                 // assigned two lines later, and the hook would be missed. The Recorder writes
                 // "R:Awake" before it calls the hook.
                 ConstructionScope scope;
                 GameObject* a = GameObject::Create("A");
                 auto* r = a->AddComponent<Recorder>(&f.journal);
                 r->onAwake = [&f] { f.journal.push_back("field seen in Awake"); };
                 f.journal.push_back("--built");
             }
             f.Frames(1);
         },
         {"--built", "R:Awake", "field seen in Awake", "R:OnEnable", "R:Start", "R:Update",
          "R:LateUpdate"}},
        {"a component added during Update starts on the next frame",
         [](EngineFixture& f) {
             GameObject* a = GameObject::Create("A");
             auto* r = a->AddComponent<Recorder>(&f.journal, "R");
             bool added = false;
             // The flag limits this to one addition. It is a local captured by reference, so the
             // frames that call the hook have to run inside this script.
             r->onUpdate = [&f, a, &added] {
                 if (added) return;
                 added = true;
                 // "S" wakes and is enabled in the middle of Update but sits out the rest of that
                 // frame, including LateUpdate. On the next frame its Start precedes the Update of
                 // "R" as well.
                 a->AddComponent<Recorder>(&f.journal, "S");
             };
             f.Frames(1);
             f.journal.push_back("--frame");
             f.Frames(1);
         },
         {"R:Awake", "R:OnEnable", "R:Start", "R:Update", "S:Awake", "S:OnEnable", "R:LateUpdate",
          "--frame", "S:Start", "R:Update", "S:Update", "R:LateUpdate", "S:LateUpdate"}},
    };
    return cases;
}

}  // namespace

TEST(Lifecycle, OrderTable) {
    for (const LifecycleCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        c.script(f);
        EXPECT_EQ(f.journal, c.expected);
    }
}

TEST(Lifecycle, TeardownOfTheEngineSaysQuitThenDisablesAndDestroysEverything) {
    // Declared outside the block because the recorders still write to it while the fixture is
    // being destroyed.
    Journal journal;
    {
        EngineFixture f;
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Recorder>(&journal, "Scene");
        GameObject* keep = GameObject::Create("Keep");
        keep->AddComponent<Recorder>(&journal, "Kept");
        GameObject::DontDestroyOnLoad(keep);
        f.Frames(1);
        // Drops the start-up and frame entries, leaving the teardown alone to compare. Both
        // objects hear of the quit before either is disabled; the kept object is then destroyed
        // after the ordinary one.
        journal.clear();
    }
    EXPECT_EQ(journal,
              (Journal{"Scene:OnApplicationQuit", "Kept:OnApplicationQuit", "Scene:OnDisable",
                       "Scene:OnDestroy", "Kept:OnDisable", "Kept:OnDestroy"}));
}
