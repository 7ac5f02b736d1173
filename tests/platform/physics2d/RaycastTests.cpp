/*
 * Checks rays cast against flat mesh colliders: which surface is hit, at what distance and at
 * which texture coordinate, and what makes a cast miss. Surface builds the colliders and Down aims
 * at them along z; the last test gets its ray from a camera instead. New and deactivated colliders
 * are seen by the next cast without a frame in between.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/MeshCollider.h"
#include "platform/physics2d/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"

namespace engine::physics2d {
namespace {

using core::GameObject;
using core::Vector2;
using core::Vector3;

class RaycastTest : public ::testing::Test {
protected:
    RaycastTest() { core::Log::SetEcho(false); }
    // A quad collider over rect at depth z, its uv (0, 0) .. (1, 1) at the corners.
    MeshCollider* Surface(core::Rect rect, float z = 0.0f, int layer = 0) {
        GameObject* object = GameObject::Create("Surface");
        object->SetLayer(layer);
        object->transform()->SetLocalPosition({0, 0, z});
        auto* collider = object->AddComponent<MeshCollider>();
        collider->sharedMesh = std::make_shared<render::Mesh>(render::Mesh::Quad(rect));
        return collider;
    }
    // Starts at z -10 and looks along +z, so a surface at depth z is hit at distance z + 10.
    static Ray Down(float x, float y) { return {{x, y, -10}, {0, 0, 1}}; }

    core::Engine engine;
};

TEST_F(RaycastTest, AHitOnAQuadReportsTheTextureCoordinate) {
    Surface({0, 0, 4, 2});
    struct Case {
        Vector2 at;
        Vector2 uv;
    };
    // The uv is the place within the 4 x 2 quad: (1, 1.5) gives 1 / 4 = 0.25 and 1.5 / 2 = 0.75.
    // The first two cases lie on corners, so the border belongs to the quad.
    const Case cases[] = {{{0, 0}, {0, 0}},
                          {{4, 2}, {1, 1}},
                          {{1, 1.5f}, {0.25f, 0.75f}},
                          {{3, 0.5f}, {0.75f, 0.25f}},
                          {{2, 1}, {0.5f, 0.5f}}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Down(c.at.x, c.at.y), hit)) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-5f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-5f);
        EXPECT_NEAR(hit.point.z, 0.0f, 1e-5f);
        EXPECT_NEAR(hit.distance, 10.0f, 1e-5f);
    }
    RaycastHit miss;
    EXPECT_FALSE(Physics::Raycast(Down(4.5f, 1), miss));
    EXPECT_FALSE(Physics::Raycast({{1, 1, -10}, {0, 0, 0}}, miss)) << "no direction, no hit";
    EXPECT_FALSE(Physics::Raycast({{1, 1, -10}, {0, 0, -1}}, miss)) << "behind the ray";
    EXPECT_FALSE(Physics::Raycast(Down(1, 1), miss, 5.0f)) << "beyond the distance";
}

TEST_F(RaycastTest, NearestHitOnAllowedLayersOfLiveColliders) {
    // The farther surface is made first, at distance 15 against 11, so taking the first collider
    // found would fail.
    MeshCollider* far = Surface({0, 0, 2, 2}, 5.0f);
    MeshCollider* near = Surface({0, 0, 2, 2}, 1.0f, 3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(1, 1), hit));
    EXPECT_EQ(hit.collider.Get(), near);
    ASSERT_TRUE(Physics::Raycast(Down(1, 1), hit, 100.0f, 1u << 0));
    EXPECT_EQ(hit.collider.Get(), far) << "layer 3 is masked out";
    near->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Down(1, 1), hit));
    EXPECT_EQ(hit.collider.Get(), far);
    // Deactivating, above, works at once; destruction needs the frame below to run first.
    core::Object::Destroy(far->gameObject());
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(Physics::Raycast(Down(1, 1), hit));
    EXPECT_FALSE(hit.collider.IsAlive()) << "the handle of a destroyed collider reads empty";
}

TEST_F(RaycastTest, ACameraRayThroughAScreenPointMeetsTheQuadUnderIt) {
    auto target = std::make_shared<render::RenderTexture>(100, 200);
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = eye->AddComponent<render::Camera>();
    camera->orthographicSize = 10;  // 20 units high on 200 pixels: 10 pixels a unit
    camera->SetTargetTexture(target);
    MeshCollider* surface = Surface({-5, -10, 10, 20});
    surface->transform()->SetLocalScale({1, 1, 1});
    RaycastHit hit;
    // Pixel x 25 is 25 left of the middle, or 2.5 units, which is 2.5 into a width of 10: 0.25.
    // Pixel y 150 is 50 above the middle, or 5 units, so 15 into a height of 20: 0.75. Screen y
    // therefore grows upward.
    ASSERT_TRUE(Physics::Raycast(Physics::ScreenPointToRay(*camera, {25, 150}), hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4f);
}

}  // namespace
}  // namespace engine::physics2d
