/*
 * Follows scene switching from the request to the frame that carries it out. Registered builders
 * create the objects of a scene, and their Recorders write labelled life-cycle lines into a shared
 * journal, so the tests can compare the exact order of teardown, build, wake-up and first update.
 * A load request by itself changes nothing: a test has to run a frame before the active scene
 * differs. Further tests cover held loads, objects that outlive a switch, refused requests and the
 * loaded callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

using coretest::EngineFixture;
using coretest::Recorder;
using engine::core::Component;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Scene;
using engine::core::SceneLoadOperation;
using engine::core::SceneManager;
using engine::core::Time;
using Journal = std::vector<std::string>;

namespace {

// Registers "Launch" (index 0) and "Game" (index 1); each builds one root named after the
// scene, with a Recorder labelled after the scene.
struct SceneFixture : EngineFixture {
    // The builders keep this and write to the journal when a scene is built later, so the fixture
    // must stay in place while frames run. The names are string literals, so the captured pointers
    // stay valid after the loop.
    SceneFixture() {
        for (const char* name : {"Launch", "Game"}) {
            SceneManager::Register(name, [this, name](Scene& scene) {
                journal.push_back(std::string("build ") + scene.name());
                GameObject::Create(name)->AddComponent<Recorder>(&journal, name);
            });
        }
    }
};

// An empty component whose only use here is to start a routine on its object.
class Host : public Component {};

}  // namespace

TEST(Scene, LoadSwitchesAtTheNextFrameAndDestroysTheOldObjects) {
    SceneFixture f;
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // Indices follow the order of registration: Launch is 0 and Game is 1.
    EXPECT_EQ(SceneManager::GetBuildIndex("Game"), 1);
    SceneManager::LoadScene("Launch");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
    f.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    // A Ref turns false once its object is destroyed, so it can be asked after the switch, where a
    // raw pointer would dangle.
    Ref<GameObject> launchRoot = GameObject::Find("Launch");
    ASSERT_TRUE(launchRoot);
    // Drops the lines of the first load, so the comparison below covers just the switch to Game.
    f.journal.clear();

    SceneManager::LoadScene(1);
    EXPECT_TRUE(launchRoot) << "nothing changes before the next frame";
    f.Frames(1);
    EXPECT_FALSE(launchRoot);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    // The switch comes first in the frame: the old scene gets no more updates.
    EXPECT_EQ(f.journal,
              (Journal{"Launch:OnDisable", "Launch:OnDestroy", "build Game", "Game:Awake",
                       "Game:OnEnable", "Game:Start", "Game:Update", "Game:LateUpdate"}));
}

TEST(Scene, HeldLoadWaitsAtNinetyPercentUntilAllowed) {
    SceneFixture f;
    SceneManager::LoadScene("Launch");
    f.Frames(1);
    std::shared_ptr<SceneLoadOperation> load = SceneManager::LoadSceneAsync("Game");
    ASSERT_NE(load, nullptr);
    // Has to be set before the next frame, since a load that isn't held activates in that frame.
    load->allowSceneActivation = false;
    EXPECT_EQ(load->Progress(), 0.0f);
    EXPECT_FALSE(load->IsDone());
    f.Frames(1);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    // Many more frames don't move a held load: progress stays at 0.9 and Launch stays active with
    // its objects alive.
    f.Frames(30);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    EXPECT_TRUE(GameObject::Find("Launch"));

    // A routine that waits for the load resumes in the frame the scene activates; it lives on
    // the persistent scene so the switch does not stop it.
    GameObject* waiter = GameObject::Create("Waiter");
    GameObject::DontDestroyOnLoad(waiter);
    int resumedFrame = 0;
    // The operation and the result pointer are parameters, not captures. A coroutine copies its
    // parameters into its own frame, while captures live in the lambda object and could be gone
    // when the routine resumes.
    auto await = [](std::shared_ptr<SceneLoadOperation> op, int* frame) -> Routine {
        co_await op;
        *frame = Time::frameCount();
    };
    waiter->AddComponent<Host>()->StartCoroutine(await(load, &resumedFrame));

    // Lifting the hold is only a permission. The old scene is still active on the next line, and
    // the switch happens in the frame after that.
    load->allowSceneActivation = true;
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    f.Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    EXPECT_FALSE(GameObject::Find("Launch"));
    // Equal frame numbers mean the routine resumed in the activating frame itself, not one frame
    // later.
    EXPECT_EQ(resumedFrame, Time::frameCount());
}

TEST(Scene, DontDestroyOnLoadSurvivesASwitch) {
    SceneFixture f;
    SceneManager::LoadScene("Launch");
    f.Frames(1);
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::Create("Inside", keeper);
    keeper->AddComponent<Recorder>(&f.journal, "Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    // The child follows its root into the persistent scene, although only the root was passed in.
    EXPECT_EQ(keeper->FindChild("Inside")->scene(), keeper->scene());
    Ref<GameObject> keeperRef(keeper);

    SceneManager::LoadScene("Game");
    f.Frames(1);
    // A second switch, back to the first scene, shows that the object survives more than one load.
    SceneManager::LoadScene("Launch");
    f.Frames(1);
    ASSERT_TRUE(keeperRef);
    EXPECT_EQ(GameObject::Find("Keeper/Inside").Get(), keeper->FindChild("Inside"));
    // Surviving also means not being switched off and on again, so a disable line would be as
    // wrong as a destroy line. Other Keeper lines, such as updates, are allowed.
    for (const std::string& line : f.journal) {
        EXPECT_NE(line, "Keeper:OnDestroy");
        EXPECT_NE(line, "Keeper:OnDisable");
    }
}

// A refused call logs its reason and leaves both the parent and the scene of the child as they
// were.
TEST(Scene, DontDestroyOnLoadOfAChildIsRefused) {
    SceneFixture f;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    GameObject::DontDestroyOnLoad(child);
    EXPECT_TRUE(f.log.Contains("root objects only"));
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->scene(), &SceneManager::GetActiveScene());
}

TEST(Scene, UnknownScenesAreLoggedAndChangeNothing) {
    SceneFixture f;
    SceneManager::LoadScene("Launch");
    f.Frames(1);
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
    // Runs frames after the refused requests, to show that none of them was queued and took effect
    // late.
    f.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    EXPECT_TRUE(GameObject::Find("Launch"));
    // One line from LoadScene and one from LoadSceneAsync. The two bad indices, 7 and -1, account
    // for the two lines counted next, as the valid ones are 0 and 1.
    EXPECT_EQ(f.log.Count("'Nowhere' couldn't be loaded"), 2u);
    EXPECT_EQ(f.log.Count("build index"), 2u);
}

TEST(Scene, RegisteringANameTwiceKeepsTheFirst) {
    SceneFixture f;
    // The second builder would create a root called Impostor, so the root found after loading
    // tells which builder was kept.
    SceneManager::Register("Game", [](Scene&) { GameObject::Create("Impostor"); });
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_TRUE(f.log.Contains("registered twice"));
    SceneManager::LoadScene("Game");
    f.Frames(1);
    EXPECT_TRUE(GameObject::Find("Game"));
    EXPECT_FALSE(GameObject::Find("Impostor"));
}

TEST(Scene, SceneLoadedRunsAfterTheNewObjectsWokeUp) {
    SceneFixture f;
    // The id is the handle for removing the callback again. The callback captures the fixture by
    // reference, so it must not run after this test ends.
    const auto id = SceneManager::AddSceneLoaded(
        [&](Scene& scene) { f.journal.push_back("loaded " + scene.name()); });
    SceneManager::LoadScene("Game");
    f.Frames(1);
    // The callback falls between OnEnable and Start: the new objects are awake by then, but none
    // has started or updated.
    EXPECT_EQ(f.journal, (Journal{"build Game", "Game:Awake", "Game:OnEnable", "loaded Game",
                                  "Game:Start", "Game:Update", "Game:LateUpdate"}));
    SceneManager::RemoveSceneLoaded(id);
    f.journal.clear();
    SceneManager::LoadScene("Launch");
    f.Frames(1);
    // rfind with position 0 tests the start of the line: it gives 0 for a line beginning with
    // "loaded" and npos otherwise.
    for (const std::string& line : f.journal) EXPECT_NE(line.rfind("loaded", 0), 0u) << line;
}

// Two pending loads are carried out in the order of the requests, one in each frame. Launch is
// therefore active for a full frame before Game replaces it.
TEST(Scene, LoadsRequestedTogetherActivateOneFramePerLoad) {
    SceneFixture f;
    auto first = SceneManager::LoadSceneAsync("Launch");
    auto second = SceneManager::LoadSceneAsync("Game");
    f.Frames(1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    f.Frames(1);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}
