/*
 * Checks toggles alone and in a toggle group: their value, their check mark, the reports they send
 * and the rules a group puts on its members. Listeners append to `changes`, so the order of
 * reports and their absence can both be compared, while States() gives the three values as a
 * string such as 010. The order of calls matters: toggles join with the value they already have,
 * and a group that may not be empty has picked a member by the end of its first frame. Group tests
 * therefore often run a frame and clear `changes` before the part they measure.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/controls/ControlsTestSupport.h"

namespace engine::ui {
namespace {

using core::Vector2;
using testing::ControlsTest;

// Three toggles A, B, C in a row (each with a check mark shown when on) under a panel that may
// carry a toggle group. Every value change is recorded as "A+" or "A-".
class ToggleTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        panel = Box("Panel", canvas->gameObject(), 0, 0, 200, 100)->gameObject();
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            Image* background = ImageBox(name, panel, 10.0f + 60.0f * i, 20, 50, 50);
            Toggle* toggle = background->gameObject()->AddComponent<Toggle>();
            Image* mark = ImageBox("Checkmark", background->gameObject(), 10, 10, 30, 30);
            // The mark lies over the centre of the toggle, just where At() taps. It is kept out of
            // the ray test so that the background takes the tap.
            mark->raycastTarget = false;
            toggle->SetGraphic(mark);
            // Without a fade the mark's alpha is 0 or 1 at once, so tests can read it right after
            // a change.
            toggle->toggleTransition = Toggle::ToggleTransition::None;
            // The name is copied into the listener because the loop variable is gone after each
            // pass; `this` stays valid as long as the fixture does.
            toggle->onValueChanged.AddListener(
                [this, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
            toggles.push_back(toggle);
        }
    }

    // The centre of toggle i on screen.
    static Vector2 At(int i) { return {35.0f + 60.0f * i, 45.0f}; }

    // Puts all three into a new group on the panel, optionally turning one on first.
    ToggleGroup* Group(bool allowSwitchOff, int onIndex) {
        auto* group = panel->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        // Turned on quietly and before joining, so the set-up leaves nothing in `changes`. A
        // negative index skips this and leaves the toggles as they are.
        if (onIndex >= 0) toggles[onIndex]->SetIsOnWithoutNotify(true);
        for (Toggle* t : toggles) t->SetGroup(group);
        return group;
    }

    // One character per toggle in the order A, B, C. It reads all three pointers, so it cannot be
    // used once one of the toggles has been destroyed.
    std::string States() const {
        std::string s;
        for (const Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }

    core::GameObject* panel = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, ATapFlipsTheValueShowsTheMarkAndReportsIt) {
    Frame();
    Toggle* a = toggles[0];
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(a->graphic()->rendererColor().a, 0.0f) << "the mark is hidden while off";
    Tap(At(0));
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(a->graphic()->rendererColor().a, 1.0f);
    Tap(At(0));
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(a->graphic()->rendererColor().a, 0.0f);
    EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-"}));
}

// Of the four calls only the first reports. The second finds the value already on, the third is
// quiet, and the last finds the toggle already off because the quiet call did change the value.
TEST_F(ToggleTest, SettingTheValueReportsOnlyChangesAndWithoutNotifyStaysQuiet) {
    Frame();
    Toggle* b = toggles[1];
    b->SetIsOn(true);
    b->SetIsOn(true);
    b->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(b->graphic()->rendererColor().a, 0.0f) << "the mark follows a quiet change too";
    b->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<std::string>{"B+"}));
}

TEST_F(ToggleTest, TheFadeTransitionShowsTheMarkOverATenthOfASecond) {
    Toggle* a = toggles[0];
    a->toggleTransition = Toggle::ToggleTransition::Fade;
    Frame();
    a->SetIsOn(true);
    // One frame is about a sixth of the fade, so alpha is in between. The six frames further down
    // bring the total to 7/60 of a second, past the tenth, and alpha is then exactly 1.
    Frame();
    const float alpha = a->graphic()->rendererColor().a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    Frame(6);
    EXPECT_EQ(a->graphic()->rendererColor().a, 1.0f);
}

TEST_F(ToggleTest, NotInteractableTogglesIgnoreTaps) {
    Frame();
    toggles[0]->SetInteractable(false);
    Tap(At(0));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(changes.empty());
    // Code may still set it: a locked color can be picked by the page set-up.
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn());
}

// A starting state, the taps by toggle index and the result. The expected changes run across all
// taps: in SwitchTwice A is on, tap 1 adds A- and B+, and tap 2 adds B- and C+.
struct GroupCase {
    const char* name;
    bool allowSwitchOff;
    int initiallyOn;  // -1: none
    std::vector<int> taps;
    const char* states;  // A, B, C after the taps: 1 on, 0 off
    std::vector<std::string> changes;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class ToggleGroupTapTest : public ToggleTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ToggleGroupTapTest, TapsInAGroupKeepAtMostOneOn) {
    const GroupCase& c = GetParam();
    Group(c.allowSwitchOff, c.initiallyOn);
    Frame();
    changes.clear();  // whatever the group's start did is checked elsewhere
    for (int i : c.taps) Tap(At(i));
    EXPECT_EQ(States(), c.states);
    EXPECT_EQ(changes, c.changes);
}

// The row that starts with none on allows switching off. Without that, the group would turn A on
// at its start and the taps would begin from another state.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleGroupTapTest,
    ::testing::Values(
        // The one turned off reports before the one turned on.
        GroupCase{"SwitchToAnother", false, 0, {1}, "010", {"A-", "B+"}},
        GroupCase{"SwitchTwice", false, 0, {1, 2}, "001", {"A-", "B+", "B-", "C+"}},
        // Without switching off, tapping the one that is on changes nothing and reports nothing.
        GroupCase{"TapTheOnOneStaysOn", false, 1, {1}, "010", {}},
        GroupCase{"AllowSwitchOffTurnsItOff", true, 1, {1}, "000", {"B-"}},
        GroupCase{"AllowSwitchOffThenAnother", true, -1, {2, 0}, "100", {"C+", "C-", "A+"}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// No member is on when the group starts, so it picks the first one that joined. Unlike the quiet
// start through onIndex, this is an ordinary change, and listeners hear A+.
TEST_F(ToggleTest, AGroupThatMayNotBeEmptyTurnsItsFirstMemberOnWhenItStarts) {
    ToggleGroup* group = Group(false, -1);
    Frame();
    EXPECT_EQ(States(), "100");
    EXPECT_EQ(changes, (std::vector<std::string>{"A+"}));
    EXPECT_TRUE(group->AnyTogglesOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[0]);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
}

TEST_F(ToggleTest, AGroupThatMayBeEmptyStartsWithNoneOn) {
    ToggleGroup* group = Group(true, -1);
    Frame();
    EXPECT_EQ(States(), "000");
    EXPECT_FALSE(group->AnyTogglesOn());
    // With none on the result is null, so callers have to check it before use.
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
    EXPECT_TRUE(group->ActiveToggles().empty());
}

// Both can be on while they have no group. The rule is applied as B joins: the newcomer keeps its
// value and the member already there gives way, without waiting for a frame.
TEST_F(ToggleTest, JoiningWhileOnTurnsTheOthersOff) {
    auto* group = panel->AddComponent<ToggleGroup>();
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    toggles[0]->SetGroup(group);
    toggles[1]->SetGroup(group);
    EXPECT_EQ(States(), "010");
    EXPECT_EQ(toggles[1]->group(), group);
    EXPECT_EQ(group->toggles().size(), 2u);
}

TEST_F(ToggleTest, QuietChangesInAGroupKeepTheOthersQuiet) {
    Group(false, 0);
    Frame();
    changes.clear();
    // Turning C on also turns A off, and the quietness is passed on, so A reports nothing either.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), "001");
    EXPECT_TRUE(changes.empty());
    // The last one on cannot be turned off quietly either.
    toggles[2]->SetIsOnWithoutNotify(false);
    EXPECT_EQ(States(), "001");
}

TEST_F(ToggleTest, SetAllTogglesOffWorksEvenWhenSwitchingOffIsNotAllowed) {
    ToggleGroup* group = Group(false, 1);
    Frame();
    changes.clear();
    // Goes past the rule that one toggle has to stay on. Members that were on report the change by
    // default; passing false, as further down, keeps them quiet.
    group->SetAllTogglesOff();
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(changes, (std::vector<std::string>{"B-"}));
    EXPECT_FALSE(group->allowSwitchOff) << "the setting is kept";
    // Then a tap turns one on, and it cannot be turned off again.
    Tap(At(2));
    Tap(At(2));
    EXPECT_EQ(States(), "001");

    changes.clear();
    group->SetAllTogglesOff(false);
    EXPECT_EQ(States(), "000");
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, InactiveAndDestroyedMembersLeaveTheGroup) {
    ToggleGroup* group = Group(true, 0);
    Frame();
    toggles[0]->gameObject()->SetActive(false);
    EXPECT_EQ(group->toggles(), (std::vector<Toggle*>{toggles[1], toggles[2]}));
    EXPECT_FALSE(group->AnyTogglesOn()) << "an inactive member does not count";
    // A left the group as soon as it went inactive, so B can now be on beside it.
    Tap(At(1));
    EXPECT_TRUE(toggles[0]->isOn()) << "an inactive member is not turned off by the group";
    // A returns still on and counts as a newcomer that is on, so B gives way.
    toggles[0]->gameObject()->SetActive(true);
    EXPECT_EQ(States(), "100") << "coming back on turns the others off";

    // After the next frame toggles[0] points at a destroyed toggle, so the remaining checks ask
    // the group and do not use States().
    core::Object::Destroy(toggles[0]->gameObject());
    Frame();
    EXPECT_EQ(group->toggles(), (std::vector<Toggle*>{toggles[1], toggles[2]}));
    EXPECT_FALSE(group->AnyTogglesOn());
    Tap(At(2));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(ToggleTest, ADestroyedGroupSetsItsMembersFree) {
    ToggleGroup* group = Group(false, 0);
    Frame();
    // Only the group component is destroyed; the panel and its toggles stay.
    core::Object::Destroy(group);
    Frame();
    EXPECT_EQ(toggles[0]->group(), nullptr);
    // Tapping B and then A tells the two cases apart. In a group the second tap would turn A on
    // again and B off, giving 100; on their own B flips on and A flips off, giving 010.
    Tap(At(1));
    Tap(At(0));
    EXPECT_EQ(States(), "010") << "no group: each toggle flips by itself";
}

TEST_F(ToggleTest, AGroupStartingWithSeveralOnKeepsOnlyTheFirst) {
    auto* group = panel->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    // Joined while the group is inactive: nothing is enforced until it is enabled.
    group->SetEnabled(false);
    for (Toggle* t : toggles) {
        t->SetIsOnWithoutNotify(true);
        t->SetGroup(group);
    }
    EXPECT_EQ(States(), "111");
    // Enabling applies the rule to the members already there, and the first one that joined stays
    // on. This differs from joining an enabled group, where the newcomer wins.
    group->SetEnabled(true);
    EXPECT_EQ(States(), "100");
}

TEST_F(ToggleTest, NotifyingAToggleThatIsNotAMemberIsReportedAndIgnored) {
    ToggleGroup* group = Group(false, 0);
    Frame();
    auto* stranger =
        ImageBox("Stranger", panel, 0, 80, 10, 10)->gameObject()->AddComponent<Toggle>();
    // The capture starts here, after the set-up, so that the two calls below are what is counted.
    core::LogCapture log;
    // Called straight on the group, since the stranger was never given one. Null gets the same
    // message as a non-member, hence the count of 2, and A stays on.
    group->NotifyToggleOn(stranger);
    group->NotifyToggleOn(nullptr);
    EXPECT_EQ(log.Count("ToggleGroup: a toggle that is not in the group was turned on"), 2u);
    EXPECT_EQ(States(), "100");
}

}  // namespace
}  // namespace engine::ui
