/*
 * Checks how local placement combines with that of the parents, in both directions: reading world
 * values, writing a world position, and changing parent with or without keeping the world
 * placement. The expected numbers are worked out by hand from scale first, then rotation, then
 * translation. The last test swaps in another kind of transform and follows the old one until it
 * is released.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

using coretest::EngineFixture;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Transform;
using engine::core::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A transform kind that reports when its parent changes, as a layout transform would.
class TrackingTransform : public Transform {
public:
    // Counts the calls of the hook, so a test can tell one notification from none or several.
    int parentChanges = 0;

protected:
    void OnParentChanged() override { ++parentChanges; }
};

}  // namespace

TEST(Transform, WorldPlacementGoesThroughEveryParent) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerZ(90);
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("Child", parent);
    child->transform()->SetLocalPosition({1, 0, 0});
    child->transform()->SetLocalEulerZ(15);

    // x axis turned a quarter to +y, doubled: (1, 0) -> (0, 2), then moved by (10, 0).
    ExpectNear(child->transform()->position(), {10, 2, 0});
    // Angles add up along the chain: 90 from the parent and 15 from the child.
    EXPECT_NEAR(child->transform()->eulerZ(), 105.0f, 1e-4f);
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
    // (0.5, 0) turned by the child's 15 degrees, moved by (1, 0), then through the parent.
    const float c15 = std::cos(15.0f * 3.14159265f / 180.0f);
    const float s15 = std::sin(15.0f * 3.14159265f / 180.0f);
    // The parent doubles and turns by a quarter, so (x, y) becomes (-2y, 2x) before the move by
    // (10, 0). With x = 1 + 0.5 cos 15 and y = 0.5 sin 15, the sine ends up in the world x with a
    // minus sign.
    ExpectNear(child->transform()->TransformPoint({0.5f, 0, 0}),
               {10.0f - 2.0f * 0.5f * s15, 2.0f * (1.0f + 0.5f * c15), 0});
    // Going out and back must return the starting point, which checks the inverse without a
    // hand-made number.
    ExpectNear(
        child->transform()->InverseTransformPoint(child->transform()->TransformPoint({3, -4, 0})),
        {3, -4, 0});

    child->transform()->SetPosition({12, 0, 0});
    // The parent's steps undone in reverse: (12, 0) less (10, 0) is (2, 0), turned back a quarter
    // it is (0, -2), and halved it is (0, -1).
    ExpectNear(child->transform()->localPosition(), {0, -1, 0});
    ExpectNear(child->transform()->position(), {12, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({5, 5, 0});
    parent->transform()->SetLocalScale({2, 4, 1});
    parent->transform()->SetLocalEulerZ(30);

    GameObject* kept = GameObject::Create("Kept");
    kept->transform()->SetLocalPosition({1, 2, 0});
    kept->transform()->SetLocalEulerZ(45);
    kept->transform()->SetLocalScale({4, 4, 1});
    kept->SetParent(parent);
    ExpectNear(kept->transform()->position(), {1, 2, 0});
    EXPECT_NEAR(kept->transform()->eulerZ(), 45.0f, 1e-4f);
    // To keep its world size of 4 by 4 under a parent scaled 2 by 4, the object's local scale
    // becomes 4/2 = 2 and 4/4 = 1.
    ExpectNear(kept->transform()->localScale(), {2, 1, 1});

    GameObject* local = GameObject::Create("Local");
    local->transform()->SetLocalPosition({1, 2, 0});
    // With false the local values stay and the world position follows from them, the reverse of
    // the case above.
    local->SetParent(parent, false);
    ExpectNear(local->transform()->localPosition(), {1, 2, 0});
    ExpectNear(local->transform()->position(), parent->transform()->TransformPoint({1, 2, 0}));
}

TEST(Transform, AddingATransformKindReplacesTheTransformAndKeepsPlacement) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* object = GameObject::Create("Object");
    object->transform()->SetLocalPosition({3, 4, 0});
    // Watches the replaced transform, which outlives the replacement until the frame ends.
    Ref<Transform> old(object->transform());
    auto* tracking = object->AddComponent<TrackingTransform>();
    EXPECT_EQ(object->transform(), tracking);
    // The new transform takes over slot 0, where the scene graph check expects an object's
    // transform to be.
    EXPECT_EQ(object->GetComponentAt(0), tracking);
    EXPECT_EQ(object->GetComponent<Transform>(), tracking);
    ExpectNear(tracking->localPosition(), {3, 4, 0});
    object->SetParent(parent);
    // One call in total after the replacement and the change of parent together.
    EXPECT_EQ(tracking->parentChanges, 1);
    EXPECT_TRUE(old) << "the old transform is only released at the end of the frame";
    f.Frames(1);
    EXPECT_FALSE(old);
    // The new kind took the place of the old transform, so the count is one and not two.
    EXPECT_EQ(object->componentCount(), 1);
}
