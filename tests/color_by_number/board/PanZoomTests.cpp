/*
 * Drives the zoom component with simulated fingers, wheel events and programmed flights, and reads
 * the result from the board's local scale and the scroll view's two axis switches. Touches are
 * queued and take effect when a frame runs, so the grouping of pushes between frames is part of
 * each scenario. A pinch multiplies the scale at its start by the ratio of finger distances, holds
 * the result between 1 and 3, and keeps panning off while it lasts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "color_by_number/board/PanZoom.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace colorwood::bynumber {
namespace {

using engine::core::Vector2;
using engine::core::Vector3;
using engine::input::InputEvent;
using Kind = engine::input::InputEvent::Kind;

// A 200 x 200 scroll view in the middle of a 400 x 400 screen whose content is a 200 x 200
// board carrying the PanZoom.
class PanZoomTest : public engine::ui::testing::UiTest {
protected:
    PanZoomTest() : UiTest(400, 400) {}

    void SetUp() override {
        UiTest::SetUp();
        // LerpTo is followed over frames, so the shared tween manager has to be attached to this
        // test's engine before any flight starts.
        engine::tween::TweenManager::Main().Install(engine);
        engine::ui::RectTransform* view = Box("Scroll", canvas->gameObject(), 100, 100, 200, 200);
        scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
        board = engine::ui::RectTransform::Create("Board", view->gameObject());
        // With both anchors on the same point the size delta is the board's actual size, not an
        // offset from the parent's.
        board->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        board->SetSizeDelta({200, 200});
        scroll->SetViewport(view);
        scroll->SetContent(board);
        panZoom = board->gameObject()->AddComponent<PanZoom>();
        panZoom->scroll = scroll;
        Frame();
    }
    // The tween manager is shared between tests; a flight left running would go on holding a board
    // that belongs to a finished one.
    void TearDown() override { engine::tween::TweenManager::Main().KillAll(); }

    // Only queues the event. Fingers pushed before the same Frame() arrive together, which the
    // tests use to lift two at once.
    void Finger(Kind kind, int id, Vector2 at) {
        InputEvent event;
        event.kind = kind;
        event.id = id;
        event.position = at;
        input.Push(event);
    }
    float scale() const { return board->localScale().x; }
    // Tells whether panning is allowed on both axes, not whether a drag is under way.
    bool dragging() const { return scroll->horizontal && scroll->vertical; }
    bool uniform() const {
        const Vector3 s = board->localScale();
        return s.x == s.y && s.y == s.z;
    }

    engine::ui::ScrollRect* scroll = nullptr;
    engine::ui::RectTransform* board = nullptr;
    PanZoom* panZoom = nullptr;
};

TEST_F(PanZoomTest, ClampsEachComponentIntoTheZoomLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(panZoom->ClampDesiredScale({0.5f, 2.0f, 7.0f}), (Vector3{1, 2, 3}));
    // NaN falls to the lower limit whatever its sign, and the valid component beside it is kept.
    EXPECT_EQ(panZoom->ClampDesiredScale({nan, 1.5f, -nan}), (Vector3{1, 1.5f, 1}));
}

TEST_F(PanZoomTest, PinchScalesFromWhereTheSecondFingerWentDownWithinTheLimits) {
    Finger(Kind::TouchDown, 1, {180, 200});
    Finger(Kind::TouchDown, 2, {220, 200});
    Frame();
    EXPECT_FALSE(dragging());
    EXPECT_EQ(scale(), 1.0f);  // the first frame only re-bases
    // The fingers started 40 apart and are now 80 apart, so the scale is 80 / 40 = 2.
    Finger(Kind::TouchMove, 1, {160, 200});
    Finger(Kind::TouchMove, 2, {240, 200});
    Frame();
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_TRUE(uniform());
    // 240 / 40 = 6 is held at 3.
    Finger(Kind::TouchMove, 2, {400, 200});
    Frame();
    EXPECT_FLOAT_EQ(scale(), 3.0f);
    // The ratio still refers to the first distance of 40, not to the point where the limit was
    // hit: 2 / 40 = 0.05 is held at 1.
    Finger(Kind::TouchMove, 1, {199, 200});
    Finger(Kind::TouchMove, 2, {201, 200});
    Frame();
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    // Lifting either finger gives one-finger panning back.
    Finger(Kind::TouchUp, 2, {201, 200});
    Frame();
    EXPECT_TRUE(dragging());
    Frame();
    EXPECT_TRUE(dragging());
}

TEST_F(PanZoomTest, PanningComesBackWhateverWayTheFingersLeave) {
    struct Case {
        const char* name;
        bool thirdFinger;
        bool liftTogether;
    };
    // The cases share one board, so each has to end with no finger down before the next begins.
    for (const Case c : {Case{"2 -> 3 -> 1", true, false}, Case{"both in one frame", false, true}}) {
        Finger(Kind::TouchDown, 1, {180, 200});
        Finger(Kind::TouchDown, 2, {220, 200});
        Frame();
        ASSERT_FALSE(dragging()) << c.name;
        if (c.thirdFinger) {
            Finger(Kind::TouchDown, 3, {200, 250});
            Frame();
            Finger(Kind::TouchUp, 1, {180, 200});
            // Two of three fingers leave in one frame, so the count drops from 3 to 1 without
            // passing through a pair.
            Finger(Kind::TouchUp, 2, {220, 200});
            Frame();
            Frame();
            EXPECT_TRUE(dragging()) << c.name;
            Finger(Kind::TouchUp, 3, {200, 250});
        } else {
            Finger(Kind::TouchUp, 1, {180, 200});
            Finger(Kind::TouchUp, 2, {220, 200});
        }
        Frame();
        Frame();
        EXPECT_TRUE(dragging()) << c.name;
        EXPECT_FALSE(panZoom->pinching()) << c.name;
    }
}

TEST_F(PanZoomTest, ATwoFingerPairLeftFromThreeReBasesInsteadOfJumping) {
    Finger(Kind::TouchDown, 1, {180, 200});
    Finger(Kind::TouchDown, 2, {220, 200});
    Frame();
    Finger(Kind::TouchMove, 2, {260, 200});  // 80 apart: scale 2
    Frame();
    ASSERT_FLOAT_EQ(scale(), 2.0f);
    Finger(Kind::TouchDown, 3, {100, 100});
    Frame();
    Finger(Kind::TouchUp, 1, {180, 200});  // fingers 2 and 3 are 100 x 160 apart
    Frame();
    // A second frame shows that the scale stays put. Measured against the old distance of 40, the
    // new pair at about 189 would have pushed it to the limit of 3.
    Frame();
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_FALSE(dragging());
}

TEST_F(PanZoomTest, TheWheelZoomsInStepsWithinTheLimits) {
    engine::ui::PointerEventData wheel;
    wheel.scrollDelta = {0, 1};
    panZoom->OnScroll(wheel);
    EXPECT_FLOAT_EQ(scale(), 1.1f);
    // A large step is cut at the limit instead of being ignored, in both directions. OnScroll
    // applies the scale at once, so no frame is needed.
    wheel.scrollDelta = {0, 100};
    panZoom->OnScroll(wheel);
    EXPECT_FLOAT_EQ(scale(), 3.0f);
    wheel.scrollDelta = {0, -100};
    panZoom->OnScroll(wheel);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_TRUE(uniform());
}

TEST_F(PanZoomTest, LerpToFliesToThePointAndResetZoomStopsIt) {
    panZoom->scroll = nullptr;  // no scroll view to clamp the board's position
    panZoom->LerpTo(7.0f, {20, -10});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(scale(), 3.0f);
    // The board moves to minus the point times the clamped scale: -(20 * 3) = -60 and -(-10 * 3) =
    // 30. The requested 7 would have given -140.
    EXPECT_FLOAT_EQ(board->anchoredPosition().x, -60.0f);
    EXPECT_FLOAT_EQ(board->anchoredPosition().y, 30.0f);

    board->SetAnchoredPosition({0, 0});
    board->SetLocalScale({1, 1, 1});
    panZoom->LerpTo(3.0f, {20, -10});
    // Two frames put the flight under way, so the reset has a running tween to stop.
    Frame();
    Frame();
    panZoom->ResetZoom();
    // Long enough for the flight above to finish, so a tween that survived the reset would show up
    // as a scale other than 1.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(uniform());
}

TEST_F(PanZoomTest, DisablingResetsTheZoomAndGivesPanningBack) {
    Finger(Kind::TouchDown, 1, {180, 200});
    Finger(Kind::TouchDown, 2, {220, 200});
    Frame();
    Finger(Kind::TouchMove, 2, {260, 200});
    Frame();
    ASSERT_FALSE(dragging());
    // Both fingers are still down and the scale is 2. No frame runs before the checks, so the
    // reset must happen inside this call.
    panZoom->SetEnabled(false);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(dragging());
}

}  // namespace
}  // namespace colorwood::bynumber
