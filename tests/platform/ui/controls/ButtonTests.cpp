/*
 * Drives buttons with simulated pointer input, and in places with direct calls, and checks when
 * they click, which selection state they are in and how their target graphic is tinted. The
 * fixture builds a panel with two buttons whose listeners raise a counter, so a click shows up in
 * okClicks or otherClicks. The Down, Up, MoveTo and Tap helpers run their own frames; a change
 * made in code, such as a new canvas group, is given a Frame call before its effect is checked.
 * Tests that compare an exact tint right after a change set the fade duration to zero first.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/controls/ControlsTestSupport.h"

namespace engine::ui {
namespace {

using core::Color;
using core::Vector2;
using testing::ControlsTest;

// Screen points for the layout made in SetUp. Ok covers x 20 to 80 and y 20 to 60, so (50, 40) is
// its centre; Other lies 100 further right; (100, 150) is above the panel, which ends at y 100. If
// the boxes move, these have to move too.
constexpr Vector2 kOnOk{50, 40};
constexpr Vector2 kOnOther{150, 40};
constexpr Vector2 kOnNothing{100, 150};

// Compares channel by channel with a small tolerance, since tints are products of floats, such as
// 0.9 x 2 against 1.8. The checks are not fatal, so one call can report several channels, each
// labelled with `what`.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// Two buttons side by side on a panel, each counting its clicks.
class ButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        panel = Box("Panel", canvas->gameObject(), 0, 0, 200, 100)->gameObject();
        ok = MakeButton("Ok", 20, okClicks);
        other = MakeButton("Other", 120, otherClicks);
        Frame();
    }

    // Puts the Button on the same object as an Image, which is what pointer rays hit. The listener
    // holds the counter by reference, so the counter has to outlive the button; the fixture passes
    // its own fields.
    Button* MakeButton(const std::string& name, float x, int& counter) {
        Image* image = ImageBox(name, panel, x, 20, 60, 40);
        auto* button = image->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([&counter] { ++counter; });
        return button;
    }

    core::GameObject* panel = nullptr;
    Button* ok = nullptr;
    Button* other = nullptr;
    int okClicks = 0;
    int otherClicks = 0;
};

// One press and release with the counts expected after it. The interactable flag is applied to Ok
// alone, so a row with false can still expect a click on Other.
struct ClickCase {
    const char* name;
    Vector2 down;
    Vector2 up;
    bool interactable;
    int okClicks;
    int otherClicks;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonClickTest : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

// The move to the release point gets a frame of its own, so the pointer has already changed places
// when the button comes up. In DownOnOkUpOnOther the press is at x 50, the move and the release
// are at x 150, and both counters stay 0.
TEST_P(ButtonClickTest, ClicksOnlyWhenPressedAndReleasedOnTheSameInteractableButton) {
    const ClickCase& c = GetParam();
    ok->SetInteractable(c.interactable);
    Down(c.down);
    EXPECT_EQ(okClicks, 0) << "a press alone is no click";
    MoveTo(c.up);
    Up(c.up);
    // Extra frames, so that a click delivered late would still be counted.
    Frame(3);
    EXPECT_EQ(okClicks, c.okClicks);
    EXPECT_EQ(otherClicks, c.otherClicks);
}

// The last argument names each test after its case; gtest needs these names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickTest,
    ::testing::Values(ClickCase{"DownAndUpOnOk", kOnOk, kOnOk, true, 1, 0},
                      ClickCase{"DownOnOkUpOnOther", kOnOk, kOnOther, true, 0, 0},
                      ClickCase{"DownOnOtherUpOnOk", kOnOther, kOnOk, true, 0, 0},
                      ClickCase{"DownOnNothingUpOnOk", kOnNothing, kOnOk, true, 0, 0},
                      ClickCase{"DownOnOkUpOnNothing", kOnOk, kOnNothing, true, 0, 0},
                      ClickCase{"NotInteractable", kOnOk, kOnOk, false, 0, 0},
                      ClickCase{"NotInteractableOtherStillWorks", kOnOther, kOnOther, false, 0, 1}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, EachTapClicksOnceAndATapOnAChildReachesTheButton) {
    Tap(kOnOk);
    Tap(kOnOk);
    EXPECT_EQ(okClicks, 2);
    // A label drawn over the button takes the ray; the click goes up to the button.
    ImageBox("Label", ok->gameObject(), 10, 10, 20, 20);
    Frame();
    // The label starts 10 in from Ok's corner at (20, 20) and covers 30 to 50 on both axes, so
    // (35, 35) hits the label and not the button's own image.
    Tap({20 + 15, 20 + 15});
    EXPECT_EQ(okClicks, 3);
    EXPECT_EQ(otherClicks, 0);
}

// Press() needs no pointer but is held to the same conditions as a tap. The component and its
// object are switched off one at a time, so either alone has to be enough to block the click.
TEST_F(ButtonTest, InactiveOrDisabledButtonsIgnoreTapsAndPress) {
    ok->SetEnabled(false);
    Tap(kOnOk);
    ok->Press();
    EXPECT_EQ(okClicks, 0);
    ok->SetEnabled(true);
    ok->gameObject()->SetActive(false);
    Tap(kOnOk);
    ok->Press();
    EXPECT_EQ(okClicks, 0);
    ok->gameObject()->SetActive(true);
    ok->Press();
    EXPECT_EQ(okClicks, 1);
}

// The handler is called directly with event data made by hand, because the fixture's pointer
// helpers offer no choice of mouse button.
TEST_F(ButtonTest, OnlyTheLeftButtonClicks) {
    PointerEventData data(eventSystem);
    data.button = PointerEventData::InputButton::Right;
    ok->OnPointerClick(data);
    data.button = PointerEventData::InputButton::Middle;
    ok->OnPointerClick(data);
    EXPECT_EQ(okClicks, 0);
    data.button = PointerEventData::InputButton::Left;
    ok->OnPointerClick(data);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(ButtonTest, ACanvasGroupThatIsNotInteractableDisablesTheButtonsBelowIt) {
    ok->colors.fadeDuration = 0.0f;
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    // The group's flag is a plain field, so the button gets a frame to pick it up before its state
    // and tint are read.
    Frame();
    EXPECT_FALSE(ok->IsInteractable());
    EXPECT_TRUE(ok->interactable()) << "the button's own flag is untouched";
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Disabled);
    ExpectColor(ok->targetGraphic()->rendererColor(), ok->colors.disabledColor, "disabled tint");
    Tap(kOnOk);
    ok->Press();
    EXPECT_EQ(okClicks, 0);

    group->interactable = true;
    Frame();
    ExpectColor(ok->targetGraphic()->rendererColor(), ok->colors.normalColor, "normal again");
    Tap(kOnOk);
    EXPECT_EQ(okClicks, 1);

    // A group below an ignoring one is all that counts.
    group->interactable = false;
    // The inner group keeps its default interactable value and cuts off the panel's group, whose
    // false would otherwise reach Ok.
    auto* inner = ok->gameObject()->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    Frame();
    EXPECT_TRUE(ok->IsInteractable());
}

// Takes one button through its states in the order the pointer causes them. The multiplier of 2
// applies to alpha as well and nothing is capped at 1: pressed (0.25, 0.5, 0.5, 1) becomes (0.5,
// 1, 1, 2).
TEST_F(ButtonTest, TheTargetGraphicIsTintedForEachState) {
    ok->colors.fadeDuration = 0.0f;
    ok->colors.normalColor = {1, 1, 1, 1};
    ok->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    ok->colors.pressedColor = {0.25f, 0.5f, 0.5f, 1};
    ok->colors.selectedColor = {0.8f, 0.8f, 1, 1};
    ok->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    ok->colors.colorMultiplier = 2.0f;
    // The colours were written to plain fields; ApplyState puts them on the graphic without
    // waiting for a change of state.
    ok->ApplyState();
    const Graphic* graphic = ok->targetGraphic();
    ASSERT_NE(graphic, nullptr) << "the image on the button's object is its target graphic";
    ExpectColor(graphic->rendererColor(), {2, 2, 2, 2}, "normal, doubled");

    MoveTo(kOnOk);
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Highlighted);
    ExpectColor(graphic->rendererColor(), {1.8f, 1.8f, 1.8f, 2}, "highlighted");
    Down(kOnOk);
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Pressed);
    ExpectColor(graphic->rendererColor(), {0.5f, 1, 1, 2}, "pressed");
    // The click also selects the button, but Highlighted wins over Selected while the pointer is
    // on it. Selected shows only after the pointer has left.
    Up(kOnOk);
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), ok->gameObject());
    MoveTo(kOnNothing);
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Selected);
    ExpectColor(graphic->rendererColor(), {1.6f, 1.6f, 2, 2}, "selected");
    // A tap on empty space clears the selection, which is what takes the button from Selected back
    // to Normal.
    Tap(kOnNothing);
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Normal);
    ok->SetInteractable(false);
    ExpectColor(graphic->rendererColor(), {1, 1, 1, 1}, "disabled");
    EXPECT_EQ(okClicks, 1);
}

TEST_F(ButtonTest, TheImageOnTheButtonIsTintedUnlessAnotherGraphicIsChosen) {
    // The image added after the button, as a builder may do.
    RectTransform* late = Box("Late", panel, 80, 60, 40, 30);
    auto* button = late->gameObject()->AddComponent<Button>();
    button->colors.fadeDuration = 0.0f;
    Image* image = late->gameObject()->AddComponent<Image>();
    Frame();
    MoveTo({100, 75});
    EXPECT_EQ(button->targetGraphic(), image);
    ExpectColor(image->rendererColor(), button->colors.highlightedColor, "highlighted");

    // Another graphic chosen: only that one is tinted; none chosen: nothing is.
    Image* icon = ImageBox("Icon", late->gameObject(), 5, 5, 10, 10);
    button->SetTargetGraphic(icon);
    // (100, 75) is the centre of Late but outside the icon, which covers x 85 to 95. The press
    // lands on the image while the tint goes to the icon.
    Down({100, 75});
    ExpectColor(icon->rendererColor(), button->colors.pressedColor, "icon pressed");
    ExpectColor(image->rendererColor(), button->colors.highlightedColor, "image left as it was");
    Up({100, 75});
    // Without a target the button is still disabled below, but the icon keeps its last tint, the
    // highlighted one from the release.
    button->SetTargetGraphic(nullptr);
    button->SetInteractable(false);
    EXPECT_EQ(button->targetGraphic(), nullptr);
    ExpectColor(icon->rendererColor(), button->colors.highlightedColor, "icon no longer followed");
}

TEST_F(ButtonTest, TintsFadeOverTheFadeDurationOnRealTime) {
    ok->colors.fadeDuration = 0.1f;
    ok->colors.highlightedColor = {0.4f, 0.4f, 0.4f, 1};
    core::Time::SetTimeScale(0.0f);  // a paused game still shows its buttons react
    MoveTo(kOnOk);
    // MoveTo has run one frame, about a sixth of the 0.1 second fade at 60 frames a second, so red
    // has to lie strictly between 1 and 0.4.
    const float r = ok->targetGraphic()->rendererColor().r;
    EXPECT_LT(r, 1.0f);
    EXPECT_GT(r, 0.4f);
    Frame(6);
    ExpectColor(ok->targetGraphic()->rendererColor(), {0.4f, 0.4f, 0.4f, 1}, "after the fade");
    // The time scale is static and not part of the fixture, so it is put back by hand.
    core::Time::SetTimeScale(1.0f);
}

TEST_F(ButtonTest, AListenerMayDisableOrDestroyItsButton) {
    ok->onClick.AddListener([this] { ok->SetInteractable(false); });
    Tap(kOnOk);
    Tap(kOnOk);
    EXPECT_EQ(okClicks, 1);

    other->onClick.AddListener([this] { core::Object::Destroy(other->gameObject()); });
    // The listener destroys the object while its own click is being handled. After the next frame
    // `other` must not be used any more; the last tap only needs its old position.
    Tap(kOnOther);
    Frame();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_FALSE(core::GameObject::Find("Panel/Other"));
    Tap(kOnOther);
    EXPECT_EQ(otherClicks, 1);
}

// Switching the button off drops the press at once, before the release arrives. Switching it on
// again must neither bring the lost click back nor leave the button looking pressed.
TEST_F(ButtonTest, APressOnAButtonSwitchedOffBeforeTheReleaseDoesNotClick) {
    Down(kOnOk);
    ok->SetInteractable(false);
    EXPECT_FALSE(ok->isPointerDown());
    Up(kOnOk);
    ok->SetInteractable(true);
    EXPECT_EQ(okClicks, 0);
    EXPECT_NE(ok->currentSelectionState(), Selectable::SelectionState::Pressed);
}

}  // namespace
}  // namespace engine::ui
