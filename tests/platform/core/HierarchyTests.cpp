/*
 * Checks the object tree: finding objects by name or path, parent and sibling changes, and looking
 * up components along the tree. Most cases share a small tree with repeated names and one inactive
 * branch, so that a wrong match is noticed. Being active depends on the object and all its
 * parents, and that decides what the default searches see and when lifecycle calls are made. The
 * last tests cover the handles used to refer to objects and components, including after the target
 * is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

using coretest::EngineFixture;
using coretest::Recorder;
using engine::core::Component;
using engine::core::GameObject;
using engine::core::Object;
using engine::core::Ref;
using Journal = std::vector<std::string>;

namespace {

// Carries a number so that a test can tell which of several equal components a lookup returned.
class Marker : public Component {
public:
    explicit Marker(int v = 0) : value(v) {}
    int value;
};
// Derived from Marker, so lookups for the base type must find it too; 99 sets it apart from the
// values in the tree.
class SpecialMarker : public Marker {
public:
    SpecialMarker() : Marker(99) {}
};

// Canvas
//   Panel
//     Button        (Marker 1)
//   Hidden          (inactive)
//     Button        (Marker 2)
// Other
//   Panel
//     Button        (Marker 3)
struct TreeFixture : EngineFixture {
    TreeFixture() {
        canvas = GameObject::Create("Canvas");
        GameObject* panel = GameObject::Create("Panel", canvas);
        first = GameObject::Create("Button", panel);
        first->AddComponent<Marker>(1);
        hidden = GameObject::Create("Hidden", canvas);
        hiddenButton = GameObject::Create("Button", hidden);
        hiddenButton->AddComponent<Marker>(2);
        // Switches off just this object. The button below keeps its own active flag and is
        // inactive through its parent.
        hidden->SetActive(false);
        other = GameObject::Create("Other");
        // The inner Create makes the second "Panel", so the same names occur under both roots.
        otherButton = GameObject::Create("Button", GameObject::Create("Panel", other));
        otherButton->AddComponent<Marker>(3);
    }
    GameObject* canvas;
    GameObject* first;
    GameObject* hidden;
    GameObject* hiddenButton;
    GameObject* other;
    GameObject* otherButton;
};

}  // namespace

TEST(Find, ByNameOrPathAmongActiveObjects) {
    TreeFixture f;
    struct Case {
        const char* query;
        GameObject* TreeFixture::*expected;  // null member: nothing found
    };
    // A query without a leading slash may start at any depth, so "Panel/Button" matches below
    // Canvas. With the slash it must start at a root, so "/Panel/Button" finds nothing. Steps in a
    // path are direct children, which rules out "Canvas/Button", and an empty step as in
    // "Canvas//Button" matches nothing.
    const Case cases[] = {
        {"Button", &TreeFixture::first},
        {"Canvas/Panel/Button", &TreeFixture::first},
        {"/Canvas/Panel/Button", &TreeFixture::first},
        {"Other/Panel/Button", &TreeFixture::otherButton},
        {"Panel/Button", &TreeFixture::first},
        {"Canvas/Hidden/Button", nullptr},
        {"Hidden", nullptr},
        {"/Panel/Button", nullptr},
        {"Canvas/Button", nullptr},
        {"Canvas//Button", nullptr},
        {"", nullptr},
        {"Missing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // Member pointers let the table name objects of a fixture that is built anew for the test;
        // they are resolved against this instance here.
        GameObject* expected = c.expected != nullptr ? f.*(c.expected) : nullptr;
        EXPECT_EQ(GameObject::Find(c.query).Get(), expected);
    }
}

TEST(Find, IncludingInactiveSeesObjectsThatExistButAreHidden) {
    TreeFixture f;
    EXPECT_EQ(GameObject::FindIncludingInactive("Hidden").Get(), f.hidden);
    EXPECT_EQ(GameObject::FindIncludingInactive("Canvas/Hidden/Button").Get(), f.hiddenButton);
    EXPECT_FALSE(GameObject::Find("Canvas/Hidden/Button"));
    f.first->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button").Get(), f.otherButton) << "the next active one";
}

TEST(Find, SearchesThePersistentSceneAfterTheActiveOne) {
    TreeFixture f;
    GameObject* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    GameObject* sameName = GameObject::Create("Canvas");
    GameObject::DontDestroyOnLoad(sameName);
    EXPECT_EQ(GameObject::Find("Kept").Get(), kept);
    // Both scenes now have a root called Canvas, and the one in the active scene must win.
    EXPECT_EQ(GameObject::Find("/Canvas").Get(), f.canvas);
}

TEST(Hierarchy, ChildrenByIndexAndByRelativePath) {
    TreeFixture f;
    EXPECT_EQ(f.canvas->childCount(), 2);
    EXPECT_EQ(f.canvas->GetChild(1), f.hidden);
    // An index past the end or below zero gives null, so callers can probe without checking
    // childCount first.
    EXPECT_EQ(f.canvas->GetChild(2), nullptr);
    EXPECT_EQ(f.canvas->GetChild(-1), nullptr);
    // FindChild looks below one object and sees inactive ones, unlike GameObject::Find, which
    // skips them.
    EXPECT_EQ(f.canvas->FindChild("Hidden/Button"), f.hiddenButton) << "inactive included";
    EXPECT_EQ(f.canvas->FindChild("Panel/Missing"), nullptr);
    EXPECT_EQ(f.canvas->transform()->Find("Panel/Button"), f.first->transform());
    EXPECT_EQ(f.first->root(), f.canvas);
    EXPECT_TRUE(f.first->IsChildOf(f.canvas));
    EXPECT_FALSE(f.canvas->IsChildOf(f.first));
}

TEST(Hierarchy, ActiveInHierarchyFollowsEveryParent) {
    TreeFixture f;
    // activeSelf is the object's own flag and stays true, although the inactive parent makes
    // activeInHierarchy false.
    EXPECT_TRUE(f.hiddenButton->activeSelf());
    EXPECT_FALSE(f.hiddenButton->activeInHierarchy());
    f.canvas->SetActive(false);
    EXPECT_FALSE(f.first->activeInHierarchy());
    f.canvas->SetActive(true);
    f.hidden->SetActive(true);
    EXPECT_TRUE(f.hiddenButton->activeInHierarchy());
}

TEST(Hierarchy, ReparentingChangesActivityAndCallsTheLifecycle) {
    EngineFixture f;
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* on = GameObject::Create("On");
    GameObject* item = GameObject::Create("Item", on);
    item->AddComponent<Recorder>(&f.journal);
    item->SetParent(off);
    EXPECT_FALSE(item->activeInHierarchy());
    item->SetParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(item->parent(), nullptr);
    // Creating the recorder on an active object gives Awake and OnEnable. Moving it under the
    // inactive parent disables it, and moving it to the root enables it again without a second
    // Awake. There is no Start because no frame runs.
    EXPECT_EQ(f.journal, (Journal{"R:Awake", "R:OnEnable", "R:OnDisable", "R:OnEnable"}));
}

TEST(Hierarchy, ParentingUnderItselfOrADescendantIsRefused) {
    TreeFixture f;
    // Either call would make a loop in the tree, which walks such as root() could not leave. Both
    // are refused with a log line and the tree stays as it was.
    f.canvas->SetParent(f.first);
    f.canvas->SetParent(f.canvas);
    EXPECT_EQ(f.log.Count("or one of its children"), 2u);
    EXPECT_EQ(f.canvas->parent(), nullptr);
    EXPECT_EQ(f.first->root(), f.canvas);
}

TEST(Hierarchy, SiblingOrderCanBeChanged) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", parent);
    GameObject* b = GameObject::Create("B", parent);
    GameObject* c = GameObject::Create("C", parent);
    // The order goes from A, B, C to B, C, A here, then to C, B, A when C is moved first. Index 99
    // is brought down to the last place, which gives C, A, B.
    a->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(parent->GetChild(2), a);
    c->SetAsFirstSibling();
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    b->SetSiblingIndex(99);
    EXPECT_EQ(parent->GetChild(2), b);
    EXPECT_EQ(parent->GetChild(1), a);
}

TEST(Components, LookupOnTheObjectItsChildrenAndParents) {
    TreeFixture f;
    EXPECT_EQ(f.first->GetComponent<Marker>()->value, 1);
    EXPECT_EQ(f.first->GetComponent<Recorder>(), nullptr);
    // The search goes down through Panel to the first Button. By default it skips inactive
    // objects, so from Hidden it finds nothing until true is passed.
    EXPECT_EQ(f.canvas->GetComponentInChildren<Marker>()->value, 1);
    EXPECT_EQ(f.hidden->GetComponentInChildren<Marker>(), nullptr) << "inactive skipped";
    EXPECT_EQ(f.hidden->GetComponentInChildren<Marker>(true)->value, 2);
    EXPECT_EQ(f.canvas->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(f.canvas->GetComponentsInChildren<Marker>(true).size(), 2u);
    f.canvas->AddComponent<SpecialMarker>();
    // The upward search starts at the object itself, so its own marker 1 is found before the 99 on
    // Canvas. Asking for the derived type passes over that marker and goes on up.
    EXPECT_EQ(f.first->GetComponentInParent<Marker>()->value, 1);
    EXPECT_EQ(f.first->GetComponentInParent<SpecialMarker>()->value, 99);
    // The marker on Canvas is a SpecialMarker, and the lookup by base type still counts it.
    EXPECT_EQ(f.canvas->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(f.first->GetComponent<Marker>()->transform(), f.first->transform());
    EXPECT_EQ(f.first->GetComponent<Marker>()->name(), "Button");
}

TEST(Ref, HandlesCompareByTargetAndConvert) {
    EngineFixture f;
    GameObject* a = GameObject::Create("A");
    auto* marker = a->AddComponent<SpecialMarker>();
    Ref<SpecialMarker> special(marker);
    // Going to a base type converts implicitly, while the way back needs As, which checks the real
    // type and gives an empty handle when it does not fit.
    Ref<Marker> base = special;
    Ref<Component> component = base;
    EXPECT_TRUE(base == special.Get());
    EXPECT_EQ(component.Get(), static_cast<Component*>(marker));
    EXPECT_EQ(component.As<SpecialMarker>().Get(), marker);
    EXPECT_FALSE(Ref<Component>(a->transform()).As<Marker>());
    Ref<Marker> copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_FALSE(Ref<Marker>() == base);
    EXPECT_TRUE(Ref<Marker>() == nullptr);
    Object::Destroy(a);
    f.Frames(1);
    // Comparison goes by the live target, so once the object is destroyed the handle equals an
    // empty one, although it was once set.
    EXPECT_TRUE(copy == Ref<Marker>()) << "a dead handle equals an empty one";
    EXPECT_FALSE(copy.IsAlive());
}

TEST(Ref, InstanceIdsAreUniqueAndNamesRead) {
    EngineFixture f;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_GT(a->GetInstanceID(), 0);
    // The transform has no name of its own: renaming through it renames the game object it belongs
    // to.
    a->transform()->SetName("Renamed");
    EXPECT_EQ(a->name(), "Renamed");
}
