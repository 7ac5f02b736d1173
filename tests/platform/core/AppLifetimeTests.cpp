/*
 * Checks the pattern for an object that lives as long as the app although its scene builds a new
 * copy on each load. A small component claims a static handle in Awake, and the first claimant
 * moves to the persistent scene. Later copies lose the claim and are destroyed, so the state in
 * the first one survives scene loads. Once the holder is destroyed the handle reads empty, and the
 * next copy can claim it.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "platform/core/AppLifetime.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

using coretest::EngineFixture;
using engine::core::ClaimAppLifetimeInstance;
using engine::core::Component;
using engine::core::GameObject;
using engine::core::Object;
using engine::core::Ref;
using engine::core::Scene;
using engine::core::SceneManager;

namespace {

// An app-lifetime object in the way the app writes them.
class Keeper : public Component {
public:
    // Shared by all copies and outlives a single test, so the fixture has to reset it.
    static Ref<Keeper> instance;
    // Starts at -1 so that a copy that never won the claim can be told from one whose Awake set
    // the count to 0.
    int coins = -1;
    int awakeCount = 0;

protected:
    void Awake() override {
        ++awakeCount;
        // A false result means another live copy holds the handle. Returning here keeps the losing
        // copy from running set-up meant for the one instance.
        if (!ClaimAppLifetimeInstance(this, instance)) return;
        coins = 0;
    }
};

Ref<Keeper> Keeper::instance;

// Every load of "Home" builds a fresh copy of the keeper, the way each scene carries one.
struct KeeperFixture : EngineFixture {
    // The EngineFixture base is built first, so the engine exists before the scene is registered.
    // The handle is cleared here and again in the destructor, which runs before the engine goes
    // away.
    KeeperFixture() {
        Keeper::instance.Reset();
        SceneManager::Register("Home", [](Scene&) {
            GameObject* root = GameObject::Create("Managers");
            GameObject::Create("Keeper", root)->AddComponent<Keeper>();
        });
    }
    ~KeeperFixture() { Keeper::instance.Reset(); }
};

int KeepersIn(const Scene& scene) {
    int count = 0;
    for (GameObject* root : scene.GetRootGameObjects()) {
        // The true argument includes inactive objects, so a copy that was merely switched off
        // would still be counted.
        count += static_cast<int>(root->GetComponentsInChildren<Keeper>(true).size());
    }
    return count;
}

}  // namespace

TEST(AppLifetime, ASecondCopyDestroysItselfAndTheFirstKeepsItsState) {
    KeeperFixture f;
    SceneManager::LoadScene("Home");
    f.Frames(1);
    ASSERT_TRUE(Keeper::instance);
    Keeper* first = Keeper::instance.Get();
    EXPECT_EQ(first->gameObject()->scene()->name(), "DontDestroyOnLoad");
    first->coins = 42;

    SceneManager::LoadScene("Home");
    // The scene change and the removal of the surplus copy are checked after a full frame, not
    // straight after LoadScene.
    f.Frames(1);
    ASSERT_TRUE(Keeper::instance);
    EXPECT_EQ(Keeper::instance.Get(), first);
    EXPECT_EQ(first->coins, 42);
    EXPECT_EQ(first->awakeCount, 1);
    // The copy built by the second load is gone, along with its own "Managers" root.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().front()->FindChild("Keeper") ==
                nullptr);
    EXPECT_EQ(KeepersIn(SceneManager::GetActiveScene()), 0);
    EXPECT_EQ(KeepersIn(*first->gameObject()->scene()), 1);
}

TEST(AppLifetime, OnceTheInstanceIsGoneTheNextCopyTakesOver) {
    KeeperFixture f;
    SceneManager::LoadScene("Home");
    f.Frames(1);
    Keeper::instance->coins = 7;
    // Destroys from the root down, so the keeper goes too whether or not it has a parent.
    Object::Destroy(Keeper::instance->gameObject()->root());
    f.Frames(1);
    EXPECT_FALSE(Keeper::instance) << "the static handle reads empty once the object is gone";
    SceneManager::LoadScene("Home");
    f.Frames(1);
    ASSERT_TRUE(Keeper::instance);
    // The value is 0, not 7: a new copy won the claim and its Awake set the count afresh.
    EXPECT_EQ(Keeper::instance->coins, 0);
}
