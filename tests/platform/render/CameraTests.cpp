/*
 * Renders small scenes through cameras into 4x4 targets and compares the pixels with pictures
 * written as rows of '#' and '.', top row first. The fixture builds an engine, a target and one
 * camera; each test adds quads, queued meshes or further cameras and then calls Render for one
 * camera or RenderAll for a whole frame. Point mapping is checked separately, with numbers instead
 * of pictures. Objects register with shared engine state when created, so the engine has to exist
 * before any of them.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using core::Color;
using core::Color32;
using core::GameObject;
using core::Vector3;
using testing::kBlue;
using testing::kClear;
using testing::kGreen;
using testing::kRed;

// What an untouched pixel holds after a camera with default settings has cleared its target. It
// differs from kClear, which is transparent, so a test that clears the target by hand has to
// compare against kClear instead.
constexpr Color32 kBlack{0, 0, 0, 255};

// An engine, and a camera over a 4x4 target where one world unit is one pixel: world (0, 0) is
// the bottom-left corner of pixel (0, 0).
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Log::SetEcho(false);
        target = std::make_shared<RenderTexture>(4, 4);
        // Centred at (2, 2) with a half-height of 2, the view spans 0 to 4 on both axes, which
        // gives the one-unit-per-pixel scale. At z = -10 the camera stands in front of the quads,
        // which lie at z = 0.
        camera = MakeCamera("Camera", target, {2, 2, -10});
    }

    // Passing null for the target makes the camera render to the screen. The result is a plain
    // pointer to a component of the new object, so callers must not delete it.
    Camera* MakeCamera(const std::string& name, std::shared_ptr<RenderTexture> into, Vector3 at) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetLocalPosition(at);
        Camera* made = object->AddComponent<Camera>();
        // Half of the visible height in world units, not the full height.
        made->orthographicSize = 2;
        made->SetTargetTexture(std::move(into));
        return made;
    }

    // A quad of solid color covering world rectangle r.
    MeshRenderer* MakeQuad(const std::string& name, core::Rect r, Color32 color, int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = std::make_shared<Mesh>(Mesh::Quad(r));
        renderer->material = std::make_shared<Material>(testing::VertexColorShader(BlendState::Opaque()));
        // One color per corner, all equal, so interpolation across the quad gives the same color
        // at each pixel.
        renderer->mesh->SetColors(std::vector<Color32>(4, color));
        return renderer;
    }

    std::vector<std::string> Picture(Color32 background = kBlack) const {
        return testing::Mask(target->ColorBuffer(), background);
    }

    // Declared first, so it is built before SetUp creates any object and is destroyed after the
    // target pointer.
    core::Engine engine;
    std::shared_ptr<RenderTexture> target;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
    struct Case {
        Vector3 cameraAt;
        float size;
        int width, height;
        core::Rect viewport;
        Vector3 world;
        // In x and y a pixel position from the bottom-left corner; in z the distance in front of
        // the camera, so a point at z = 2 seen from z = -10 gives 12.
        Vector3 screen;
    };
    // Pixels per unit are the viewport height divided by twice the size. In the fourth case that
    // is 20 / 2 = 10, so a point 0.25 right of the camera and 1 above it lands at 5 + 2.5 = 7.5
    // and 10 + 10 = 20. In the last case the viewport covers columns 4 to 8, so its centre is at x
    // = 6.
    const Case cases[] = {
        {{0, 0, -10}, 5, 200, 100, {0, 0, 1, 1}, {0, 0, 0}, {100, 50, 10}},
        {{0, 0, -10}, 5, 200, 100, {0, 0, 1, 1}, {-10, -5, 0}, {0, 0, 10}},
        {{0, 0, -10}, 5, 200, 100, {0, 0, 1, 1}, {10, 5, 2}, {200, 100, 12}},
        {{3, -2, 0}, 1, 10, 20, {0, 0, 1, 1}, {3.25f, -1, 0}, {7.5f, 20, 0}},
        // A camera drawing into the right half of its target.
        {{0, 0, -1}, 2, 8, 4, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {6, 2, 1}},
    };
    for (const Case& c : cases) {
        auto into = std::make_shared<RenderTexture>(c.width, c.height);
        Camera* cam = MakeCamera("Probe", into, c.cameraAt);
        cam->orthographicSize = c.size;
        cam->rect = c.viewport;
        const Vector3 screen = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-4f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-4f);
        EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
        // Starts from the expected screen point rather than the computed one, so an error in the
        // first mapping cannot cancel out in the second. The z value carries the distance needed
        // to recover the world z.
        const Vector3 back = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    }

    // Round trips of random points through a screen-sized camera with an explicit aspect.
    Screen::SetSize(1080, 1920);
    Camera* main = MakeCamera("Main Camera", nullptr, {12, -7, -10});
    main->orthographicSize = 960;
    // Deliberately not the screen's own ratio of 0.5625, so x and y have different scales: one
    // pixel per unit vertically, but 540 / 720 = 0.75 horizontally.
    main->SetAspect(0.75f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2000, 2000);
    for (int i = 0; i < 200; ++i) {
        const Vector3 world{coordinate(random), coordinate(random), 0};
        const Vector3 again = main->ScreenToWorldPoint(main->WorldToScreenPoint(world));
        // Looser than the tolerance above because coordinates reach 2000, where neighbouring
        // floats are already about 0.0001 apart.
        EXPECT_NEAR(again.x, world.x, 1e-3f) << "seed 7, point " << i;
        EXPECT_NEAR(again.y, world.y, 1e-3f) << "seed 7, point " << i;
    }
    EXPECT_FLOAT_EQ(main->aspect(), 0.75f);
    main->ResetAspect();
    // Without an explicit value the ratio follows the size of the screen, since this camera has no
    // target texture.
    EXPECT_FLOAT_EQ(main->aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraTest, CullingMaskDrawsOnlyTheChosenLayers) {
    MakeQuad("Left", {0, 0, 2, 4}, kRed, 0);
    MakeQuad("Right", {2, 0, 2, 4}, kGreen, 9);
    struct Case {
        std::uint32_t mask;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0xffffffffu, {"####", "####", "####", "####"}},
        {1u << 9, {"..##", "..##", "..##", "..##"}},
        {1u << 0, {"##..", "##..", "##..", "##.."}},
        {0, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        camera->cullingMask = c.mask;
        // Each render clears the target first. That is why mask 0 gives an empty picture instead
        // of leaving the red half from the case before it.
        camera->Render();
        EXPECT_EQ(Picture(), c.expected) << "mask " << c.mask;
    }
    camera->cullingMask = 0xffffffffu;
    camera->Render();
    // The pictures show only that something was drawn, so the colors of the two halves are checked
    // on their own.
    EXPECT_EQ(target->ColorBuffer().GetPixel32(0, 0), kRed);
    EXPECT_EQ(target->ColorBuffer().GetPixel32(3, 3), kGreen);
}

TEST_F(CameraTest, SortingOrderThenDistanceDecideWhatIsOnTop) {
    MeshRenderer* front = MakeQuad("Front", {0, 0, 3, 3}, kRed);
    MeshRenderer* back = MakeQuad("Back", {1, 1, 3, 3}, kGreen);
    // The quads overlap on pixels 1 to 2 in both directions. Pixel (2, 2) therefore shows which
    // was drawn last, while (3, 3) belongs to the green quad alone. Both lie at z = 0, so distance
    // cannot decide here.
    front->sortingOrder = 2;
    back->sortingOrder = 1;
    camera->Render();
    EXPECT_EQ(target->ColorBuffer().GetPixel32(2, 2), kRed);
    EXPECT_EQ(target->ColorBuffer().GetPixel32(3, 3), kGreen);

    // Equal orders: the nearer one (smaller z) is drawn last.
    front->sortingOrder = back->sortingOrder = 0;
    // Now 15 units from the camera against 10 for the green quad, so red is drawn first and green
    // covers it.
    front->transform()->SetLocalPosition({0, 0, 5});
    camera->Render();
    EXPECT_EQ(target->ColorBuffer().GetPixel32(2, 2), kGreen);

    // Hidden renderers add nothing.
    back->gameObject()->SetActive(false);
    // One is hidden through its game object and the other through the component itself; both ways
    // must work.
    front->SetEnabled(false);
    camera->Render();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"....", "....", "....", "...."}));
}

TEST_F(CameraTest, ClearOrKeepTheTarget) {
    const Mesh stamp = Mesh::Quad({0, 0, 1, 1});
    Material paint(testing::VertexColorShader(BlendState::Opaque()));
    camera->clearFlags = CameraClearFlags::Nothing;
    camera->cullingMask = 1u << 9;
    // With clearFlags set to Nothing the camera will not wipe the target, so a known starting
    // state has to be set by hand.
    target->Clear(Color::Clear());
    // Two frames of stamps accumulate in the target; an item on another layer is culled.
    Graphics::DrawMesh(stamp, Matrix4x4::TRS({0, 0, 0}, 0, {1, 1, 1}), paint, 9, camera);
    // Layer 3 is not in the mask, so pixel (1, 0) stays empty in the expected picture.
    Graphics::DrawMesh(stamp, Matrix4x4::TRS({1, 0, 0}, 0, {1, 1, 1}), paint, 3, camera);
    Camera::RenderAll();
    Graphics::DrawMesh(stamp, Matrix4x4::TRS({3, 3, 0}, 0, {1, 1, 1}), paint, 9, camera);
    Camera::RenderAll();
    Camera::RenderAll();  // nothing queued any more: nothing new
    EXPECT_EQ(Picture(kClear), (std::vector<std::string>{"...#", "....", "....", "#..."}));

    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 1, 1};
    // A solid clear removes both stamps, and the queue is empty, so all 16 pixels end up blue.
    camera->Render();
    EXPECT_EQ(target->ColorBuffer().GetPixels32(), std::vector<Color32>(16, kBlue));
}

TEST_F(CameraTest, QueuedMeshesAreCopiesDrawnByTheirCameraOnly) {
    auto other = std::make_shared<RenderTexture>(4, 4);
    Camera* second = MakeCamera("Second", other, {2, 2, -10});
    Mesh stamp = Mesh::Quad({0, 0, 2, 2});
    stamp.SetColors(std::vector<Color32>(4, kRed));
    Material paint(testing::VertexColorShader(BlendState::Opaque()));
    Graphics::DrawMesh(stamp, Matrix4x4::Identity(), paint, 0, second);
    // Changing the mesh afterwards does not change the queued stamp.
    stamp.SetColors(std::vector<Color32>(4, kGreen));
    // Moves the stamp from the bottom-left to the top-right quarter. A queue that kept a reference
    // instead of a copy would draw both entries there in green.
    stamp.SetVertices({{2, 2, 0}, {2, 4, 0}, {4, 4, 0}, {4, 2, 0}});
    Graphics::DrawMesh(stamp, Matrix4x4::Identity(), paint, 0, nullptr);  // every camera
    Camera::RenderAll();
    // The second camera shows its own red stamp and the shared green one. The fixture's camera,
    // checked last, shows only the shared one.
    EXPECT_EQ(testing::Mask(other->ColorBuffer(), kBlack),
              (std::vector<std::string>{"..##", "..##", "##..", "##.."}));
    EXPECT_EQ(other->ColorBuffer().GetPixel32(0, 0), kRed);
    EXPECT_EQ(other->ColorBuffer().GetPixel32(3, 3), kGreen);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"..##", "..##", "....", "...."}));
}

TEST_F(CameraTest, CamerasRenderInDepthOrderIntoTheirViewports) {
    // A second camera over the same target, deeper, drawing only into the top half.
    Camera* top = MakeCamera("Top", target, {2, 2, -10});
    // The viewport is given in fractions of the target, so this is rows 2 and 3 of the four.
    top->rect = {0, 0.5f, 1, 0.5f};
    top->backgroundColor = {1, 0, 0, 1};
    camera->backgroundColor = {0, 1, 0, 1};
    top->depth = 1;
    camera->depth = 0;
    Camera::RenderAll();
    // The lower depth renders first: the full camera fills the target with green, then this one
    // clears just its own half to red.
    EXPECT_EQ(target->ColorBuffer().GetPixel32(0, 3), kRed);
    EXPECT_EQ(target->ColorBuffer().GetPixel32(0, 0), kGreen);
    // The order flips: the full-view camera now clears over the other's half.
    camera->depth = 2;
    Camera::RenderAll();
    EXPECT_EQ(target->ColorBuffer().GetPixels32(), std::vector<Color32>(16, kGreen));
    // A disabled camera is left out of the frame.
    camera->SetEnabled(false);
    // No remaining camera covers the bottom half, so it keeps this transparent clear.
    target->Clear(Color::Clear());
    Camera::RenderAll();
    EXPECT_EQ(target->ColorBuffer().GetPixel32(0, 3), kRed);
    EXPECT_EQ(target->ColorBuffer().GetPixel32(0, 0), kClear);
}

// A screen-overlay source that draws one pixel-sized quad at screen pixel (1, 1), clipped.
class OverlayCanvas : public Renderer {
public:
    bool overlay = true;
    std::optional<core::Rect> clip;
    int asked = 0;
    void CollectDrawItems(const RenderContext& context, DrawList& list) override {
        ++asked;
        // An overlay belongs to the screen and not to a camera, so its context carries none.
        EXPECT_EQ(context.camera, nullptr);
        DrawItem item;
        Mesh quad = Mesh::Quad({0, 0, 3, 3});
        quad.SetColors(std::vector<Color32>(4, kBlue));
        // The item shares ownership of its mesh, so the mesh outlives this call and is still there
        // when the list is drawn.
        item.mesh = std::make_shared<Mesh>(quad);
        item.material = std::make_shared<Material>(testing::VertexColorShader(BlendState::Opaque()));
        item.world = Matrix4x4::TRS({1, 1, 0}, 0, {1, 1, 1});
        item.clipRect = clip;
        list.Add(std::move(item));
    }
    bool IsScreenOverlay() const override { return overlay; }
};

TEST_F(CameraTest, ScreenOverlayDrawsInScreenPixelsAfterTheCameras) {
    Screen::SetSize(4, 4);
    camera->SetTargetTexture(nullptr);  // now renders to the screen, clearing it black
    // Being constructed is enough for RenderAll to find it; it is attached to no game object.
    OverlayCanvas canvas;
    canvas.clip = core::Rect{0, 0, 2.5f, 4};  // cuts the quad after column 1 (centre 1.5)
    Camera::RenderAll();
    // Asked once in the frame, not once more by the camera that also renders to the screen.
    EXPECT_EQ(canvas.asked, 1);
    EXPECT_EQ(testing::Mask(Screen::Framebuffer().ColorBuffer(), kBlack),
              (std::vector<std::string>{".#..", ".#..", ".#..", "...."}));
    EXPECT_EQ(Screen::Framebuffer().ColorBuffer().GetPixel32(1, 1), kBlue);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedSo) {
    // The fixture's camera exists already but has no tag, so it does not count.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A", nullptr, {});
    Camera* b = MakeCamera("B", nullptr, {});
    a->gameObject()->SetTag("MainCamera");
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    // A camera on an inactive object drops out of this list as well, and the rest keep their
    // creation order.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{camera, b}));
}

}  // namespace
}  // namespace engine::render
