/*
 * Builds small UI scenes on an 8 x 8 screen, renders them with Frame() and compares the pixels
 * with an expected picture. Boxes are placed in units that match pixels one to one, and a child's
 * position counts from its parent's lower-left corner, so the expected regions can be worked out
 * by adding offsets. ExpectFrame reads the shared framebuffer, which is why tests that make
 * something vanish or move clear it before rendering again. Rebuild counters are checked beside
 * the pixels where a change should or should not cost a new mesh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using core::Color;
using core::Color32;

// The float colors feed the components and the byte colors are what the framebuffer is compared
// with, so each pair has to stay in step.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color32 kRed32{255, 0, 0, 255};
constexpr Color32 kGreen32{0, 255, 0, 255};
constexpr Color32 kBlue32{0, 0, 255, 255};
constexpr Color32 kNone{0, 0, 0, 0};

// Checks every pixel of the 8 x 8 frame against expected(x, y).
void ExpectFrame(const std::function<Color32(int, int)>& expected) {
    // Row 0 is the bottom of the screen. EXPECT rather than ASSERT lets the loop go on, so one run
    // lists all the wrong pixels and their pattern can be seen.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Color32 want = expected(x, y);
            const Color32 got = testing::FramePixel(x, y);
            EXPECT_EQ(want, got) << "pixel (" << x << ", " << y << "): want " << testing::Describe(want)
                                 << " got " << testing::Describe(got);
        }
    }
}

// The far edges are exclusive: a box at (2, 1) of size 4 x 5 holds x from 2 to 5 and y from 1 to
// 5. Boxes that touch therefore share no pixel.
bool Inside(int x, int y, int x0, int y0, int w, int h) {
    return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

// What straight alpha blending of color at opacity alpha gives over a transparent frame.
Color32 OverClear(Color color, float alpha) {
    const Color c{color.r, color.g, color.b, color.a * alpha};
    const Color32 out{render::Rasterizer::ToByte(c.r), render::Rasterizer::ToByte(c.g),
                      render::Rasterizer::ToByte(c.b), render::Rasterizer::ToByte(c.a)};
    // The expected value goes through the rasterizer's own conversion and blending, so it carries
    // the same rounding as the drawn pixel and can be compared exactly.
    return render::Rasterizer::Blend(out, kNone, render::BlendState::AlphaBlend());
}

using CanvasRenderTest = testing::UiTest;

TEST_F(CanvasRenderTest, LaterSiblingsAndChildrenDrawOnTop) {
    Image* back = ColorBox("Back", canvas->gameObject(), 0, 0, 6, 6, kRed);
    // At offset (2, 2) the child reaches x and y 7, beyond its parent's edge at 6. Without a mask
    // the overhang is drawn too.
    ColorBox("Child", back->gameObject(), 2, 2, 6, 6, kGreen);
    ColorBox("Front", canvas->gameObject(), 4, 0, 4, 3, kBlue);
    Frame();
    // The regions are tested from the topmost down, the reverse of drawing order. Pixel (4, 2)
    // lies in all three boxes and must be blue.
    ExpectFrame([](int x, int y) {
        if (Inside(x, y, 4, 0, 4, 3)) return kBlue32;
        if (Inside(x, y, 2, 2, 6, 6)) return kGreen32;
        if (Inside(x, y, 0, 0, 6, 6)) return kRed32;
        return kNone;
    });
}

TEST_F(CanvasRenderTest, OverlayCanvasesDrawBySortingOrder) {
    ColorBox("Low", canvas->gameObject(), 0, 0, 8, 8, kRed);
    // With order 5 the first canvas covers the second, although that one is created later. Raising
    // the second to 6 below turns this round. No clear is needed between the frames because Low
    // paints the whole screen opaque.
    canvas->sortingOrder = 5;
    auto* second = core::GameObject::Create("Second")->AddComponent<Canvas>();
    ColorBox("High", second->gameObject(), 0, 0, 4, 8, kGreen);
    Frame();
    ExpectFrame([](int, int) { return kRed32; });
    second->sortingOrder = 6;
    Frame();
    ExpectFrame([](int x, int) { return x < 4 ? kGreen32 : kRed32; });
}

TEST_F(CanvasRenderTest, MasksClipChildrenToTheirRectangle) {
    Image* mask = ColorBox("Mask", canvas->gameObject(), 2, 1, 4, 5, kRed);
    mask->gameObject()->AddComponent<Mask>();
    // Relative to the mask at (2, 1) this box starts at (0, 0) and covers the whole screen, so
    // green outside the mask would show at once.
    ColorBox("Inside", mask->gameObject(), -2, -1, 8, 8, kGreen);
    Frame();
    ExpectFrame([](int x, int y) { return Inside(x, y, 2, 1, 4, 5) ? kGreen32 : kNone; });
}

TEST_F(CanvasRenderTest, NestedMasksIntersectAndHideTheirGraphic) {
    Image* outer = ColorBox("Outer", canvas->gameObject(), 1, 1, 5, 6, kRed);
    outer->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // Inner starts at (1 + 2, 1 - 1) = (3, 0) and spans x 3 to 7 and y 0 to 4. Cut by the outer
    // mask, x 1 to 5 and y 1 to 6, it leaves x 3 to 5 and y 1 to 4: the 3 x 4 window expected
    // below.
    Image* inner = ColorBox("Inner", outer->gameObject(), 2, -1, 5, 5, kBlue);
    inner->gameObject()->AddComponent<Mask>();
    ColorBox("Content", inner->gameObject(), -3, -3, 10, 10, kGreen);
    // Outside the inner mask but inside the outer one: clipped by the outer one only.
    ColorBox("Sibling", outer->gameObject(), 0, 5, 8, 1, kBlue);
    Frame();
    ExpectFrame([](int x, int y) {
        if (Inside(x, y, 1, 6, 5, 1)) return kBlue32;           // sibling, cut to the outer mask
        if (Inside(x, y, 3, 1, 3, 4)) return kGreen32;          // inner window, cut by the outer
        return kNone;                                            // the outer mask's own red is hidden
    });
}

TEST_F(CanvasRenderTest, CanvasGroupAlphaMultipliesDownTheHierarchy) {
    RectTransform* panel = Box("Panel", canvas->gameObject(), 0, 0, 8, 8);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    ColorBox("Half", panel->gameObject(), 0, 0, 4, 8, kRed);
    RectTransform* inner = Box("Inner", panel->gameObject(), 4, 0, 4, 8);
    // Nested groups multiply: 0.5 * 0.5 gives the 0.25 used for the lower right quarter.
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    ColorBox("Quarter", inner->gameObject(), 0, 0, 4, 4, kRed);
    RectTransform* alone = Box("Alone", panel->gameObject(), 4, 4, 4, 4);
    auto* ignoring = alone->gameObject()->AddComponent<CanvasGroup>();
    // Ignoring the parents cuts the chain here, so this box keeps full opacity both at the panel's
    // 0.5 and later at 0.
    ignoring->ignoreParentGroups = true;
    ColorBox("Full", alone->gameObject(), 0, 0, 4, 4, kRed);
    Frame();
    const Color32 half = OverClear(kRed, 0.5f);
    const Color32 quarter = OverClear(kRed, 0.25f);
    ExpectFrame([&](int x, int y) {
        if (x < 4) return half;
        return y < 4 ? quarter : kRed32;
    });

    // Fading to nothing draws nothing; the meshes are not rebuilt for a fade.
    const int builds = panel->gameObject()->GetComponentInChildren<Image>()->rebuildCount();
    group->SetAlpha(0.0f);
    // A fully faded image writes no pixels, so the red of the previous frame has to be wiped or it
    // would look as if it were still drawn.
    render::Screen::Framebuffer().Clear(Color::Clear());
    Frame();
    ExpectFrame([](int x, int y) { return x >= 4 && y >= 4 ? kRed32 : kNone; });
    EXPECT_EQ(builds, panel->gameObject()->GetComponentInChildren<Image>()->rebuildCount());
}

TEST_F(CanvasRenderTest, GraphicsRebuildOnlyWhenDirty) {
    Image* image = ColorBox("Image", canvas->gameObject(), 0, 0, 4, 4, kRed);
    Frame();
    // The second frame finds a clean mesh, so the count stays at 1.
    Frame();
    EXPECT_EQ(1, image->rebuildCount());
    image->rectTransform()->SetAnchoredPosition({4, 4});
    render::Screen::Framebuffer().Clear(Color::Clear());
    Frame();
    EXPECT_EQ(1, image->rebuildCount()) << "moving keeps the mesh";
    ExpectFrame([](int x, int y) { return Inside(x, y, 4, 4, 4, 4) ? kRed32 : kNone; });
    image->SetColor(kGreen);
    Frame();
    EXPECT_EQ(2, image->rebuildCount());
    // Size is part of the mesh, unlike position, so this costs one rebuild. The two frames after
    // it show that the dirty state is dropped once handled.
    image->rectTransform()->SetSizeDelta({2, 2});
    Frame();
    Frame();
    EXPECT_EQ(3, image->rebuildCount());
    image->SetColor(kGreen);  // unchanged
    Frame();
    EXPECT_EQ(3, image->rebuildCount());
}

TEST_F(CanvasRenderTest, ImagesAndRawImagesShowTheirTextures) {
    // A 2 x 2 texture: bottom row red, blue; top row green, white.
    auto texture = std::make_shared<render::Texture2D>(2, 2);
    // Point filtering gives each screen pixel exactly one texel. Smoothing would mix colors at the
    // texel borders and break the exact comparison.
    texture->filterMode = render::FilterMode::Point;
    texture->SetPixel32(0, 0, kRed32);
    texture->SetPixel32(1, 0, kBlue32);
    texture->SetPixel32(0, 1, kGreen32);
    texture->SetPixel32(1, 1, {255, 255, 255, 255});
    Image* image = ColorBox("Image", canvas->gameObject(), 0, 0, 4, 4, Color::White());
    // The sprite rectangle is in texels: x 1, y 0, one wide and two high. Stretched over 4 x 4
    // pixels, blue fills rows 0 and 1 and white rows 2 and 3.
    image->SetSprite(Sprite::Create(texture, {1, 0, 1, 2}));  // the right column only
    auto* raw = Box("Raw", canvas->gameObject(), 4, 0, 4, 8)->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(texture);
    // The UV rectangle is in fractions of the texture, so v from 0.5 to 1 selects the upper texel
    // row. Each of its two texels becomes 2 pixels wide.
    raw->SetUVRect({0, 0.5f, 1, 0.5f});  // the top row only
    Frame();
    ExpectFrame([](int x, int y) {
        if (x < 4 && y < 4) return y < 2 ? kBlue32 : Color32{255, 255, 255, 255};
        if (x >= 4) return x < 6 ? kGreen32 : Color32{255, 255, 255, 255};
        return kNone;
    });
    // Tint and material color multiply the texture.
    raw->SetColor({1, 1, 1, 1});
    auto material = std::make_shared<render::Material>();
    // Pixel (7, 7) samples the white texel. With a white tint, only the black material color can
    // turn it to (0, 0, 0, 255).
    material->SetColor(Color{0, 0, 0, 1});
    raw->SetMaterial(material);
    render::Screen::Framebuffer().Clear(Color::Clear());
    Frame();
    EXPECT_EQ((Color32{0, 0, 0, 255}), Pixel(7, 7));
}

TEST_F(CanvasRenderTest, ACameraCanvasDrawsIntoTheCamerasTarget) {
    auto target = std::make_shared<render::RenderTexture>(8, 8);
    core::GameObject* cameraObject = core::GameObject::Create("Camera");
    // The camera stands well away from the origin, so the box lands on the expected pixels only if
    // the canvas follows the camera.
    cameraObject->transform()->SetLocalPosition({100, 0, -10});
    auto* camera = cameraObject->AddComponent<render::Camera>();
    // The size is half the view height: 2 * 2 units over 8 pixels makes one pixel 0.5 units, yet
    // the box below is still given in pixels.
    camera->orthographicSize = 2;  // 4 world units over 8 pixels
    camera->backgroundColor = Color::Clear();
    camera->SetTargetTexture(target);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    ColorBox("Box", canvas->gameObject(), 2, 1, 3, 4, kGreen);
    Frame();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(Inside(x, y, 2, 1, 3, 4) ? kGreen32 : kNone, target->ColorBuffer().GetPixel32(x, y))
                << x << "," << y;
        }
    }
    // Nothing reached the screen.
    ExpectFrame([](int, int) { return kNone; });
}

TEST_F(CanvasRenderTest, AnInactiveOrDisabledCanvasDrawsNothing) {
    ColorBox("Box", canvas->gameObject(), 0, 0, 8, 8, kRed);
    canvas->SetEnabled(false);
    Frame();
    ExpectFrame([](int, int) { return kNone; });
    canvas->SetEnabled(true);
    // The canvas is enabled again and its only child is switched off before the next frame, so
    // this half depends on the child's state alone.
    canvas->gameObject()->GetChild(0)->SetActive(false);
    Frame();
    ExpectFrame([](int, int) { return kNone; });
}

}  // namespace
}  // namespace engine::ui
