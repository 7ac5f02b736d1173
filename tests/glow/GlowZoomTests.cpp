#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "glow/ColorsManager.h"
#include "glow/GlowCameraDrag.h"
#include "glow/GlowCameraZoom.h"
#include "glow/GlowGameManager.h"
#include "glow/NuroNative.h"
#include "glow/Painter.h"
#include "glow/canvas/GlowPaint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood::glow {
namespace {

using engine::core::Vector2;

// The glow painter's zoom and drag on a picture, on the harness's 540 x 960 screen. The canvas
// panel spans screen y 160 to 870 (centre (270, 515)); the view is 5 units high either side of
// its centre unzoomed, and zooms from 2 (in) to 6.5 (out), 0.01 units a pixel of pinch.
class GlowZoom : public testing_spine::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        Launch();
        ASSERT_TRUE(backend->Tap("GlowButton"));
        ASSERT_TRUE(RunUntilScene("GlowGame"));
        backend->RunSeconds(1.0);
        ASSERT_TRUE(backend->Tap("PlayButton"));
        backend->RunSeconds(0.8);
        ASSERT_TRUE(backend->Tap("Album0_Image0"));
        ASSERT_TRUE(RunUntil([] { return Painter::instance && !Painter::instance->WaitPanel->activeSelf(); }, 12.0));
        backend->RunSeconds(0.3);
        // The first opening's zoom hint waits for its button.
        ASSERT_TRUE(backend->Tap("ZoomtutoOkButton"));
        backend->RunSeconds(0.3);
    }
    Painter& P() { return *Painter::instance; }
    GlowCameraZoom& Zoom() { return *GlowCameraZoom::instance; }
    GlowCameraDrag& Drag() { return *GlowCameraDrag::instance; }
    engine::render::Camera& Camera() { return *Zoom().targetCamera; }
    Vector2 CameraAt() {
        const auto p = Camera().transform()->position();
        return {p.x, p.y};
    }
    std::vector<std::string> Calls() {
        return GlowGameManager::instance->gameObject()->GetComponent<NuroNative>()->Paint()->CallLog();
    }
    void ExpectWithinLimits(const char* when) {
        ASSERT_TRUE(std::isfinite(Camera().orthographicSize)) << when;
        EXPECT_GE(Zoom().currentOrthographicSize, 2.0f) << when;
        EXPECT_LE(Zoom().currentOrthographicSize, 6.5f) << when;
        const Vector2 c = CameraAt();
        EXPECT_GE(c.x, Drag().xClamp.min) << when;
        EXPECT_LE(c.x, Drag().xClamp.max) << when;
        EXPECT_GE(c.y, Drag().yClamp.min) << when;
        EXPECT_LE(c.y, Drag().yClamp.max) << when;
    }
    void Pinch(float from, float to, int frames) {
        backend->TouchDown(0, {270 - from / 2, 515});
        backend->TouchDown(1, {270 + from / 2, 515});
        backend->RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            backend->TouchMove(0, {270 - d / 2, 515});
            backend->TouchMove(1, {270 + d / 2, 515});
            backend->RunFrames(1);
            ExpectWithinLimits("pinching");
        }
        backend->TouchUp(0, {270 - to / 2, 515});
        backend->TouchUp(1, {270 + to / 2, 515});
        backend->RunFrames(1);
    }
    // The pinch counts from the frame both fingers have moved 24.3 pixels.
    static float PinchedTarget(float start, float from, float to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            if (std::fabs(d - from) / 2 >= 24.3f) return start - 0.01f * (to - d);
        }
        return start;
    }
    void Settle(double seconds = 2.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            backend->RunFrames(1);
            ExpectWithinLimits("settling");
        }
    }
    void DragBy(Vector2 from, Vector2 by, int frames) {
        backend->PointerDown(from);
        backend->RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            backend->PointerMove(from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            backend->RunFrames(1);
            ExpectWithinLimits("dragging");
        }
        backend->PointerUp(from + by);
        backend->RunFrames(1);
    }
};

TEST_F(GlowZoom, APinchZoomsPutsThePainterInItsZoomModeAndLetsGoOfTheColor) {
    EXPECT_FLOAT_EQ(Zoom().initialOrthographicSize, 5.0f);
    EXPECT_FALSE(P().isZomming);
    Pinch(40, 340, 20);
    EXPECT_TRUE(P().isZomming);
    for (int i = 0; i < P().colorsManager->gameObject()->childCount(); ++i) {
        auto* toggle = P().colorsManager->gameObject()->GetChild(i)->GetComponent<engine::ui::Toggle>();
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->isOn()) << "color " << i;
    }
    EXPECT_NEAR(Zoom().currentOrthographicSize, PinchedTarget(5, 40, 340, 20), 1e-3);
    EXPECT_FALSE(P().isModified) << "the pinch's fingers painted nothing";
    Settle();
    EXPECT_NEAR(Camera().orthographicSize, PinchedTarget(5, 40, 340, 20), 1e-3);
    // The picture shows the middle of the canvas, resampled from the whole canvas.
    const auto uv = P().DrawImage->uvRect();
    EXPECT_NEAR(uv.width, Camera().orthographicSize / 5, 1e-3);
    EXPECT_NEAR(uv.x + uv.width / 2, 0.5f, 1e-3);
    // Zooming in as far as it goes stops at 2.
    Pinch(20, 520, 10);
    EXPECT_FLOAT_EQ(Zoom().currentOrthographicSize, 2.0f);
    // A tool takes the painter out of the zoom mode and the color comes back.
    ASSERT_TRUE(backend->Tap("GlowDrawTool"));
    backend->RunSeconds(0.3);
    EXPECT_FALSE(P().isZomming);
    ASSERT_TRUE(P().colorsManager->activeToggle);
    EXPECT_TRUE(P().colorsManager->activeToggle->isOn());
}

TEST_F(GlowZoom, TheViewMovesWhileZoomedOutByUpToTheZoomOut) {
    Pinch(500, 20, 10);
    EXPECT_FLOAT_EQ(Zoom().currentOrthographicSize, 6.5f) << "out as far as it goes";
    Settle();
    auto* shown = P().DrawImage->gameObject()->GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(shown->rect().height, P().CustomPanel->rect().height * 5 / 6.5f, 0.5f) << "the canvas shows smaller";
    EXPECT_EQ(P().DrawImage->uvRect(), (engine::core::Rect{0, 0, 1, 1}));
    // Left and down, far: the camera goes right and up by the zoom-out, 1.5 units.
    DragBy({300, 500}, {-400, -300}, 20);
    Settle();
    const float a = P().CanvasAspect();
    EXPECT_FLOAT_EQ(CameraAt().x, 1.5f * a);
    EXPECT_FLOAT_EQ(CameraAt().y, 1.5f);
    EXPECT_FLOAT_EQ(Drag().drag.speed, Drag().drag.maxSpeed * 0.5f);
    // Back a little: the view leaves the limit at once.
    DragBy({100, 300}, {20, 0}, 2);
    EXPECT_LT(CameraAt().x, 1.5f * a);
}

TEST_F(GlowZoom, PaintingInTheZoomedViewLandsUnderTheFinger) {
    Pinch(40, 340, 20);
    Settle();
    DragBy({300, 500}, {-60, -40}, 10);
    Settle();
    ASSERT_TRUE(backend->Tap("GlowDrawTool"));
    backend->RunSeconds(0.3);
    ASSERT_FALSE(P().isZomming);
    const Vector2 at{200, 600};
    // The canvas point under the finger, from the view: world = camera + scale x rest point,
    // the canvas spanning -5 x aspect .. 5 x aspect across and -5 .. 5 up.
    const float a = P().CanvasAspect();
    const float k = Camera().orthographicSize / 5;
    const Vector2 rest = P().RestPoint(at);
    const Vector2 world = CameraAt() + rest * k;
    const float ex = (world.x + 5 * a) / (10 * a) * static_cast<float>(P().SizeX);
    const float ey = (world.y + 5) / 10 * static_cast<float>(P().SizeY);
    const std::size_t mark = Calls().size();
    backend->PointerDown(at);
    backend->RunFrames(1);
    backend->PointerUp(at);
    backend->RunFrames(2);
    const std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), mark + 2);
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(calls[mark + 1].c_str(), "touchDown(%f, %f)", &x, &y), 2) << calls[mark + 1];
    EXPECT_NEAR(x, ex, 1.0f);
    EXPECT_NEAR(y, ey, 1.0f);
    // Unzoomed the same point would be elsewhere: the zoom is not ignored.
    EXPECT_GT(std::fabs(x - (rest.x + 5 * a) / (10 * a) * static_cast<float>(P().SizeX)), 20.0f);
}

TEST_F(GlowZoom, TheWheelZoomsWithoutTheZoomModeAndHidingThePainterResetsTheView) {
    backend->Wheel(1);
    backend->RunFrames(1);
    EXPECT_NEAR(Zoom().currentOrthographicSize, 5 - 0.01f * 1200 / 60, 1e-4);
    EXPECT_FALSE(P().isZomming) << "the wheel changes no mode";
    Pinch(40, 340, 20);
    DragBy({300, 500}, {-60, -40}, 10);
    Settle(1.0);
    ASSERT_NE(CameraAt().x, 0.0f);
    ASSERT_TRUE(backend->Tap("PainterBackButton"));
    backend->RunSeconds(0.5);
    // Two fingers never paint: nothing was touched, so leaving does not ask.
    ASSERT_FALSE(Painter::instance) << "the painter is hidden";
    EXPECT_FLOAT_EQ(Zoom().currentOrthographicSize, 5.0f);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 5.0f);
    EXPECT_EQ(CameraAt().x, 0.0f);
    EXPECT_EQ(CameraAt().y, 0.0f);
}

TEST_F(GlowZoom, HoldingAZoomButtonPausesTheDragUntilItIsLetGo) {
    using Handler = void (GlowCameraZoom::*)();
    struct Case {
        const char* name;
        Handler press, release;
    } cases[] = {{"zoom in", &GlowCameraZoom::OnZoomInPress, &GlowCameraZoom::OnZoomInPressRelease},
                 {"zoom out", &GlowCameraZoom::OnZoomOutPress, &GlowCameraZoom::OnZoomOutPressRelease}};
    for (const Case& c : cases) {
        Drag().isRunning = true;
        (Zoom().*c.press)();
        EXPECT_FALSE(Drag().isRunning) << c.name;
        (Zoom().*c.release)();
        EXPECT_TRUE(Drag().isRunning) << c.name;
    }
}

}  // namespace
}  // namespace colorwood::glow
