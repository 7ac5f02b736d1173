#include <gtest/gtest.h>

#include "color_by_number/board/PanZoom.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/color_by_number/mode/ByNumberFixture.h"

namespace colorwood::bynumber {
namespace {

using engine::core::Vector2;
using engine::input::InputEvent;
using Kind = engine::input::InputEvent::Kind;

// The truck of the vehicles on the real board, touched as a phone's screen is: fingers pushed
// through the engine's input, one frame of the app after each step.
class BoardPinch : public testing::ByNumberTest {
protected:
    void SetUp() override {
        ByNumberTest::SetUp();
        OpenBoard("VehiclesTab", "Vehicles-L03");
        backend->runtime().input().SetTouchScreenPresent(true);
        const auto at = backend->ScreenCentreOf("ParentImage");
        ASSERT_TRUE(at);
        centre = *at;
    }

    void Finger(Kind kind, int id, Vector2 at) {
        InputEvent event;
        event.kind = kind;
        event.id = id;
        event.position = at;
        backend->runtime().input().Push(event);
    }
    // Fingers 0 and 1 put down (or moved) half a distance left and right of the board's centre.
    void Pair(Kind kind, float distance) {
        Finger(kind, 0, {centre.x - distance / 2, centre.y});
        Finger(kind, 1, {centre.x + distance / 2, centre.y});
        backend->RunFrames(1);
    }
    float scale() const { return board()->ParentImage->transform()->localScale().x; }
    bool uniform() const {
        const auto s = board()->ParentImage->transform()->localScale();
        return s.x == s.y && s.y == s.z;
    }
    engine::ui::ScrollRect* view() const { return board()->panZoom->scroll.Get(); }
    bool panning() const { return view()->horizontal && view()->vertical; }
    Vector2 boardPosition() const {
        return static_cast<engine::ui::RectTransform*>(board()->ParentImage->transform())->anchoredPosition();
    }
    // Finger 0 alone drags the board by (dx, dy) screen pixels in small steps, then lifts.
    void Drag(float dx, float dy) {
        Vector2 at{centre.x, centre.y};
        Finger(Kind::TouchDown, 0, at);
        backend->RunFrames(1);
        for (int step = 1; step <= 10; ++step) {
            Finger(Kind::TouchMove, 0, {at.x + dx * float(step) / 10, at.y + dy * float(step) / 10});
            backend->RunFrames(1);
        }
        Finger(Kind::TouchUp, 0, {at.x + dx, at.y + dy});
        backend->RunFrames(2);
    }
    // Finger 0 taps the named control, or a screen point.
    bool TapWithFinger(const char* name) {
        const auto at = backend->ScreenCentreOf(name);
        return at && TapWithFinger(*at);
    }
    bool TapWithFinger(Vector2 at) {
        Finger(Kind::TouchDown, 0, at);
        backend->RunFrames(1);
        Finger(Kind::TouchUp, 0, at);
        backend->RunFrames(1);
        return true;
    }
    // Lifts fingers 0 and 1 in the same frame.
    void LiftPair(float distance) {
        Finger(Kind::TouchUp, 0, {centre.x - distance / 2, centre.y});
        Finger(Kind::TouchUp, 1, {centre.x + distance / 2, centre.y});
        backend->RunFrames(2);
    }

    Vector2 centre;
};

TEST_F(BoardPinch, PinchingZoomsWithinTheLimitsFromWhereTheFingersWentDown) {
    struct Step {
        float distance;
        float scale;
    };
    Pair(Kind::TouchDown, 100);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(panning());
    // Out to twice the distance, past three times it (held at 3), back in past the start (held
    // at 1), and out again: the scale follows the fingers' distance from the start.
    for (const Step s : {Step{200, 2.0f}, Step{450, 3.0f}, Step{150, 1.5f}, Step{40, 1.0f}, Step{250, 2.5f}}) {
        Pair(Kind::TouchMove, s.distance);
        EXPECT_FLOAT_EQ(scale(), s.scale) << "fingers " << s.distance << " apart";
        EXPECT_TRUE(uniform());
        EXPECT_FALSE(panning());
    }
    LiftPair(250);
    EXPECT_TRUE(panning());
    // A new pinch starts from the scale the last one left: putting fingers down does not jump.
    Pair(Kind::TouchDown, 60);
    EXPECT_FLOAT_EQ(scale(), 2.5f);
    Pair(Kind::TouchMove, 30);
    EXPECT_FLOAT_EQ(scale(), 1.25f);
    LiftPair(30);
    EXPECT_EQ(board()->ShapeColored, 0);
}

TEST_F(BoardPinch, AFingerHeldStillThroughAPinchColorsNothing) {
    // Finger 0 rests on an empty shape of the selected number while finger 1 turns around it
    // at the same distance (a pinch that keeps the scale); lifting them one after the other is
    // no tap on that shape. The same finger's plain tap there does color it.
    const Shape& shape = board()->shapesData->shapes[0];
    ASSERT_EQ(shape.colorIndex, board()->SelectedNumber);
    const Vector2 still = ScreenPointOf(float(shape.numberX), float(shape.numberY));
    Finger(Kind::TouchDown, 0, still);
    Finger(Kind::TouchDown, 1, {still.x + 60, still.y});
    backend->RunFrames(1);
    Finger(Kind::TouchMove, 1, {still.x, still.y + 60});
    backend->RunFrames(1);
    EXPECT_FALSE(panning());
    Finger(Kind::TouchUp, 1, {still.x, still.y + 60});
    backend->RunFrames(1);
    Finger(Kind::TouchUp, 0, still);
    backend->RunFrames(2);
    ASSERT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(board()->shapesData->shapes[0].Colored);
    EXPECT_EQ(board()->ShapeColored, 0);
    EXPECT_TRUE(panning());

    ASSERT_TRUE(TapWithFinger(still));
    backend->RunFrames(1);
    EXPECT_TRUE(board()->shapesData->shapes[0].Colored);
}

TEST_F(BoardPinch, PanningComesBackWhateverWayTheFingersLeave) {
    // Two fingers, a third, then two of them lifted: one finger is left and it pans.
    Pair(Kind::TouchDown, 100);
    Pair(Kind::TouchMove, 200);
    ASSERT_FLOAT_EQ(scale(), 2.0f);
    Finger(Kind::TouchDown, 2, {centre.x, centre.y + 150});
    backend->RunFrames(1);
    EXPECT_TRUE(panning()) << "three fingers are no pinch";
    LiftPair(200);
    EXPECT_TRUE(panning());
    EXPECT_FALSE(board()->panZoom->pinching());
    Finger(Kind::TouchUp, 2, {centre.x, centre.y + 150});
    backend->RunFrames(2);

    // Both lifted in the same frame, then one finger drags the zoomed board.
    Pair(Kind::TouchDown, 100);
    Pair(Kind::TouchMove, 120);
    ASSERT_FALSE(panning());
    LiftPair(120);
    EXPECT_TRUE(panning());
    const Vector2 before = boardPosition();
    Drag(-120, 80);
    const Vector2 after = boardPosition();
    EXPECT_LT(after.x, before.x - 50.0f);
    EXPECT_GT(after.y, before.y + 30.0f);
    EXPECT_EQ(board()->ShapeColored, 0);
}

TEST_F(BoardPinch, TheResultPanelResetsTheZoomEvenWhileTheHintFlies) {
    // The hint control flies the board to a shape at scale 3 in 0.3 s; the result panel opened
    // on the way resets the zoom, and the flight does not carry on afterwards.
    ASSERT_TRUE(TapWithFinger("HintButton"));
    backend->RunSeconds(0.1);
    ASSERT_GT(scale(), 1.0f);
    ASSERT_TRUE(TapWithFinger("ResultButton"));
    float flying = scale();
    for (int frame = 0; frame < 30 && scale() != 1.0f; ++frame) {
        flying = scale();
        backend->RunFrames(1);
    }
    ASSERT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_LT(flying, 3.0f) << "the flight had ended before the reset";
    backend->RunSeconds(0.6);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_NEAR(boardPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(boardPosition().y, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(view()->normalizedPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(view()->normalizedPosition().y, 0.0f);
}

}  // namespace
}  // namespace colorwood::bynumber
