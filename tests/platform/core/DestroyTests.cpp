/*
 * Checks that destruction is deferred: Destroy marks an object and its children as pending, and
 * they are removed at the end of the frame. Until then handles and name lookups still work, but
 * the victim gets no further updates. Removal calls OnDisable and then OnDestroy, after which
 * handles read empty. The tests observe this through a journal of lifecycle calls and through a
 * hook that looks into the middle of a frame. A delayed form counts scaled time before the same
 * removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

using coretest::EngineFixture;
using coretest::Recorder;
using engine::core::Component;
using engine::core::GameObject;
using engine::core::Object;
using engine::core::Ref;
using engine::core::SceneManager;
using engine::core::Transform;

TEST(Destroy, ObjectStaysReachableUntilTheEndOfTheFrameAndHandlesEmptyAfter) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    auto* recorder = child->AddComponent<Recorder>(&f.journal);
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recorderRef(recorder);
    // A weak pointer does not keep the recorder alive, so its expiry shows that the component
    // itself is gone, not merely hidden behind an empty handle.
    std::weak_ptr<void> token = recorder->LifeToken();
    f.Frames(1);

    // Destroyed from a component's Update; checked later in the same frame from a hook (before
    // rendering, when destruction takes effect).
    auto* killer = GameObject::Create("Killer")->AddComponent<Recorder>(&f.journal, "K");
    // Captures a handle and not a raw pointer because this callback runs again in the second
    // frame. The parent is gone by then, and Get returns null instead of a dangling address.
    killer->onUpdate = [parentRef] { Object::Destroy(parentRef.Get()); };
    bool checkedInFrame = false;
    f.engine.AddFrameHook(engine::core::FramePhase::AfterUpdate, [&] {
        // Lets the checks run once, in the frame where the parent is pending. In the next frame
        // the handle is empty and must not be dereferenced.
        if (checkedInFrame || !parentRef || !parentRef->IsDestroyPending()) return;
        checkedInFrame = true;
        EXPECT_TRUE(parentRef);
        EXPECT_TRUE(childRef);
        EXPECT_EQ(recorderRef.Get(), recorder);
        EXPECT_EQ(GameObject::Find("Parent/Child").Get(), child);
        // The child was never passed to Destroy: the pending state covers the whole subtree.
        EXPECT_TRUE(child->IsDestroyPending());
        EXPECT_FALSE(token.expired());
    });
    f.Frames(2);  // The killer's first frame runs Start, then Update destroys.
    // Without this the test could pass with its in-frame checks never having run.
    ASSERT_TRUE(checkedInFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_TRUE(recorderRef == nullptr);
    EXPECT_TRUE(token.expired());
    EXPECT_FALSE(GameObject::FindIncludingInactive("Parent"));
}

TEST(Destroy, DuringUpdateOfAnotherObjectTheVictimGetsNoMoreUpdates) {
    // Whichever order the two update in, the victim must never update after the Destroy call.
    for (bool victimFirst : {true, false}) {
        SCOPED_TRACE(victimFirst ? "victim updates first" : "killer updates first");
        EngineFixture f;
        GameObject* victimObject = nullptr;
        Recorder* killer = nullptr;
        if (victimFirst) {
            victimObject = GameObject::Create("Victim");
            victimObject->AddComponent<Recorder>(&f.journal, "V");
            killer = GameObject::Create("Killer")->AddComponent<Recorder>(&f.journal, "K");
        } else {
            killer = GameObject::Create("Killer")->AddComponent<Recorder>(&f.journal, "K");
            victimObject = GameObject::Create("Victim");
            victimObject->AddComponent<Recorder>(&f.journal, "V");
        }
        // Gets Awake, OnEnable and Start out of the way, so that the cleared journal holds the
        // calls of a single ordinary frame.
        f.Frames(1);
        f.journal.clear();
        killer->onUpdate = [&f, victimObject] {
            f.journal.push_back("kill");
            Object::Destroy(victimObject);
        };
        f.Frames(1);
        // The callback holds a raw pointer to an object that no longer exists, so it must not be
        // able to run again.
        killer->onUpdate = nullptr;
        std::vector<std::string> expected;
        // A victim that goes first has already had its Update when the kill comes. In both orders
        // it gets no LateUpdate, and its OnDisable and OnDestroy come after the killer's
        // LateUpdate.
        if (victimFirst)
            expected = {"V:Update",     "K:Update",    "kill",
                        "K:LateUpdate", "V:OnDisable", "V:OnDestroy"};
        else
            expected = {"K:Update", "kill", "K:LateUpdate", "V:OnDisable", "V:OnDestroy"};
        EXPECT_EQ(f.journal, expected);
        EXPECT_FALSE(GameObject::FindIncludingInactive("Victim"));
    }
}

TEST(Destroy, ChildrenAndComponentsGoWithTheObjectAndOnDestroyMayDestroyMore) {
    EngineFixture f;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    GameObject* grandChild = GameObject::Create("GrandChild", child);
    root->AddComponent<Recorder>(&f.journal, "Root");
    grandChild->AddComponent<Recorder>(&f.journal, "Grand");
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Recorder>(&f.journal, "Other");
    // OnDestroy of the root destroys an unrelated object: it goes in the same frame.
    root->GetComponent<Recorder>()->onDestroy = [other] { Object::Destroy(other); };
    f.Frames(1);
    const std::size_t componentsBefore = f.engine.componentCount();
    f.journal.clear();
    Object::Destroy(root);
    Object::Destroy(child);  // Already covered by the root; must not be destroyed twice.
    f.Frames(1);
    // Root and Grand get no update, being pending before the frame starts. Their OnDisable calls
    // both come before the first OnDestroy, parent ahead of child. Other is destroyed from Root's
    // OnDestroy, so it still updates normally and is then removed in a second round of the same
    // frame.
    EXPECT_EQ(f.journal,
              (std::vector<std::string>{"Other:Update", "Other:LateUpdate", "Root:OnDisable",
                                        "Grand:OnDisable", "Root:OnDestroy", "Grand:OnDestroy",
                                        "Other:OnDisable", "Other:OnDestroy"}));
    // Root, Child, GrandChild, Other: four transforms and three recorders are gone.
    EXPECT_EQ(f.engine.componentCount(), componentsBefore - 7);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST(Destroy, TransformCannotBeDestroyedAlone) {
    EngineFixture f;
    GameObject* a = GameObject::Create("A");
    // A game object must keep its transform, so the request is refused with a log line and the
    // object stays usable.
    Object::Destroy(a->transform());
    f.Frames(1);
    EXPECT_TRUE(f.log.Contains("cannot be removed"));
    ASSERT_TRUE(GameObject::Find("A"));
    EXPECT_NE(a->transform(), nullptr);
}

TEST(Destroy, WithADelayWaitsThatManyScaledSeconds) {
    EngineFixture f;
    Ref<GameObject> effect(GameObject::Create("Effect"));
    Object::Destroy(effect.Get(), 2.0f);
    // The fixture steps 1/60 of a second, so 2 seconds take 120 frames. After 119 frames about
    // 1.98 seconds have passed and the object must still exist; the next frame removes it.
    f.Frames(119);
    EXPECT_TRUE(effect);
    f.Frames(1);
    EXPECT_FALSE(effect);
}
