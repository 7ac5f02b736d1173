#include <array>
#include <cmath>
#include <vector>

#include "app_shell/services/Globale.h"
#include "coloring_book/CameraDrag.h"
#include "coloring_book/CameraZoom.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/ScaleRuntime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/coloring_book/ColoringPageTest.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::core::Vector2;
using Pixels = std::vector<Color32>;

// The coloring book's zoom and drag on a page, on the harness's 540 x 960 screen: the canvas is
// 1920 units tall (two units a screen pixel), so the unzoomed view half-height is 960 and the
// zoom's range is 150 to 960. The drawing area's centre is at screen (270, 540).
class CameraZoomScene : public testing_coloring::ColoringPageTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        Launch();
        // The first page of a category paints anywhere, so every stamp shows where it lands.
        OpenPage(0, 0);
        backend->RunFrames(2);
    }
    engine::render::Camera& Camera() { return *Canvas().cam; }
    CameraDrag& Drag() { return *CameraDrag::instance; }
    Vector2 CameraAt() {
        const auto p = Camera().transform()->position();
        return {p.x, p.y};
    }
    void EnterZoom() {
        ASSERT_TRUE(backend->Tap("ZoomButton"));
        backend->RunSeconds(0.2);
        ASSERT_EQ(Canvas().mode, DrawManager::Mode::Zoom);
    }
    // Everything a frame may leave: a finite view within the range and the limits.
    void ExpectWithinLimits(const char* when) {
        const float size = Camera().orthographicSize;
        ASSERT_TRUE(std::isfinite(size)) << when;
        if (CameraZoom::isRunning) {
            EXPECT_GE(CameraZoom::currentOrthographicSize, CameraZoom::cameraScope.x) << when;
            EXPECT_LE(CameraZoom::currentOrthographicSize, CameraZoom::cameraScope.y) << when;
        } else {
            EXPECT_EQ(CameraZoom::currentOrthographicSize, CameraZoom::initialOrthographicSize) << when;
        }
        const Vector2 c = CameraAt();
        ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << when;
        EXPECT_GE(c.x, Drag().xClamp.min) << when;
        EXPECT_LE(c.x, Drag().xClamp.max) << when;
        EXPECT_GE(c.y, Drag().yClamp.min) << when;
        EXPECT_LE(c.y, Drag().yClamp.max) << when;
    }
    // Fingers 0 and 1 about the centre, `from` to `to` pixels apart, checking every frame.
    void Pinch(float from, float to, int frames, bool lift = true) {
        backend->TouchDown(0, {270 - from / 2, 540});
        backend->TouchDown(1, {270 + from / 2, 540});
        backend->RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            backend->TouchMove(0, {270 - d / 2, 540});
            backend->TouchMove(1, {270 + d / 2, 540});
            backend->RunFrames(1);
            ExpectWithinLimits("during the pinch");
        }
        if (!lift) return;
        backend->TouchUp(0, {270 - to / 2, 540});
        backend->TouchUp(1, {270 + to / 2, 540});
        backend->RunFrames(1);
    }
    // The target after Pinch(from, to, frames) from start: the fingers pinch once each has moved
    // the resting travel (24.3 pixels here), from the distance of that frame on, two units a pixel.
    static float PinchedTarget(float start, float from, float to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            if (std::fabs(d - from) / 2 >= 24.3f) return start - 2 * (to - d);
        }
        return start;
    }
    // The bounding box of the pixels that differ (x0, y0, x1, y1), or x0 > x1 when none does.
    std::array<int, 4> Changed(const Pixels& before, const Pixels& after) {
        const int w = Canvas().canvas().width();
        std::array<int, 4> box{1 << 30, 1 << 30, -1, -1};
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
        return box;
    }
    void Settle(double seconds = 2.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            backend->RunFrames(1);
            ExpectWithinLimits("settling");
        }
    }
};

TEST_F(CameraZoomScene, TheTableSetsTheRangeAndTheCameraFromTheCanvas) {
    EXPECT_FLOAT_EQ(CameraZoom::cameraScope.x, 150);
    EXPECT_FLOAT_EQ(CameraZoom::cameraScope.y, 960);
    EXPECT_FLOAT_EQ(CameraZoom::initialOrthographicSize, 960);
    EXPECT_TRUE(CameraZoom::isRunning);
    EXPECT_FLOAT_EQ(Canvas().ViewSize(), 960);
    EXPECT_FLOAT_EQ(DrawManager::LargestViewSize(), 960);
    EXPECT_FLOAT_EQ(Drag().BottomSize, 440);
    EXPECT_FLOAT_EQ(Drag().TopSize, 200);
    const auto uv = Canvas().PreviewImage->uvRect();
    EXPECT_EQ(uv, (engine::core::Rect{0, 0, 1, 1})) << "unzoomed the whole picture shows";
}

TEST_F(CameraZoomScene, APinchZoomsOnlyInTheZoomModeAndTheClampsHoldEveryFrame) {
    Pinch(100, 300, 20);
    Settle(0.5);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 960) << "in the draw mode two fingers do not zoom";

    EnterZoom();
    Pinch(100, 300, 20);
    // Spreading by a screen pixel is two canvas units in, once both fingers have moved.
    const float target = PinchedTarget(960, 100, 300, 20);
    EXPECT_NEAR(target, 660, 0.5);
    EXPECT_NEAR(CameraZoom::currentOrthographicSize, target, 0.5);
    Settle();
    EXPECT_NEAR(Camera().orthographicSize, target, 0.5);
    const auto uv = Canvas().PreviewImage->uvRect();
    EXPECT_NEAR(uv.width, target / 960.0f, 1e-3) << "the preview shows the part in view of the full picture";

    // Far past the smallest view: the target stops at 150, every frame.
    Pinch(20, 520, 10);
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 150);
    Settle();
    // And out past the unzoomed size: it stops at 960.
    Pinch(520, 10, 10);
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 960);
    Settle();
    EXPECT_NEAR(Camera().orthographicSize, 960, 0.5);
    EXPECT_NEAR(CameraAt().x, 0, 1e-3);
    EXPECT_NEAR(CameraAt().y, 0, 1e-3);
}

TEST_F(CameraZoomScene, APinchStartingWideReBasesWithoutAJump) {
    EnterZoom();
    backend->TouchDown(0, {70, 540});
    backend->TouchDown(1, {470, 540});
    backend->RunFrames(1);
    backend->TouchMove(0, {40, 540});
    backend->TouchMove(1, {500, 540});
    backend->RunFrames(1);
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 960) << "the frame both fingers have moved is the base";
    backend->TouchMove(0, {39, 540});
    backend->TouchMove(1, {501, 540});
    backend->RunFrames(1);
    EXPECT_NEAR(CameraZoom::currentOrthographicSize, 960 - 2 * 2, 0.01f)
        << "only the two pixels the fingers spread count, not the 460 between them";
    backend->TouchUp(0, {39, 540});
    backend->TouchUp(1, {501, 540});
    backend->RunFrames(1);
}

TEST_F(CameraZoomScene, AtTheUnzoomedSizeDraggingDoesNotMoveTheView) {
    EnterZoom();
    const Pixels before = Picture();
    backend->PointerDown({270, 540});
    backend->RunFrames(1);
    for (int i = 1; i <= 30; ++i) {
        backend->PointerMove({270.0f + 5.0f * static_cast<float>(i), 540.0f - 4.0f * static_cast<float>(i)});
        backend->RunFrames(1);
        EXPECT_EQ(CameraAt().x, 0);
        EXPECT_EQ(CameraAt().y, 0);
    }
    backend->PointerUp({420, 420});
    backend->RunFrames(1);
    EXPECT_EQ(Picture(), before) << "the zoom mode does not paint";
}

TEST_F(CameraZoomScene, DraggingFollowsTheFingerAndBackFromALimitMovesAtOnce) {
    EnterZoom();
    Pinch(40, 440, 20);
    Settle();
    const float size = PinchedTarget(960, 40, 440, 20);
    ASSERT_NEAR(Camera().orthographicSize, size, 0.5);
    // Left by 100 pixels: the picture follows the finger, the camera moves right by
    // 100 px x 2 units x (size / 960).
    backend->PointerDown({300, 540});
    backend->RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        backend->PointerMove({300.0f - 10.0f * static_cast<float>(i), 540});
        backend->RunFrames(1);
        ExpectWithinLimits("dragging");
    }
    Settle(1.5);
    EXPECT_NEAR(CameraAt().x, 200 * size / 960, 0.5);
    EXPECT_NEAR(CameraAt().y, 0, 0.5);
    // On to far past the right limit ((960 - size) x aspect 0.5625).
    for (int i = 1; i <= 20; ++i) {
        backend->PointerMove({200.0f - 30.0f * static_cast<float>(i), 540});
        backend->RunFrames(1);
        ExpectWithinLimits("against the limit");
    }
    Settle(1.5);
    ASSERT_FLOAT_EQ(CameraAt().x, Drag().xClamp.max);
    EXPECT_FLOAT_EQ(Drag().xClamp.max, (960 - CameraZoom::currentOrthographicSize) * 0.5625f);
    // Back by ten pixels: the view leaves the limit in the very next frames.
    backend->PointerMove({-390, 540});
    backend->RunFrames(2);
    EXPECT_LT(CameraAt().x, Drag().xClamp.max - 1.0f);
    backend->PointerUp({-390, 540});
    backend->RunFrames(1);
    EXPECT_FLOAT_EQ(Drag().drag.speed, Drag().drag.maxSpeed * 0.5f) << "the camera settles more slowly";
    EXPECT_FALSE(CameraDrag::touchBegan);
}

TEST_F(CameraZoomScene, LiftingOneFingerOfAPinchAndMovingTheOtherReAnchors) {
    EnterZoom();
    Pinch(40, 340, 20, false);
    backend->TouchUp(1, {440, 540});
    backend->RunFrames(1);
    Settle(1.0);
    const Vector2 before = CameraAt();
    backend->TouchMove(0, {95, 540});
    backend->RunFrames(1);
    EXPECT_NEAR(CameraAt().x, before.x, 1.0f) << "the first move starts a new drag where the finger is";
    EXPECT_FALSE(CameraZoom::zoomStartedBefore);
    for (int i = 1; i <= 10; ++i) {
        backend->TouchMove(0, {95.0f + 4.0f * static_cast<float>(i), 540});
        backend->RunFrames(1);
    }
    Settle(1.0);
    EXPECT_NEAR(CameraAt().x, before.x - 40 * 2 * Camera().orthographicSize / 960, 1.0f) << "then follows it";
    backend->TouchUp(0, {135, 540});
    backend->RunFrames(1);
}

TEST_F(CameraZoomScene, PaintingInTheZoomedViewLandsUnderTheFinger) {
    EnterZoom();
    Pinch(40, 340, 20);
    backend->PointerDown({340, 600});
    backend->RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        backend->PointerMove({340.0f - 8.0f * static_cast<float>(i), 600.0f - 6.0f * static_cast<float>(i)});
        backend->RunFrames(1);
    }
    backend->PointerUp({260, 540});
    Settle();
    ASSERT_TRUE(backend->Tap("BrushToggle"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("BrushSize25"));
    backend->RunSeconds(0.3);
    // Where the zoomed view puts a screen point in the picture, worked out from the camera:
    // world = camera + (screen - centre) x 2 units x size / 960; the picture's left edge is
    // at world -520 and its bottom at -520 (the bottom bar is 440 units of the canvas's 1920).
    const float k = 2.0f * Camera().orthographicSize / 960.0f;
    const Vector2 c = CameraAt();
    auto underOf = [&](Vector2 screen) { return Vector2{c.x + (screen.x - 270) * k + 520, c.y + (screen.y - 480) * k + 520}; };
    // A screen point over plain paper, so the stamps show.
    const Pixels lines = Canvas().canvas().MaskTex()->GetPixels32();
    const int w = Canvas().canvas().width();
    auto paper = [&](Vector2 p) {
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 30; ++dx) {
                const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
                if (x < 0 || y < 0 || x >= w || y >= Canvas().canvas().height()) return false;
                if (lines[static_cast<std::size_t>(x + y * w)].r < 250) return false;
            }
        return true;
    };
    Vector2 finger{-1, -1};
    for (float y = 300; y < 800 && finger.x < 0; y += 20)
        for (float x = 60; x < 480 && finger.x < 0; x += 20)
            if (paper(underOf({x, y}))) finger = {x, y};
    ASSERT_GE(finger.x, 0) << "no paper in view";
    const Vector2 under = underOf(finger);
    const Pixels before = Picture();
    backend->PointerDown(finger);
    backend->RunFrames(1);
    for (int i = 1; i <= 6; ++i) {
        backend->PointerMove({finger.x + static_cast<float>(i), finger.y});
        backend->RunFrames(1);
    }
    backend->PointerUp({finger.x + 6, finger.y});
    backend->RunFrames(3);
    // The stroke is a few 25-pixel stamps about the finger's point in the picture.
    const auto box = Changed(before, Picture());
    ASSERT_LE(box[0], box[2]) << "nothing was painted";
    EXPECT_LE(box[0], under.x);
    EXPECT_GE(box[2], under.x);
    EXPECT_LE(box[1], under.y);
    EXPECT_GE(box[3], under.y);
    EXPECT_LT(box[2] - box[0], 40) << "from " << box[0] << " to " << box[2];
    EXPECT_LT(box[3] - box[1], 30);
}

TEST_F(CameraZoomScene, ARestingFingerNeitherPaintsNorPinchesNorDrags) {
    ASSERT_TRUE(backend->Tap("BrushToggle"));
    backend->RunSeconds(0.3);
    const Pixels before = Picture();
    // A palm rests at (100, 300) while a finger strokes from (200, 700) to (400, 700).
    backend->TouchDown(2, {100, 300});
    backend->RunFrames(1);
    backend->PointerDown({200, 700});
    backend->RunFrames(1);
    for (int i = 1; i <= 20; ++i) {
        backend->PointerMove({200.0f + 10.0f * static_cast<float>(i), 700});
        backend->RunFrames(1);
    }
    backend->PointerUp({400, 700});
    backend->RunFrames(3);
    EXPECT_TRUE(Logged("Coloring: a resting hand is left out"));
    EXPECT_TRUE(Logged("Coloring: stroke of"));
    // Unzoomed a screen pixel is two picture pixels: the stroke from screen (200, 700) lies
    // about picture y 960, far above the palm at picture (180, 160).
    const auto box = Changed(before, Picture());
    ASSERT_LE(box[0], box[2]) << "the stroke painted nothing";
    EXPECT_GT(box[1], 900) << "the palm left no mark";
    EXPECT_LT(box[3], 1020);
    EXPECT_GT(box[0], 200);
    EXPECT_LT(box[2], 800);
    backend->TouchUp(2, {100, 300});
    backend->RunFrames(2);
    EXPECT_EQ(CameraAt().x, 0);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 960);

    // In the zoom mode the palm does not pinch: a finger moving beside it drags instead.
    EnterZoom();
    Pinch(40, 240, 10);
    Settle();
    const float size = CameraZoom::currentOrthographicSize;
    backend->TouchDown(2, {100, 300});
    backend->RunFrames(1);
    backend->TouchDown(0, {300, 600});
    backend->RunFrames(1);
    for (int i = 1; i <= 20; ++i) {
        backend->TouchMove(0, {300.0f - 5.0f * static_cast<float>(i), 600});
        backend->RunFrames(1);
        ExpectWithinLimits("palm and finger");
    }
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, size) << "no pinch with a resting palm";
    Settle(1.0);
    EXPECT_GT(CameraAt().x, 10.0f) << "the moving finger drags the view";
    backend->TouchUp(0, {200, 600});
    backend->TouchUp(2, {100, 300});
    backend->RunFrames(1);
}

TEST_F(CameraZoomScene, TheWheelZoomsInTheZoomModeAndLeavingResetsTheZoom) {
    EnterZoom();
    engine::headless::HeadlessBackend& b = *backend;
    b.Wheel(1);
    b.RunFrames(1);
    EXPECT_NEAR(CameraZoom::currentOrthographicSize, 960 - 60, 0.01f) << "a notch is about 60 units";
    b.Wheel(-3);
    b.RunFrames(1);
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 960) << "not past the unzoomed size";
    b.Wheel(5);
    b.RunFrames(1);
    Settle(0.5);
    Canvas().ResetAllSettings();
    EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, 960);
}

TEST_F(CameraZoomScene, HostileSizesGiveNoZoomAndNoNaN) {
    // A range with nothing in it (a drawing area whose half-height is below the smallest view):
    // the zoom stays off and the drag's limits stay at the centre.
    struct Case {
        float min, max;
    } cases[] = {{150, 100}, {960, 960}, {150, 150}, {0, 0}};
    for (const Case& c : cases) {
        Camera().orthographicSize = c.max;
        CameraZoom::instance->SetupCamera(c.min, c.max);
        CameraDrag::instance->SetupCameraDrag(Canvas()._CustomSize.Get());
        EXPECT_FALSE(CameraZoom::isRunning) << c.min << ".." << c.max;
        EnterZoom();
        Pinch(40, 400, 10);
        backend->Wheel(3);
        backend->RunFrames(2);
        EXPECT_TRUE(std::isfinite(Camera().orthographicSize));
        EXPECT_FLOAT_EQ(CameraZoom::currentOrthographicSize, CameraZoom::initialOrthographicSize);
        EXPECT_EQ(CameraAt().x, 0);
        EXPECT_EQ(CameraAt().y, 0);
        const auto uv = Canvas().PreviewImage->uvRect();
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.width));
        ASSERT_TRUE(backend->Tap("fillToggle"));
        backend->RunFrames(2);
    }
    // A slow frame (the leave-time picture write) does not throw the view past the picture.
    Camera().orthographicSize = 960;
    CameraZoom::instance->SetupCamera(150, 960);
    CameraDrag::instance->SetupCameraDrag(Canvas()._CustomSize.Get());
    EnterZoom();
    Pinch(40, 440, 10);
    Drag().drag.Begin({0, 0}, CameraAt());
    Drag().drag.Move({-5000, 0});
    Drag().drag.speed = 1e6f;
    backend->RunFrames(1);
    ExpectWithinLimits("a frame with a huge weight");
}

TEST_F(CameraZoomScene, ScaleRuntimeFitsByHeightAndLeavesAZeroSourceAlone) {
    EXPECT_FLOAT_EQ(ScaleRuntime::ScaleFor(1000, 500), 0.5f);
    EXPECT_FLOAT_EQ(ScaleRuntime::ScaleFor(500, 1000), 1.0f) << "never larger";
    EXPECT_LT(ScaleRuntime::ScaleFor(0, 500), 0.0f);
    EXPECT_LT(ScaleRuntime::ScaleFor(NAN, 500), 0.0f);
    auto* object = engine::core::GameObject::FindIncludingInactive("ShareDisplay").Get();
    ASSERT_NE(object, nullptr);
    auto* holder = engine::core::GameObject::Find("CustomSize").Get();
    auto* scaler = holder->AddComponent<ScaleRuntime>();
    auto* source = object->GetComponent<engine::ui::RectTransform>();
    auto* resize = holder->GetComponent<engine::ui::RectTransform>();
    scaler->SourceRect = engine::core::Ref<engine::ui::RectTransform>(source);
    scaler->ResizeRect = engine::core::Ref<engine::ui::RectTransform>(resize);
    scaler->ScaleObject = engine::core::Ref<engine::core::Transform>(object->transform());
    backend->RunFrames(1);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, std::min(1.0f, resize->rect().height / source->rect().height));
    source->SetSizeDelta({800, 0});
    object->transform()->SetLocalScale({0.7f, 0.7f, 1});
    backend->RunFrames(1);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 0.7f) << "a source without height leaves the scale";
}

TEST_F(CameraZoomScene, HoldingAZoomButtonPausesTheDragUntilItIsLetGo) {
    EnterZoom();
    using Handler = void (CameraZoom::*)();
    struct Case {
        const char* name;
        Handler press, release;
    } cases[] = {{"zoom in", &CameraZoom::OnZoomInPress, &CameraZoom::OnZoomInPressRelease},
                 {"zoom out", &CameraZoom::OnZoomOutPress, &CameraZoom::OnZoomOutPressRelease}};
    for (const Case& c : cases) {
        CameraDrag::isRunning = true;
        (CameraZoom::instance.Get()->*c.press)();
        EXPECT_FALSE(CameraDrag::isRunning) << c.name;
        (CameraZoom::instance.Get()->*c.release)();
        EXPECT_TRUE(CameraDrag::isRunning) << c.name;
    }
}

}  // namespace
}  // namespace colorwood
