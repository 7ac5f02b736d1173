/*
 * Checks that the graph check stays silent on a graph made through the public calls and that it
 * names the fault when one link is corrupted by hand. SceneGraphTestAccess writes private members
 * directly, Graph supplies the same five objects, and a table pairs each corruption with its
 * inverse and the text it must produce. Within a table row the order is break, check, mend,
 * because the engine tears the graph down when the Graph goes out of scope. The death tests at the
 * end cover the abort itself, and their corruption happens in a child process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "CoreTestSupport.h"
#include "platform/core/InvariantCheck.h"
#include "platform/core/SceneGraphCheck.h"
#include "platform/core/SceneSystem.h"

namespace engine::core {

// Breaks one link of the graph and mends it again, so the engine can still tear the graph down.
struct SceneGraphTestAccess {
    // Changes the child's back pointer alone. The parent's child list keeps its entry, so the two
    // sides of the link disagree until the old parent is written back.
    static void SetParentLink(GameObject* object, GameObject* parent) {
        object->m_parent = parent;
    }
    static void SetSceneLink(GameObject* object, Scene* scene) { object->m_scene = scene; }
    // A swap is its own inverse, so the same call with the same indices mends the list.
    static void SwapComponents(GameObject* object, int a, int b) {
        std::swap(object->m_components[static_cast<std::size_t>(a)],
                  object->m_components[static_cast<std::size_t>(b)]);
    }
    // Moves the last component of from to the end of to's list, or back.
    static void MoveLastComponent(GameObject* from, GameObject* to) {
        // The component's own reference to its object is left as it was, and that mismatch is what
        // the check has to find. The move leaves an empty slot behind, which the next line drops.
        to->m_components.push_back(std::move(from->m_components.back()));
        from->m_components.pop_back();
    }
    // Lists extra under parent as well, without owning it twice: Unlist before teardown.
    static void AlsoList(GameObject* parent, GameObject* extra) {
        parent->m_children.emplace_back(extra);
    }
    // Releases the pointer before popping it. Popping alone would delete an object that its real
    // owner still holds. It takes the last entry, so nothing may be added to this parent's
    // children between AlsoList and Unlist.
    static void Unlist(GameObject* parent) {
        (void)parent->m_children.back().release();
        parent->m_children.pop_back();
    }
};

namespace {

using coretest::EngineFixture;

// Gives Grandchild a second component next to its transform, so there are two slots to swap and
// one that can move to another object.
class Tag : public Component {};

// A small graph: two roots, a child with a grandchild, one object made persistent.
struct Graph : EngineFixture {
    Graph() {
        a = GameObject::Create("A");
        b = GameObject::Create("B");
        child = GameObject::Create("Child", a);
        grandchild = GameObject::Create("Grandchild", child);
        grandchild->AddComponent<Tag>();
        kept = GameObject::Create("Kept");
        // Kept moves to the persistent scene, so the graph spans two scenes and a row can borrow a
        // scene link that is wrong for Grandchild.
        GameObject::DontDestroyOnLoad(kept);
    }
    GameObject* a;
    GameObject* b;
    GameObject* child;
    GameObject* grandchild;
    GameObject* kept;
};

TEST(SceneGraphCheck, FindsNothingWrongWithAGraphTheEngineBuilt) {
    Graph g;
    EXPECT_EQ(SceneGraphCheck::FindFault(g.engine), "");
    // Moves, reordering, a transform swap and destruction keep the books straight.
    g.child->SetParent(g.b);
    g.grandchild->SetParent(nullptr);
    // Takes the object from being a root to being a child in the persistent scene, so its scene
    // link has to change along with its parent.
    g.grandchild->SetParent(g.kept, false);
    g.b->SetSiblingIndex(0);
    g.a->AddComponent<Transform>();
    Object::Destroy(g.a);
    // Destroyed objects and replaced transforms are released by a running frame, so the second
    // check sees the graph after that clean-up.
    g.Frames(2);
    EXPECT_EQ(SceneGraphCheck::FindFault(g.engine), "");
}

// Each row breaks one link, expects the check to name it, and mends it.
struct Breakage {
    const char* what;
    std::function<void(Graph&)> breakIt;
    std::function<void(Graph&)> mend;
    // A part of the expected message. It is searched for inside the fault, so the check may put
    // more text around it.
    const char* fault;
};

TEST(SceneGraphCheck, NamesEachBrokenLink) {
    const Breakage rows[] = {
        {"a child naming another parent",
         [](Graph& g) { SceneGraphTestAccess::SetParentLink(g.grandchild, g.b); },
         [](Graph& g) { SceneGraphTestAccess::SetParentLink(g.grandchild, g.child); },
         "'Grandchild' is a child of 'Child' but names another parent"},
        {"a root with a parent",
         [](Graph& g) { SceneGraphTestAccess::SetParentLink(g.b, g.a); },
         [](Graph& g) { SceneGraphTestAccess::SetParentLink(g.b, nullptr); },
         "root 'B' of scene"},
        {"a child left in the scene its subtree moved out of",
         [](Graph& g) {
             // Child stays in the scene of A while Grandchild now points to the scene of Kept, so
             // parent and child disagree.
             SceneGraphTestAccess::SetSceneLink(g.grandchild, g.kept->scene());
         },
         [](Graph& g) { SceneGraphTestAccess::SetSceneLink(g.grandchild, g.a->scene()); },
         "'Grandchild' is in scene"},
        {"a cycle: a root listed again below its own grandchild",
         [](Graph& g) { SceneGraphTestAccess::AlsoList(g.grandchild, g.a); },
         [](Graph& g) { SceneGraphTestAccess::Unlist(g.grandchild); },
         "'A' is reached twice"},
        {"a child in two lists",
         [](Graph& g) { SceneGraphTestAccess::AlsoList(g.b, g.grandchild); },
         [](Graph& g) { SceneGraphTestAccess::Unlist(g.b); },
         "'Grandchild' is reached twice"},
        {"a transform that is not the first component",
         [](Graph& g) { SceneGraphTestAccess::SwapComponents(g.grandchild, 0, 1); },
         [](Graph& g) { SceneGraphTestAccess::SwapComponents(g.grandchild, 0, 1); },
         "'Grandchild' does not have its transform as its first component"},
        {"a component in another object's list",
         [](Graph& g) { SceneGraphTestAccess::MoveLastComponent(g.grandchild, g.b); },
         [](Graph& g) { SceneGraphTestAccess::MoveLastComponent(g.b, g.grandchild); },
         "component 1 of 'B' names another object as its owner"},
    };
    for (const Breakage& row : rows) {
        SCOPED_TRACE(row.what);
        // A new graph for each row, so a row can't inherit damage from the one before.
        Graph g;
        row.breakIt(g);
        // The text is stored before mending and judged afterwards. Mending comes first so that the
        // graph is whole again whatever the expectations say.
        const std::string fault = SceneGraphCheck::FindFault(g.engine);
        row.mend(g);
        EXPECT_NE(fault.find(row.fault), std::string::npos) << "found: " << fault;
        // Shows that mend really undid the break, and so that the fault came from this row's
        // change and nothing else.
        EXPECT_EQ(SceneGraphCheck::FindFault(g.engine), "");
    }
}

TEST(SceneGraphCheckDeathTest, ABrokenInvariantLogsAndAborts) {
    // The threadsafe style starts the test program again for the child process and runs this test
    // up to the death statement, instead of continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(InvariantBroken("the example"), "invariant broken: the example");
}

TEST(SceneGraphCheckDeathTest, WithHeavyChecksTheFrameStopsOnABrokenGraph) {
    if constexpr (!kHeavyChecks) {
        GTEST_SKIP() << "the frame checks the graph only in builds with COLORWOOD_HEAVY_CHECKS";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Graph g;
    g.Frames(1);  // a sound graph passes
    // The block runs in the child process. The graph in this process is never broken, so it needs
    // no mending before teardown.
    EXPECT_DEATH(
        {
            SceneGraphTestAccess::SetParentLink(g.grandchild, g.b);
            g.Frames(1);
        },
        "invariant broken: scene graph: 'Grandchild' is a child of 'Child'");
}

}  // namespace
}  // namespace engine::core
