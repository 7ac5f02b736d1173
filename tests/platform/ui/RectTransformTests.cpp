/*
 * Checks how anchors, pivot, anchored position and size delta turn into a rectangle, and how that
 * rectangle maps to world and screen space through the canvas and its scaler. The RectTransform
 * tests use a bare parent and child with no canvas and read results right after each setter, so
 * they need no frame. The canvas tests run on a half-size screen and call ForceUpdateCanvases
 * before reading values that depend on the scale factor. Rectangles are relative to their own
 * pivot and local positions to the parent's pivot, so adding the two gives edges in the parent's
 * space.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScreenLocator.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using core::Rect;
using core::Vector2;
using core::Vector3;

// Compares to within a few float steps, which suits sums and products of simple numbers; results
// that pass through a rotation use EXPECT_NEAR instead.
void ExpectRect(Rect expected, Rect actual) {
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

void ExpectVector(Vector2 expected, Vector2 actual) {
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
}

// A parent 200 x 100 canvas units with its pivot in the middle: its rectangle is
// (-100, -50) .. (100, 50).
class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Log::SetEcho(false);
        parent = RectTransform::Create("Parent");
        parent->SetSizeDelta({200, 100});
        child = RectTransform::Create("Child", parent->gameObject());
    }

    // As a member it is built before SetUp creates objects and outlives the test body.
    core::Engine engine;
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Relative to the child's pivot, while localPosition below is that pivot relative to the
    // parent's centre.
    Rect rect;
    Vector2 localPosition;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // The size is the anchors' span of the parent plus the size delta, and the pivot lies at the
    // same fraction of that span, moved by the anchored position. In the middle band the anchors
    // span x -50 to 50 at y 0, so the width is 100 + 10 = 110. The pivot (0, 1) refers to the left
    // end, -50 + 5 = -45, and the rectangle hangs below it from y -30 to 0.
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {-25, -10, 50, 20}, {0, 0}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-90, -45, 180, 90}, {0, 0}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {30, 40}, {0, 0, 30, 40}, {-90, -45}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {30, 40}, {-30, -40, 30, 40}, {90, 45}},
        {"bottom edge stretched", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 20}, {-100, 0, 200, 20}, {0, -40}},
        {"middle band, top-left pivot", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {5, 0}, {10, 30}, {0, -30, 110, 30}, {-45, 0}},
    };
    // The cases share one child, so each sets the anchors, pivot, position and size anew; a value
    // left out would carry over from the case before.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition(c.anchoredPosition);
        child->SetSizeDelta(c.sizeDelta);
        ExpectRect(c.rect, child->rect());
        ExpectVector(c.localPosition, child->localPosition().XY());
    }
}

// With a centred pivot the size delta (-20, -10) is split evenly between the two corners, which
// gives offsets of (10, 5) and (-10, -5).
TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({-20, -10});
    ExpectVector({10, 5}, child->offsetMin());
    ExpectVector({-10, -5}, child->offsetMax());

    // Moving one corner leaves the other where it was.
    child->SetOffsetMin({30, 0});
    ExpectVector({-10, -5}, child->offsetMax());
    // Adding the local position turns the rectangle into the parent's space: the left edge is -100
    // + 30 = -70 and the width 200 - 30 - 10 = 160.
    ExpectRect({-70, -50, 160, 95}, {child->localPosition().x + child->rect().x,
                                     child->localPosition().y + child->rect().y, child->rect().width,
                                     child->rect().height});
    child->SetOffsetMax({0, 0});
    ExpectVector({30, 0}, child->offsetMin());
    // Only the left margin of 30 is left, so the width is 200 - 30.
    EXPECT_FLOAT_EQ(170.0f, child->rect().width);
    EXPECT_FLOAT_EQ(100.0f, child->rect().height);
}

// The grandchild is anchored to the child's top-right corner, so a resized parent has to pass
// through the child to reach it.
TEST_F(RectTransformTest, ParentChangesReachTheChildren) {
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({-20, -10});
    RectTransform* grandchild = RectTransform::Create("Grandchild", child->gameObject());
    grandchild->SetAnchors({1, 1}, {1, 1});
    grandchild->SetSizeDelta({10, 10});

    parent->SetSizeDelta({400, 100});
    EXPECT_FLOAT_EQ(380.0f, child->rect().width);
    // The child is now 380 x 90 about its centre, which puts its top-right corner at (190, 45).
    ExpectVector({190, 45}, grandchild->localPosition().XY());

    // A new pivot moves the parent's rectangle, and the children follow their anchors.
    parent->SetPivot({0, 0});
    ExpectRect({0, 0, 400, 100}, parent->rect());
    // The child is still centred between its anchors, and the parent's centre is now (200, 50)
    // from the new pivot.
    ExpectVector({200, 50}, child->localPosition().XY());
}

// The anchored position is worked back from the local one by subtracting the anchor point, here
// the corner (-100, -50): -60 + 100 = 40 and 10 + 50 = 60. Depth has no anchor and passes through
// unchanged.
TEST_F(RectTransformTest, SettingTheLocalPositionMovesTheAnchoredPosition) {
    child->SetAnchors({0, 0}, {0, 0});
    child->SetLocalPosition({-60, 10, 3});
    ExpectVector({40, 60}, child->anchoredPosition());
    EXPECT_FLOAT_EQ(3.0f, child->anchoredPosition3D().z);
    EXPECT_FLOAT_EQ(3.0f, child->localPosition().z);
}

// Fully stretched with no size delta, the child matches its parent exactly, so a 50 x 50 result
// can only come from the new parent and not from the old 200 x 100 one.
TEST_F(RectTransformTest, ReparentingMeasuresTheNewParent) {
    RectTransform* other = RectTransform::Create("Other");
    other->SetSizeDelta({50, 50});
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({0, 0});
    child->gameObject()->SetParent(other->gameObject(), false);
    ExpectRect({-25, -25, 50, 50}, child->rect());
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotation) {
    parent->SetLocalPosition({10, 20, 0});
    child->SetSizeDelta({40, 20});
    child->SetLocalScale({2, 2, 1});
    // Corner 0 is the bottom left and corner 2 the top right. Scale 2 makes the child 80 x 40
    // about (10, 20), so they lie at (-30, 0) and (50, 40).
    auto corners = child->GetWorldCorners();
    ExpectVector({-30, 0}, corners[0].XY());
    ExpectVector({50, 40}, corners[2].XY());

    // The corner's offset (-40, -20) from the pivot turns into (20, -40), which added to (10, 20)
    // gives (30, -20).
    child->SetLocalEulerZ(90.0f);
    corners = child->GetWorldCorners();
    // Rotated a quarter turn counter-clockwise, the bottom-left corner comes to the lower right.
    EXPECT_NEAR(30.0f, corners[0].x, 1e-4f);
    EXPECT_NEAR(-20.0f, corners[0].y, 1e-4f);
}

// The inset is measured inwards from the named edge of the parent. Each call settles one axis
// only, so the top and left edges can be set one after the other.
TEST_F(RectTransformTest, SizeFromEdgesAndCurrentAnchors) {
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    EXPECT_FLOAT_EQ(30.0f, child->rect().height);
    EXPECT_FLOAT_EQ(50.0f - 10.0f, child->localPosition().y + child->rect().yMax());
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 20);
    EXPECT_FLOAT_EQ(-95.0f, child->localPosition().x + child->rect().x);

    child->SetAnchors({0, 0}, {1, 0});
    // The horizontal anchors span the whole 200 of the parent, so a width of 150 is stored as a
    // size delta of -50; the anchors stay as they are.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_FLOAT_EQ(150.0f, child->rect().width);
    EXPECT_FLOAT_EQ(-50.0f, child->sizeDelta().x);
}

// With no camera, world units count as screen pixels. The child covers x 90 to 110 and y 45 to 55;
// its lower and left edges belong to it, but a point on the right edge does not.
TEST_F(RectTransformTest, ScreenPointsOnAnOverlayRectangle) {
    parent->SetLocalPosition({100, 50, 0});
    child->SetSizeDelta({20, 10});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, {90, 45}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {110, 45}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {100, 56}));
    Vector2 local;
    // An ASSERT, because the point is read next and means something only after success. It is
    // relative to the child's pivot at (100, 50).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {103, 52}, nullptr, local));
    ExpectVector({3, 2}, local);
    // A zero scale flattens the rectangle, so no single local point matches a screen point and the
    // conversion reports failure, as it does for a null rectangle.
    child->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {103, 52}, nullptr, local));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {0, 0}, nullptr, local));
}

// Scale factors of a canvas scaler for screens of several shapes.
TEST(CanvasScalerTest, ScaleFactorsFollowTheMatchedSide) {
    struct Case {
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchWidthOrHeight;
        Vector2 screen;
        float factor;
    };
    using Mode = CanvasScaler::ScaleMode;
    using Match = CanvasScaler::ScreenMatchMode;
    // Against 1080 x 1920 a screen of 2160 x 1920 has a width ratio of 2 and a height ratio of 1.
    // Match 0 takes the width, 1 the height, and 0.5 their geometric mean, the square root of 2,
    // not the average 1.5. Expand takes the smaller ratio and Shrink the larger, whatever the
    // match value. An empty screen yields 1, not 0.
    const Case cases[] = {
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, {1080, 1920}, 1.0f},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, {540, 960}, 0.5f},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, {2160, 1920}, 1.0f},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.0f, {2160, 1920}, 2.0f},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, {2160, 1920}, 1.41421356f},
        {Mode::ScaleWithScreenSize, Match::Expand, 0.0f, {2160, 1920}, 1.0f},
        {Mode::ScaleWithScreenSize, Match::Shrink, 0.0f, {2160, 1920}, 2.0f},
        {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, {0, 0}, 1.0f},
        {Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 1.0f, {540, 960}, 2.0f},
    };
    core::Engine engine;
    auto* scaler = core::GameObject::Create("Scaler")->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // Applies to the constant pixel size case alone; the first case expects 1 with this already
    // set.
    scaler->scaleFactor = 2.0f;
    for (const Case& c : cases) {
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(c.factor, scaler->ComputeScaleFactor(c.screen), 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.matchWidthOrHeight;
    }
}

class CanvasPlacementTest : public testing::UiTest {
protected:
    // Half the reference resolution on both sides, so the scale factor comes out as 0.5.
    CanvasPlacementTest() : UiTest(540, 960) {}
};

TEST_F(CanvasPlacementTest, AScaledOverlayCanvasCoversTheScreenInReferenceUnits) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 1.0f;
    // Box counts from the canvas's bottom-left corner in canvas units. At factor 0.5, (1000, 1800)
    // lands on pixel (500, 900) and 80 x 120 becomes 40 x 60, with its centre at (520, 930).
    RectTransform* corner = Box("Corner", canvas->gameObject(), 1000, 1800, 80, 120);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(0.5f, canvas->scaleFactor());
    ExpectRect({-540, -960, 1080, 1920}, canvas->rectTransform()->rect());
    ExpectVector({500, 900}, corner->position().XY());
    const Rect screen = corner->GetScreenRect();
    ExpectRect({500, 900, 40, 60}, screen);
    const auto centre = ScreenLocator::ScreenCentreOf(corner->gameObject());
    ASSERT_TRUE(centre.has_value());
    ExpectVector({520, 930}, *centre);

    // The screen turns: the canvas follows at the next update.
    render::Screen::SetSize(960, 540);
    Canvas::ForceUpdateCanvases();
    // The height is matched, so the factor is 540 / 1920 = 0.28125, and the canvas widens to about
    // 3413 units to cover 960 pixels.
    EXPECT_FLOAT_EQ(540.0f / 1920.0f, canvas->scaleFactor());
    EXPECT_FLOAT_EQ(960.0f / canvas->scaleFactor(), canvas->rectTransform()->rect().width);
}

// The locator answers with an empty optional for an inactive object, for null and for an object
// outside the canvas, so callers must test the result before using it.
TEST_F(CanvasPlacementTest, TheLocatorFindsOnlyPlacedActiveObjects) {
    RectTransform* box = Box("Box", canvas->gameObject(), 0, 0, 10, 10);
    EXPECT_TRUE(ScreenLocator::ScreenCentreOf(box->gameObject()).has_value());
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(ScreenLocator::ScreenCentreOf(box->gameObject()).has_value());
    EXPECT_FALSE(ScreenLocator::ScreenCentreOf(nullptr).has_value());
    core::GameObject* loose = core::GameObject::Create("Loose");
    EXPECT_FALSE(ScreenLocator::ScreenCentreOf(loose).has_value());
}

}  // namespace
}  // namespace engine::ui
