/*
 * Checks how a scroll view moves its content: by drags, by coasting after a release, by springing
 * back or stopping at the edges, by the wheel and by normalized positions set in code. Tests put
 * in pointer input, a position or a velocity, run frames and read the content's anchored position,
 * whose y grows as the content moves up. DragTo spends the first 12 units on passing the drag
 * threshold, so the content is expected to follow the pointer's way less 12. Time is counted in
 * frames, 60 to the second. Views made by the fixture share one screen rectangle, so a later one
 * covers an earlier one and takes the pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/controls/ControlsTestSupport.h"

namespace engine::ui {
namespace {

using core::Vector2;
using testing::ControlsTest;

// A 100 x 100 scroll view at (50, 50) on the screen, whose viewport fills it, with a content
// anchored and pivoted at the viewport's top-left corner. With the default 100 x 400 content the
// content's anchored y runs from 0 (top shown) to 300 (bottom shown).
class ScrollRectTest : public ControlsTest {
protected:
    // The centre of the view, which covers 50 to 150 on both axes.
    static constexpr Vector2 kInView{100, 100};

    void SetUp() override {
        ControlsTest::SetUp();
        scroll = MakeScrollView("Scroll View", {100, 400});
        Frame();
    }

    // Builds background, viewport and content, then hands the last two to the ScrollRect. With
    // anchors and pivot both at the top-left corner, the anchored y is simply the height hidden
    // above the view: 400 of content in a view of 100 leaves 0 to 300.
    ScrollRect* MakeScrollView(const std::string& name, Vector2 contentSize) {
        Image* background = ImageBox(name, canvas->gameObject(), 50, 50, 100, 100);
        auto* view = background->gameObject()->AddComponent<ScrollRect>();
        RectTransform* viewport = Box("Viewport", background->gameObject(), 0, 0, 100, 100);
        RectTransform* c = RectTransform::Create("Content", viewport->gameObject());
        c->SetAnchors({0, 1}, {0, 1});
        c->SetPivot({0, 1});
        c->SetAnchoredPosition({0, 0});
        c->SetSizeDelta(contentSize);
        view->SetViewport(viewport);
        view->SetContent(c);
        return view;
    }

    RectTransform* content() const { return scroll->content(); }
    float contentY() const { return content()->anchoredPosition().y; }

    // Presses at from, moves past the drag threshold along the way and then in `steps` frames to
    // `to`, one move per frame; does not release.
    void DragTo(Vector2 from, Vector2 to, int steps) {
        // The press takes one frame, the way past the threshold another, and each step one more,
        // so a call runs steps + 2 frames. The two points have to be more than 12 apart; for equal
        // points the length is 0 and the division below gives no usable start.
        Down(from);
        const Vector2 way = to - from;
        const float length = way.Magnitude();
        // Past the threshold first: the drag starts there, and content moves from then on.
        const Vector2 start = from + way * (12.0f / length);
        MoveTo(start);
        // The steps share the rest of the way evenly and the last one lands on `to`. From (100,
        // 90) to (100, 130) the drag starts at y 102, and 4 steps cover the remaining 28 at 7 a
        // frame.
        for (int i = 1; i <= steps; ++i)
            MoveTo(Vector2::Lerp(start, to, static_cast<float>(i) / steps));
    }

    // The world-space y of the content's top and bottom edges and of the view's.
    float ContentTop() const { return content()->GetWorldCorners()[1].y; }
    // Corners are counted clockwise from the bottom left: 0 is bottom left, 1 top left, 2 top
    // right.
    float ContentBottom() const { return content()->GetWorldCorners()[0].y; }
    float ViewTop() const { return scroll->viewRect()->GetWorldCorners()[1].y; }
    float ViewBottom() const { return scroll->viewRect()->GetWorldCorners()[0].y; }

    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
    scroll->SetVerticalNormalizedPosition(0.5f);  // anchored y 150: room both ways
    ASSERT_FLOAT_EQ(contentY(), 150.0f);
    DragTo({100, 90}, {100, 130}, 4);
    EXPECT_TRUE(scroll->dragging());
    // The drag began 12 px up; the content follows the 28 px after that.
    EXPECT_NEAR(contentY(), 178.0f, 1e-3f);
    EXPECT_NEAR(content()->anchoredPosition().x, 0.0f, 1e-4f) << "no room sideways";
    // Now the pointer is below the point where the drag began: 60 - 102 = -42, and 150 - 42 = 108.
    MoveTo({100, 60});
    EXPECT_NEAR(contentY(), 108.0f, 1e-3f);
    Up({100, 60});
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollRectTest, AfterAFlingTheContentCoastsAndSlowsToAStop) {
    content()->SetSizeDelta({100, 2000});  // far from the bottom edge
    Frame();
    const float top = contentY();
    DragTo({100, 60}, {100, 150}, 8);  // about 10 px a frame upwards
    // Of the 90 units of way 12 go to the threshold. The other 78 in 8 steps are 9.75 a frame, or
    // 585 units a second.
    EXPECT_NEAR(contentY() - top, 78.0f, 1e-3f);
    Up({100, 150});
    const float released = contentY();
    const float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 300.0f) << "10 px a frame is 600 units a second; the estimate lags behind";
    float last = released;
    float lastSpeed = v0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_GE(contentY(), last) << "coasting goes on in the drag's direction, frame " << i;
        EXPECT_LE(scroll->velocity().y, lastSpeed);
        last = contentY();
        lastSpeed = scroll->velocity().y;
    }
    EXPECT_GT(contentY(), released + 20.0f);
    // A speed multiplied by a factor in each frame only creeps towards 0, so the exact 0 after ten
    // seconds shows that small speeds are cut off.
    Frame(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "slow enough, it stops";
    const float rest = contentY();
    Frame(10);
    EXPECT_EQ(contentY(), rest);
}

// decelerationRate is the share of the speed that is left after one second, so a frame multiplies
// the speed by the rate raised to the frame's time. At 0.25 a speed of 800 is down to 200 after 60
// frames.
TEST_F(ScrollRectTest, InertiaKeepsDecelerationRatePerSecond) {
    auto* tall = MakeScrollView("Tall", {100, 10000});
    // The middle of 10000 units leaves 4950 on either side, so no edge disturbs a coast of about
    // 428.
    tall->SetVerticalNormalizedPosition(0.5f);
    Frame();
    const float start = tall->content()->anchoredPosition().y;
    tall->decelerationRate = 0.25f;
    tall->SetVelocity({0, 800});
    Frame(60);
    // After one second of 60 steps, 800 x 0.25; the distance is the sum of the steps.
    EXPECT_NEAR(tall->velocity().y, 200.0f, 0.05f);
    double expected = 0.0;
    // The speed is lowered before the content moves, so the sum starts at k = 1 and not at 0. The
    // first step is 800 x 0.25^(1/60) / 60, about 13.03, and not 13.33.
    for (int k = 1; k <= 60; ++k) expected += 800.0 * std::pow(0.25, k / 60.0) / 60.0;
    EXPECT_NEAR(tall->content()->anchoredPosition().y - start, expected, 0.1);

    tall->inertia = false;
    tall->SetVelocity({0, 800});
    const float here = tall->content()->anchoredPosition().y;
    Frame(5);
    EXPECT_EQ(tall->content()->anchoredPosition().y, here) << "without inertia nothing coasts";
    EXPECT_EQ(tall->velocity().y, 0.0f);

    tall->inertia = true;
    tall->decelerationRate = 0.0f;
    tall->SetVelocity({0, 800});
    // 0 raised to a positive power is 0, and as the decay comes before the move, the content does
    // not get even one step.
    Frame();
    EXPECT_EQ(tall->content()->anchoredPosition().y, here) << "a rate of 0 stops at once";
}

TEST_F(ScrollRectTest, AnElasticDragPastTheEdgeStretchesLessThanThePointerAndSpringsBack) {
    ASSERT_EQ(contentY(), 0.0f);  // top shown: pulling down goes past the top edge
    DragTo({100, 140}, {100, 40}, 5);
    const float pulled = contentY();
    EXPECT_LT(pulled, -10.0f);
    EXPECT_GT(pulled, -88.0f) << "the pointer went 88 past the edge; the content less";
    // This point is off the screen, and the drag goes on following the pointer there. Another 100
    // units of pointer way may move the content by less than 50.
    MoveTo({100, -60});
    const float further = contentY();
    EXPECT_LT(further, pulled);
    EXPECT_LT(pulled - further, 100.0f * 0.5f) << "each further unit stretches less";
    Up({100, -60});

    // The frames are recorded first and then compared with their neighbours. The path may only
    // rise towards 0 and may not cross it, which rules out a spring that swings.
    std::vector<float> path;
    for (int i = 0; i < 60; ++i) {
        Frame();
        path.push_back(contentY());
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_GE(path[i], path[i - 1]) << "springs back without going back and forth";
        EXPECT_LE(path[i], 1e-3f) << "never past the edge the other way";
    }
    EXPECT_NEAR(contentY(), 0.0f, 0.01f) << "back at the edge within a second";
    EXPECT_NEAR(ContentTop(), ViewTop(), 0.01f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    DragTo({100, 140}, {100, 40}, 5);
    EXPECT_NEAR(contentY(), 0.0f, 1e-3f) << "dragging past the top does not move it";
    // 12 above the point where the drag began, so the content may have left the top by now. The
    // velocity set below replaces whatever the release left behind.
    MoveTo({100, 140});
    Up({100, 140});
    // Coasting towards the bottom edge stops there.
    scroll->SetVelocity({0, 5000});
    // 5000 units a second is about 83 a frame, enough to jump over the edge between two frames.
    // The limit is checked in each frame because an overshoot that is corrected later would not
    // show at the end.
    for (int i = 0; i < 120; ++i) {
        Frame();
        ASSERT_LE(contentY(), 300.0f + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(contentY(), 300.0f, 1e-3f);
    EXPECT_NEAR(ContentBottom(), ViewBottom(), 1e-3f);
}

// The same drag as in the elastic and clamped tests, here followed one to one: from 128 to 40 is
// -88. The -500 then has to last for 30 frames, where an elastic view would pull it back to 0.
TEST_F(ScrollRectTest, UnrestrictedContentStaysWhereItIsPut) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    DragTo({100, 140}, {100, 40}, 5);
    EXPECT_NEAR(contentY(), -88.0f, 1e-3f) << "the content follows the pointer past the edge";
    content()->SetAnchoredPosition({0, -500});
    Frame(30);
    EXPECT_EQ(contentY(), -500.0f);
}

TEST_F(ScrollRectTest, ADisabledAxisDoesNotMove) {
    auto* wide = MakeScrollView("Wide", {400, 400});
    wide->vertical = false;
    wide->SetHorizontalNormalizedPosition(0.5f);
    wide->SetVerticalNormalizedPosition(0.5f);  // allowed in code even with dragging off
    Frame();
    const Vector2 before = wide->content()->anchoredPosition();
    DragTo({100, 100}, {60, 40}, 4);
    const Vector2 after = wide->content()->anchoredPosition();
    EXPECT_EQ(after.y, before.y);
    // The threshold is spent along the slanted way, so x loses only its share of it. The way (-40,
    // -60) is about 72.1 long, 12 x 40 / 72.1 is about 6.7, and x moves by about -33.3.
    EXPECT_NEAR(after.x - before.x, -40.0f + 12.0f * 40.0f / std::hypot(40.0f, 60.0f), 1e-3f);
    Up({60, 40});
}

TEST_F(ScrollRectTest, PressingACoastingListStopsIt) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 400});
    // One frame of coasting, so that the press meets content that is moving.
    Frame();
    Down(kInView);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float held = contentY();
    Frame(10);
    EXPECT_EQ(contentY(), held);
    // Released where it was pressed, so no fling follows and `held` is still the right position
    // for the StopMovement check below.
    Up(kInView);

    scroll->SetVelocity({0, 400});
    scroll->StopMovement();
    Frame(3);
    EXPECT_EQ(contentY(), held);
}

// Once scaled, each row is larger than the 100 x 100 view on both axes. That is needed here,
// because an axis with nothing hidden reads 0 and could not give back the value that was set.
// ZoomedBoard measures 100 x 3.5 = 350, which leaves 250 to scroll.
struct NormalizedCase {
    const char* name;
    Vector2 contentSize;
    Vector2 pivot;
    float scale;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const NormalizedCase& c, std::ostream* os) { *os << c.name; }

class NormalizedPositionTest : public ScrollRectTest,
                               public ::testing::WithParamInterface<NormalizedCase> {};

TEST_P(NormalizedPositionTest, SetThenGetGivesTheSameValueAndEndsMeetTheEdges) {
    const NormalizedCase& c = GetParam();
    content()->SetPivot(c.pivot);
    content()->SetSizeDelta(c.contentSize);
    content()->SetLocalScale({c.scale, c.scale, 1});
    Frame();
    // Gaps between content and view in the order left, right, bottom, top. World corners already
    // include pivot and scale, so the ends are checked by where the boxes really are and not by
    // the getter.
    const auto edges = [&] {
        const auto view = scroll->viewRect()->GetWorldCorners();
        const auto box = content()->GetWorldCorners();
        return std::vector<float>{box[0].x - view[0].x, box[2].x - view[2].x, box[0].y - view[0].y,
                                  box[2].y - view[2].y};
    };
    for (float value : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        scroll->SetNormalizedPosition({value, value});
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), value, 1e-4f) << value;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), value, 1e-4f) << value;
        EXPECT_NEAR(scroll->normalizedPosition().x, value, 1e-4f);
        // Had the setter put the content past an edge, the elastic pull would move it in this
        // frame and the value read next would differ.
        Frame();
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), value, 1e-4f)
            << "at rest inside the edges";
    }
    // 0 means left and bottom, 1 means right and top. The vertical value therefore runs against
    // the anchored y: for a top pivot and 400 units of content, 0 is an anchored y of 300 and 1 is
    // 0.
    scroll->SetNormalizedPosition({0, 0});
    std::vector<float> e = edges();
    EXPECT_NEAR(e[0], 0.0f, 1e-3f) << "x 0: left edges meet";
    EXPECT_NEAR(e[2], 0.0f, 1e-3f) << "y 0: bottom edges meet";
    scroll->SetNormalizedPosition({1, 1});
    e = edges();
    EXPECT_NEAR(e[1], 0.0f, 1e-3f) << "x 1: right edges meet";
    EXPECT_NEAR(e[3], 0.0f, 1e-3f) << "y 1: top edges meet";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizedPositionTest,
    ::testing::Values(NormalizedCase{"TopLeftPivot", {250, 400}, {0, 1}, 1},
                      NormalizedCase{"CentrePivot", {300, 180}, {0.5f, 0.5f}, 1},
                      NormalizedCase{"OddPivot", {130, 1000}, {0.3f, 0.8f}, 1},
                      NormalizedCase{"ZoomedBoard", {100, 100}, {0.5f, 0.5f}, 3.5f}),
    [](const ::testing::TestParamInfo<NormalizedCase>& info) {
        return std::string(info.param.name);
    });

// A page grid built and scrolled to a stored position in the same frame: the grid's size is
// brought up to date before the position is applied.
TEST_F(ScrollRectTest, AGridJustBuiltIsMeasuredBeforeItIsScrolled) {
    ScrollRect* pages = MakeScrollView("Pages", {100, 100});
    auto* grid = pages->content()->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({50, 50});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    pages->content()->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    // This frame measures the grid while it is still empty, so that size is out of date once the
    // cells are added.
    Frame();
    for (int i = 0; i < 20; ++i) {
        ImageBox("Cell " + std::to_string(i), pages->content()->gameObject(), 0, 0, 10, 10);
    }
    // No frame runs between adding the cells and this call, so the call itself has to bring the
    // layout up to date. 20 cells in 2 columns make 10 rows, 10 x 50 = 500; 400 of that is hidden,
    // and half of it is 200. With the old size, 0.5 would refer to the wrong height.
    pages->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(pages->content()->sizeDelta().y, 500.0f) << "ten rows of 50";
    EXPECT_NEAR(pages->content()->anchoredPosition().y, 200.0f, 1e-3f);
    Frame(30);
    EXPECT_NEAR(pages->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, ShortContentRestsAtItsPivotSide) {
    content()->SetSizeDelta({100, 40});  // top pivot: rests at the top
    content()->SetAnchoredPosition({0, -30});
    Frame(60);
    EXPECT_NEAR(contentY(), 0.0f, 0.01f);
    // With nothing hidden the value is 0, although the content rests at the top, where longer
    // content would read 1.
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetVerticalNormalizedPosition(0.7f);
    EXPECT_NEAR(contentY(), 0.0f, 0.01f) << "nothing is hidden, so there is nowhere to go";

    content()->SetPivot({0, 0});  // bottom pivot: rests at the bottom
    Frame(60);
    // World edges are compared because the anchors are still at the viewport's top. With the pivot
    // at the bottom, resting there means an anchored y of -100 and not 0.
    EXPECT_NEAR(ContentBottom(), ViewBottom(), 0.01f);
}

TEST_F(ScrollRectTest, ValueChangesAreReportedOncePerFrameOfMovementOnly) {
    std::vector<Vector2> reports;
    scroll->onValueChanged.AddListener([&](Vector2 v) { reports.push_back(v); });
    Frame(3);
    EXPECT_TRUE(reports.empty()) << "at rest nothing is reported";

    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_TRUE(reports.empty()) << "reported in the frame, not at the call";
    // Both calls fall into this one frame, so there is a single report and it carries the later
    // value.
    Frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].y, 0.25f, 1e-4f);
    Frame(5);
    EXPECT_EQ(reports.size(), 1u);

    // A drag of three moves after the threshold reports three times.
    reports.clear();
    // The frames for the press and for passing the threshold leave the content where it is, so
    // only the 3 steps of these 5 frames report.
    DragTo({100, 80}, {100, 110}, 3);
    EXPECT_EQ(reports.size(), 3u);
    Up({100, 110});
    Frame(600);
    reports.clear();
    Frame(5);
    EXPECT_TRUE(reports.empty()) << "after the coast has died down";

    // The content growing is a change too.
    content()->SetSizeDelta({100, 800});
    // The hidden height grows from 300 to 700, so an unchanged anchored y now stands for another
    // normalized value. That counts as a change although nothing was scrolled.
    Frame();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScrollRectTest, TheWheelMovesTheContentBySensitivityPerNotch) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->scrollSensitivity = 20.0f;
    Frame();
    // Each notch moves the content by scrollSensitivity: 150 - 20 = 130 here, and two notches the
    // other way give 130 + 40 = 170.
    Wheel(kInView, 1.0f);
    EXPECT_NEAR(contentY(), 130.0f, 1e-3f) << "away from the user: the content moves down";
    EXPECT_GT(scroll->verticalNormalizedPosition(), 0.5f) << "showing more of the top";
    Wheel(kInView, -2.0f);
    EXPECT_NEAR(contentY(), 170.0f, 1e-3f);
    Wheel({10, 10}, 1.0f);
    EXPECT_NEAR(contentY(), 170.0f, 1e-3f) << "the wheel outside the view does nothing";

    // Over a button in the content, the wheel still reaches the scroll view.
    auto* button = ImageBox("Cell", content()->gameObject(), 0, 0, 100, 400)
                       ->gameObject()
                       ->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();
    Wheel(kInView, 1.0f);
    EXPECT_NEAR(contentY(), 150.0f, 1e-3f);
    EXPECT_EQ(clicks, 0);
}

// With vertical scrolling off, the wheel acts on x, and positive notches move the content left.
// 500 units in a view of 100 leave 400, so the middle is x -200 and has room for the 2 x 10 units.
TEST_F(ScrollRectTest, AHorizontalOnlyViewTurnsTheWheelSideways) {
    auto* strip = MakeScrollView("Strip", {500, 100});
    strip->vertical = false;
    strip->scrollSensitivity = 10.0f;
    strip->SetHorizontalNormalizedPosition(0.5f);
    Frame();
    const float x = strip->content()->anchoredPosition().x;
    Wheel(kInView, 2.0f);
    EXPECT_NEAR(strip->content()->anchoredPosition().x, x - 20.0f, 1e-3f);
    EXPECT_EQ(strip->content()->anchoredPosition().y, 0.0f);
}

// From the top, 3 x 30 = 90 would pull the content past the upper edge, and 20 x 30 = 600 is twice
// the 300 there is to scroll. Both are cut off in the very frame of the wheel event.
TEST_F(ScrollRectTest, ClampedWheelStopsAtTheEdge) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = 30.0f;
    Wheel(kInView, 3.0f);
    EXPECT_NEAR(contentY(), 0.0f, 1e-3f);
    Wheel(kInView, -20.0f);
    EXPECT_NEAR(contentY(), 300.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    // At an anchored y of 150 the content's bottom is at screen y -100, so the cell covers x 60 to
    // 140 and y 0 to 200, with kInView inside it.
    auto* button = ImageBox("Cell", content()->gameObject(), 10, 100, 80, 200)
                       ->gameObject()
                       ->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();
    Tap(kInView);
    EXPECT_EQ(clicks, 1) << "a tap on the cell is a click";
    const float before = contentY();
    // The content moves up by 30 - 12 = 18 and takes the cell along, so the release at y 130 is
    // still on the button that was pressed. Only the drag keeps it from being a click.
    DragTo(kInView, {100, 130}, 3);
    Up({100, 130});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(contentY(), before + 15.0f);
}

TEST_F(ScrollRectTest, BadValuesAndAMissingContentAreHarmless) {
    core::LogCapture log;
    scroll->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("ScrollRect: ignored a normalized position that is not a number"));
    EXPECT_EQ(contentY(), 0.0f);
    // One bad component is enough to refuse the whole vector; the valid y of 1 is not taken
    // either.
    scroll->SetVelocity({std::numeric_limits<float>::infinity(), 1});
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));

    // A viewport of no size: positions stay numbers.
    scroll->viewRect()->SetSizeDelta({0, 0});
    Frame(3);
    EXPECT_TRUE(std::isfinite(scroll->verticalNormalizedPosition()));
    EXPECT_TRUE(std::isfinite(contentY()));

    // After the next frames content() is null, so contentY() and the content's edge helpers must
    // not be called any more. Setter, wheel and drag have to cope without a content, and the
    // position then reads (0, 0).
    core::Object::Destroy(content()->gameObject());
    Frame(2);
    EXPECT_EQ(scroll->content(), nullptr);
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    Wheel(kInView, 1.0f);
    DragTo(kInView, {100, 140}, 2);
    Up({100, 140});
    EXPECT_EQ(scroll->normalizedPosition(), (Vector2{0, 0}));
}

// The same fling, replayed on the fixed step, passes through the same positions bit for bit.
TEST_F(ScrollRectTest, AFlingReplaysExactly) {
    // Makes a fresh view, flings it and records the 90 frames after the release. At 0.9 of 1900
    // hidden units the content starts near y 190, clear of the top edge, so the path shows
    // coasting and no spring.
    const auto run = [this](const std::string& name) {
        ScrollRect* view = MakeScrollView(name, {100, 2000});
        view->SetVerticalNormalizedPosition(0.9f);
        Frame();
        std::vector<float> path;
        DragTo({100, 60}, {100, 140}, 6);
        Up({100, 140});
        for (int i = 0; i < 90; ++i) {
            Frame();
            path.push_back(view->content()->anchoredPosition().y);
        }
        // Switched off so that it does not share the spot with the next view. The fixture's own
        // view is switched off below for the same reason.
        view->gameObject()->SetActive(false);
        return path;
    };
    scroll->gameObject()->SetActive(false);
    const std::vector<float> first = run("First");
    const std::vector<float> second = run("Second");
    // Floats are compared exactly on purpose: a result that depended on real time or on leftovers
    // of the first run would fail here.
    EXPECT_EQ(first, second);
    EXPECT_NE(first.front(), first.back()) << "it did move";
}

}  // namespace
}  // namespace engine::ui
