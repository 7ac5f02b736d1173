/*
 * Checks where grid and row layouts put their children and how fitters size rectangles, by
 * building small trees on the fixture's canvas and comparing the results with fixed numbers. A
 * test makes a panel, configures the component on it or on its child, then reads the outcome. The
 * tables for grids and rows force a rebuild at once, while the tests of later changes run a frame
 * and let the frame loop pick the change up. Placements go through PlacementOf as distances from
 * the panel's top-left corner, which keeps pivots out of the expected values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using core::Vector2;

// Where a child's rectangle sits in its parent's: distance of its left edge from the parent's
// left edge and of its top edge from the parent's top edge, and its size.
struct Placed {
    float left, top, width, height;
};

// Each rectangle is measured from its own pivot, and localPosition is the child's pivot measured
// from the parent's, so adding it to the child's rectangle brings both into one space. Y grows
// upwards there, so the top distance is the parent's yMax minus the child's. For a 200 x 200 panel
// with pivot (0.3, 0.7), x runs from -60 to 140; a child whose left edge lies at -55 has left 5.
// Scale and rotation are not taken into account, and the child must have a parent RectTransform.
Placed PlacementOf(const RectTransform* child) {
    const RectTransform* parent = child->parentRectTransform();
    const core::Rect p = parent->rect();
    const core::Rect c = child->rect();
    const Vector2 at = child->localPosition().XY();
    return {at.x + c.x - p.x, p.yMax() - (at.y + c.yMax()), c.width, c.height};
}

// The tolerance is needed because some expected values are fractions such as 40/12 that a float
// cannot hold exactly. The child's name goes into the message since one call often checks several
// children in a loop.
void ExpectPlaced(Placed expected, const RectTransform* child) {
    const Placed actual = PlacementOf(child);
    EXPECT_NEAR(expected.left, actual.left, 1e-3f) << child->name();
    EXPECT_NEAR(expected.top, actual.top, 1e-3f) << child->name();
    EXPECT_NEAR(expected.width, actual.width, 1e-3f) << child->name();
    EXPECT_NEAR(expected.height, actual.height, 1e-3f) << child->name();
}

class LayoutTest : public testing::UiTest {
protected:
    // The size delta is the panel's whole size, so panels may be far larger than the fixture's 8 x
    // 8 canvas.
    RectTransform* Panel(float w, float h) {
        RectTransform* panel = RectTransform::Create("Panel", canvas->gameObject());
        panel->SetPivot({0.3f, 0.7f});  // layouts must not depend on the pivot
        panel->SetSizeDelta({w, h});
        return panel;
    }
    // Returned in sibling order, which is the order the layouts place them in. A second call on
    // the same parent numbers from Child0 again, so names can repeat there.
    std::vector<RectTransform*> Children(RectTransform* parent, int count) {
        std::vector<RectTransform*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(RectTransform::Create("Child" + std::to_string(i), parent->gameObject()));
        }
        return made;
    }
};

// Cells 50 x 40 with spacing (10, 5) and padding left 5, right 5, top 7, bottom 3.
struct GridCase {
    // Shown by SCOPED_TRACE when an expectation fails, to tell which case it was.
    const char* name;
    GridLayoutGroup::Constraint constraint;
    // Columns or rows, as the constraint says; the flexible cases pass 0 because their column
    // count comes from the panel's width.
    int constraintCount;
    // The corner of the block of cells where the first child goes. It reorders cells inside the
    // block, while the alignment moves the block as a whole.
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    Vector2 panel;
    std::vector<Vector2> leftTop;  // expected per child
};

TEST_F(LayoutTest, GridPlacesCellsByConstraintCornerAndAlignment) {
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // Columns are 60 apart (50 + 10) and rows 45 (40 + 5). Flexible in 200: the padding leaves
    // 190, three cells take 170 and four would take 230, so three fit; in 300 the five cells take
    // exactly the 290 left. Five children in two rows need three columns. From the lower left, the
    // first of three rows is the bottom one, at 7 + 2 * 45 = 97. The two-column block is 110 x
    // 130, leaving 80 x 60 spare: centring adds half of it, 5 + 40 = 45 and 7 + 30 = 37, and lower
    // right adds the whole, 85 and 67.
    const GridCase cases[] = {
        {"flexible, three fit", C::Flexible, 0, K::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {200, 200},
         {{5, 7}, {65, 7}, {125, 7}, {5, 52}, {65, 52}}},
        {"flexible, all fit", C::Flexible, 0, K::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {300, 200},
         {{5, 7}, {65, 7}, {125, 7}, {185, 7}, {245, 7}}},
        {"two columns", C::FixedColumnCount, 2, K::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {200, 200},
         {{5, 7}, {65, 7}, {5, 52}, {65, 52}, {5, 97}}},
        {"two rows", C::FixedRowCount, 2, K::UpperLeft, A::Horizontal, TextAnchor::UpperLeft, {200, 200},
         {{5, 7}, {65, 7}, {125, 7}, {5, 52}, {65, 52}}},
        {"two rows, column first", C::FixedRowCount, 2, K::UpperLeft, A::Vertical, TextAnchor::UpperLeft, {200, 200},
         {{5, 7}, {5, 52}, {65, 7}, {65, 52}, {125, 7}}},
        {"from the upper right", C::FixedColumnCount, 2, K::UpperRight, A::Horizontal, TextAnchor::UpperLeft, {200, 200},
         {{65, 7}, {5, 7}, {65, 52}, {5, 52}, {65, 97}}},
        {"from the lower left", C::FixedColumnCount, 2, K::LowerLeft, A::Horizontal, TextAnchor::UpperLeft, {200, 200},
         {{5, 97}, {65, 97}, {5, 52}, {65, 52}, {5, 7}}},
        {"centred block", C::FixedColumnCount, 2, K::UpperLeft, A::Horizontal, TextAnchor::MiddleCenter, {200, 200},
         {{45, 37}, {105, 37}, {45, 82}, {105, 82}, {45, 127}}},
        {"lower-right block", C::FixedColumnCount, 2, K::UpperLeft, A::Horizontal, TextAnchor::LowerRight, {200, 200},
         {{85, 67}, {145, 67}, {85, 112}, {145, 112}, {85, 157}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = Panel(c.panel.x, c.panel.y);
        auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({50, 40});
        grid->SetSpacing({10, 5});
        grid->SetPadding({5, 5, 7, 3});
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.constraintCount);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetChildAlignment(c.alignment);
        const auto children = Children(panel, 5);
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        // The index runs over the children, so a case must list a position for each of the five.
        for (std::size_t i = 0; i < children.size(); ++i) {
            ExpectPlaced({c.leftTop[i].x, c.leftTop[i].y, 50, 40}, children[i]);
        }
        core::Object::Destroy(panel->gameObject());
        Frame();
    }
}

// No rebuild is forced here: each change has to mark the layout by itself, so that the next frame
// places the children anew. Spacing and padding are left unset and the expected positions have
// none.
TEST_F(LayoutTest, GridRebuildsWhenChildrenComeGoOrChangeActivity) {
    RectTransform* panel = Panel(200, 300);
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({50, 40});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    auto children = Children(panel, 3);
    Frame();
    ExpectPlaced({0, 40, 50, 40}, children[2]);

    // The inactive child gives up its cell, so the other two move forward into the first row.
    children[0]->gameObject()->SetActive(false);
    Frame();
    ExpectPlaced({0, 0, 50, 40}, children[1]);
    ExpectPlaced({50, 0, 50, 40}, children[2]);

    RectTransform* added = RectTransform::Create("Added", panel->gameObject());
    Frame();
    ExpectPlaced({0, 40, 50, 40}, added);

    // The sibling order is now the inactive Child0, then Child2, Added and Child1, so Child1 takes
    // the third cell, at the start of the second row.
    children[1]->gameObject()->SetAsLastSibling();
    Frame();
    ExpectPlaced({0, 0, 50, 40}, children[2]);
    ExpectPlaced({0, 40, 50, 40}, children[1]);

    grid->SetCellSize({20, 10});
    Frame();
    // Added is second among the active children, hence one new cell width from the left.
    ExpectPlaced({20, 0, 20, 10}, added);
}

// The grid reports a preferred height and the fitter on the same object applies it, replacing the
// initial height of 10.
TEST_F(LayoutTest, AContentSizeFitterGrowsWithTheGrid) {
    RectTransform* content = Panel(200, 10);
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({50, 40});
    grid->SetSpacing({10, 5});
    grid->SetPadding({5, 5, 7, 3});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Children(content, 5);
    Frame();
    // Three rows: padding 10, three cells of 40 and two gaps of 5.
    EXPECT_FLOAT_EQ(140.0f, content->rect().height);
    // Only the vertical fit is set, so the width stays as the panel was made.
    EXPECT_FLOAT_EQ(200.0f, content->rect().width);
    // Seven children in two columns make four rows: padding 10, cells 160 and three gaps of 5 give
    // 185.
    Children(content, 2);
    Frame();
    EXPECT_FLOAT_EQ(185.0f, content->rect().height);
}

// Three children preferring widths 50, 60, 70 and height 30, minimum width 20, in a panel of
// 300 x 100 with padding left 5, right 5, top 10, bottom 10 and spacing 10.
struct RowCase {
    const char* name;
    // Without control an axis keeps the child's own size; with it the size comes from the
    // LayoutElement. Expanding hands the spare space on the axis to the children.
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    TextAnchor alignment;
    // At 300 there is width to spare. At 100, padding and spacing leave 70 for the children,
    // between the minimum total of 60 and the preferred total of 180. Each child gets its minimum
    // plus (70 - 60) / (180 - 60) = 1/12 of its own range: 20 + 30/12 = 22.5 for the first.
    float panelWidth;
    std::vector<Placed> placed;
};

TEST_F(LayoutTest, HorizontalLayoutSizesAndPlacesTheRow) {
    // The preferred row is 180 wide plus 20 of spacing, in 290 inside the padding, so 90 is spare.
    // Centring starts it at 5 + 45 = 50, the right alignment at 5 + 90 = 95, and sharing adds 30
    // to each child. Vertically 80 is available: a height of 30 leaves 50, so the tops are 10 + 25
    // = 35 when centred and 60 at the bottom. With sizes kept the row takes 140, and centring puts
    // it at 5 + 75 = 80.
    const RowCase cases[] = {
        {"preferred sizes", true, true, false, false, TextAnchor::UpperLeft, 300,
         {{5, 10, 50, 30}, {65, 10, 60, 30}, {135, 10, 70, 30}}},
        {"centred row", true, true, false, false, TextAnchor::MiddleCenter, 300,
         {{50, 35, 50, 30}, {110, 35, 60, 30}, {180, 35, 70, 30}}},
        {"lower-right row", true, true, false, false, TextAnchor::LowerRight, 300,
         {{95, 60, 50, 30}, {155, 60, 60, 30}, {225, 60, 70, 30}}},
        {"spare width shared", true, true, true, false, TextAnchor::UpperLeft, 300,
         {{5, 10, 80, 30}, {95, 10, 90, 30}, {195, 10, 100, 30}}},
        {"full height", true, true, false, true, TextAnchor::UpperLeft, 300,
         {{5, 10, 50, 80}, {65, 10, 60, 80}, {135, 10, 70, 80}}},
        {"sizes kept", false, false, false, false, TextAnchor::UpperLeft, 300,
         {{5, 10, 40, 20}, {55, 10, 40, 20}, {105, 10, 40, 20}}},
        {"sizes kept, centred", false, false, false, false, TextAnchor::MiddleCenter, 300,
         {{80, 40, 40, 20}, {130, 40, 40, 20}, {180, 40, 40, 20}}},
        {"squeezed between minimum and preferred", true, true, false, false, TextAnchor::UpperLeft, 100,
         {{5, 10, 22.5f, 30}, {37.5f, 10, 20.0f + 40.0f / 12.0f, 30},
          {47.5f + 20.0f + 40.0f / 12.0f, 10, 20.0f + 50.0f / 12.0f, 30}}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = Panel(c.panelWidth, 100);
        auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->SetPadding({5, 5, 10, 10});
        row->SetSpacing(10);
        row->SetChildControlWidth(c.controlWidth);
        row->SetChildControlHeight(c.controlHeight);
        row->SetChildForceExpandWidth(c.expandWidth);
        row->SetChildForceExpandHeight(c.expandHeight);
        row->SetChildAlignment(c.alignment);
        const auto children = Children(panel, 3);
        const float preferred[] = {50, 60, 70};
        for (int i = 0; i < 3; ++i) {
            // Differs from the preferred sizes set below, so the result shows which of the two the
            // row used.
            children[i]->SetSizeDelta({40, 20});
            auto* element = children[i]->gameObject()->AddComponent<LayoutElement>();
            element->SetMinWidth(20);
            element->SetPreferredWidth(preferred[i]);
            element->SetPreferredHeight(30);
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        for (int i = 0; i < 3; ++i) ExpectPlaced(c.placed[i], children[i]);
        core::Object::Destroy(panel->gameObject());
        Frame();
    }
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftOut) {
    RectTransform* panel = Panel(300, 100);
    auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With expansion off the spare width stays unshared, and each position is simply the sum of
    // the widths before it.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    auto children = Children(panel, 3);
    for (RectTransform* child : children) {
        child->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(30);
    }
    children[0]->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // An arbitrary place the row would not choose: finding it unchanged after the frame shows that
    // the layout left the child alone.
    children[0]->SetAnchoredPosition({123, 0});
    Frame();
    EXPECT_FLOAT_EQ(123.0f, children[0]->anchoredPosition().x);
    // No preferred height was given, so the controlled height comes out as 0. Child1 starts at the
    // left edge, as the ignored child takes no room.
    ExpectPlaced({0, 0, 30, 0}, children[1]);
    ExpectPlaced({30, 0, 30, 0}, children[2]);
    // The row reports what it needs to its own parent.
    EXPECT_FLOAT_EQ(60.0f, LayoutUtility::GetPreferredSize(panel, 0));

    // A preferred size change reaches the row at the next frame.
    children[1]->GetComponent<LayoutElement>()->SetPreferredWidth(50);
    Frame();
    ExpectPlaced({50, 0, 30, 0}, children[2]);
}

struct AspectCase {
    const char* name;
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Vector2 size;
};

TEST_F(LayoutTest, AspectRatioFitterModes) {
    using M = AspectRatioFitter::AspectMode;
    // The parent is 200 x 100 and the child starts at 60 x 40. Enveloping takes the smallest size
    // of the given ratio that covers the parent, fitting the largest that stays inside: at ratio 4
    // these are 400 x 100 and 200 x 50. The last two modes ignore the parent and derive one side
    // from the other, 60 / 2 = 30 and 40 * 2 = 80.
    const AspectCase cases[] = {
        {"envelope a wide parent", M::EnvelopeParent, 1.0f, {200, 200}},
        {"fit in a wide parent", M::FitInParent, 1.0f, {100, 100}},
        {"envelope with a wide ratio", M::EnvelopeParent, 4.0f, {400, 100}},
        {"fit with a wide ratio", M::FitInParent, 4.0f, {200, 50}},
        {"width controls height", M::WidthControlsHeight, 2.0f, {60, 30}},
        {"height controls width", M::HeightControlsWidth, 2.0f, {80, 40}},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* parent = Panel(200, 100);
        RectTransform* child = RectTransform::Create("Fitted", parent->gameObject());
        child->SetSizeDelta({60, 40});
        auto* fitter = child->gameObject()->AddComponent<AspectRatioFitter>();
        fitter->SetAspectRatio(c.ratio);
        fitter->SetAspectMode(c.mode);
        // Read without running a frame: the setters must have resized the child already.
        EXPECT_FLOAT_EQ(c.size.x, child->rect().width);
        EXPECT_FLOAT_EQ(c.size.y, child->rect().height);
        // Only the two parent modes also position the child. The parent's off-centre pivot puts
        // its centre at (40, -20), so a child left at the local origin would fail.
        if (c.mode == M::EnvelopeParent || c.mode == M::FitInParent) {
            // Centred on the parent.
            EXPECT_FLOAT_EQ(parent->rect().center().x, child->localPosition().x + child->rect().center().x);
            EXPECT_FLOAT_EQ(parent->rect().center().y, child->localPosition().y + child->rect().center().y);
        }
        core::Object::Destroy(parent->gameObject());
        Frame();
    }
}

// Setting the fitter acts at once, but a later change of the parent's size is followed only after
// a frame.
TEST_F(LayoutTest, EnvelopeFollowsTheParentAtTheNextFrame) {
    RectTransform* parent = Panel(200, 100);
    RectTransform* child = RectTransform::Create("Background", parent->gameObject());
    auto* fitter = child->gameObject()->AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(0.5f);
    fitter->SetAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    EXPECT_FLOAT_EQ(400.0f, child->rect().height);
    parent->SetSizeDelta({100, 300});
    Frame();
    // At ratio 0.5 a width of 100 gives a height of 200, too short for 300, so the height now
    // decides and the width is 300 * 0.5.
    EXPECT_FLOAT_EQ(150.0f, child->rect().width);
    EXPECT_FLOAT_EQ(300.0f, child->rect().height);
    fitter->SetAspectRatio(-1.0f);  // ignored
    EXPECT_FLOAT_EQ(0.5f, fitter->aspectRatio());
}

}  // namespace
}  // namespace engine::ui
