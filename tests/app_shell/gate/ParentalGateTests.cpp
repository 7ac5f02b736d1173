/*
 * Drives a gate that asks for a four-digit year before it runs a caller's action. A test boots the
 * scene, shows the gate with or without an action, taps the on-screen buttons by name and runs
 * simulated time so that tweens and the delayed answer can finish. Results are read from the
 * gate's own fields, the captured log and the started sounds. TakeStartedSounds hands over what
 * has started since its last call, so where it is called decides which sounds a later check sees.
 */
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/app_shell/gate/GateSceneFixture.h"

namespace colorwood {
namespace {

using engine::core::LogCapture;

class ParentalGateScene : public testing::GateScene {
protected:
    void SetUp() override {
        GateScene::SetUp();
        Boot();
    }

    // Sets the caller's action and shows the gate, then waits until its dialog has grown.
    void Ask() {
        // The action is set before the gate is shown, because a switched-off gate runs it during
        // SetActive.
        gate->action = [this] { ++actionRuns; };
        gate->gameObject()->SetActive(true);
        // Half a second covers the 0.1 s wait and the growth that follows it.
        backend->RunSeconds(0.5);
    }
    void Type(const std::string& digits) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        for (char c : digits) ASSERT_TRUE(backend->Tap("Digit" + std::string(1, c))) << c;
    }
    std::vector<std::string> Fields() const {
        std::vector<std::string> out;
        // An unset field reference reads as "?", so it can't be mistaken for an empty field.
        for (const auto& field : gate->FieldYear) out.push_back(field ? field->text() : "?");
        return out;
    }
    using Strings = std::vector<std::string>;

    // Every test gets a new fixture and so starts at 0; loops over several years must reset it
    // themselves.
    int actionRuns = 0;
};

TEST_F(ParentalGateScene, ShowingAsksTheParentAndGrowsTheDialog) {
    engine::core::Transform* dialog = Object("GateDialog")->transform();
    // Shown directly instead of through Ask, whose half second would run past the moment when the
    // dialog is still at scale 0.
    gate->gameObject()->SetActive(true);
    backend->RunFrames(1);
    EXPECT_EQ(backend->TakeStartedSounds(), Strings{"AskYourParent"});
    EXPECT_FLOAT_EQ(dialog->localScale().x, 0.0f) << "the dialog waits 0.1 s before it grows";
    backend->RunSeconds(0.45);
    EXPECT_NEAR(dialog->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(Fields(), (Strings{"", "", "", ""}));
    EXPECT_TRUE(gate->InputYear.empty());

    ASSERT_TRUE(backend->Tap("GateClose"));
    EXPECT_FALSE(Shown("ParentalGate"));
    EXPECT_FLOAT_EQ(dialog->localScale().x, 0.0f) << "a hidden gate keeps its dialog at scale 0";
}

TEST_F(ParentalGateScene, TheFourthDigitStartsTheCheckAndLaterTapsAreIgnored) {
    LogCapture log;
    Ask();
    // Drops the sound of the question, so that the next call returns only the clicks.
    backend->TakeStartedSounds();
    Type("198");
    EXPECT_FALSE(gate->isLoading);
    Type("0");
    EXPECT_TRUE(gate->isLoading) << "the fourth digit starts the check at once";
    EXPECT_EQ(gate->InputYear, "1980");
    EXPECT_EQ(Fields(), (Strings{"1", "9", "8", "0"}));
    EXPECT_TRUE(log.Contains("Parental gate: year 1980 accepted"));
    // Four copies of the click: the fourth digit clicks like the others, and the answer's sound
    // has not started yet.
    EXPECT_EQ(backend->TakeStartedSounds(), Strings(4, "onClickSound"));

    // During the check neither digits, undo nor close do anything.
    Type("5");
    ASSERT_TRUE(backend->Tap("GateUndo"));
    ASSERT_TRUE(backend->Tap("GateClose"));
    EXPECT_EQ(gate->InputYear, "1980");
    EXPECT_EQ(Fields(), (Strings{"1", "9", "8", "0"}));
    EXPECT_TRUE(Shown("ParentalGate"));
    EXPECT_EQ(actionRuns, 0) << "the action waits for the answer's sound";

    backend->RunSeconds(0.8);
    EXPECT_EQ(actionRuns, 1);
    EXPECT_FALSE(Shown("ParentalGate"));
    EXPECT_FALSE(gate->action) << "hiding clears the action";
    // The sounds were last taken before the ignored taps, so this also shows that the extra digit,
    // undo and close made no click.
    EXPECT_EQ(backend->TakeStartedSounds(), Strings{"RightAnswer"});
}

TEST_F(ParentalGateScene, UndoAfterThreeDigitsLeavesTwo) {
    Ask();
    Type("201");
    ASSERT_TRUE(backend->Tap("GateUndo"));
    // Undo has to shorten InputYear and clear the matching field together; the two are checked
    // side by side.
    EXPECT_EQ(gate->InputYear, "20");
    EXPECT_EQ(Fields(), (Strings{"2", "0", "", ""}));
    // The next digit goes into the third field again.
    Type("0");
    EXPECT_EQ(Fields(), (Strings{"2", "0", "0", ""}));
    EXPECT_FALSE(gate->isLoading);
    // Undo on empty fields does nothing harmful.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(backend->Tap("GateUndo"));
    EXPECT_EQ(gate->InputYear, "");
    EXPECT_EQ(Fields(), (Strings{"", "", "", ""}));
}

TEST_F(ParentalGateScene, ARefusedYearRunsNothingAndClosesTheGate) {
    // With the year 2025: 18 is the youngest adult, 99 the oldest age accepted.
    const struct {
        const char* year;
        bool accepted;
    } cases[] = {
        {"2007", true},  {"1926", true},  {"1980", true},  {"2008", false}, {"2018", false},
        {"1925", false}, {"1900", false}, {"2025", false}, {"9999", false}, {"0000", false},
    };
    // Ages by subtraction: 2025 - 2007 = 18 and 2025 - 1926 = 99 pass, while 2008 gives 17 and
    // 1925 gives 100. 9999 gives a negative age and 0000 gives 2025, so both ends of the range are
    // needed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // All rows share one booted scene, so the count from the row before must go.
        actionRuns = 0;
        LogCapture log;
        Ask();
        backend->TakeStartedSounds();
        Type(c.year);
        // Long enough for a refusal too, which shakes the fields before the gate closes.
        backend->RunSeconds(1.5);
        EXPECT_EQ(actionRuns, c.accepted ? 1 : 0);
        EXPECT_FALSE(Shown("ParentalGate"));
        EXPECT_TRUE(log.Contains(std::string("Parental gate: year ") + c.year +
                                 (c.accepted ? " accepted" : " refused")));
        const Strings sounds = backend->TakeStartedSounds();
        ASSERT_FALSE(sounds.empty());
        // Only the last sound counts here, since the four digit clicks come before it.
        EXPECT_EQ(sounds.back(), c.accepted ? "RightAnswer" : "WroungAnswer");
        if (!c.accepted) {
            EXPECT_EQ(Fields(), (Strings{"", "", "", ""}));
            EXPECT_TRUE(gate->InputYear.empty());
        }
        // The shakes leave every field at its own size.
        for (const auto& field : gate->FieldYear) {
            EXPECT_NEAR(field->transform()->localScale().x, 1.0f, 1e-4f);
        }
    }
}

TEST_F(ParentalGateScene, AskingAgainAfterARefusalNeedsTheCallersButtonAgain) {
    Ask();
    Type("2015");
    backend->RunSeconds(1.5);
    // The gate shown again without a new action: a right answer now runs nothing.
    gate->gameObject()->SetActive(true);
    backend->RunSeconds(0.5);
    Type("1970");
    backend->RunSeconds(1.5);
    // 1970 gives age 55, which is accepted, so the zero comes from the action having been cleared
    // when the refusal closed the gate.
    EXPECT_EQ(actionRuns, 0);
    EXPECT_FALSE(Shown("ParentalGate"));
}

TEST_F(ParentalGateScene, ClosingGivesUpAndForgetsTheAction) {
    Ask();
    // Two digits don't start the check, so the close button still works.
    Type("19");
    backend->TakeStartedSounds();
    ASSERT_TRUE(backend->Tap("GateClose"));
    EXPECT_EQ(backend->TakeStartedSounds(), Strings{"Close"});
    EXPECT_FALSE(Shown("ParentalGate"));
    EXPECT_FALSE(gate->action);
    EXPECT_EQ(actionRuns, 0);
    // Shown again, the gate starts from empty fields.
    gate->gameObject()->SetActive(true);
    backend->RunFrames(1);
    EXPECT_EQ(Fields(), (Strings{"", "", "", ""}));
}

TEST_F(ParentalGateScene, WithTheGateSwitchedOffTheActionRunsAtOnceUnseen) {
    gate->DisbaleParentGate = true;
    gate->action = [this] { ++actionRuns; };
    gate->gameObject()->SetActive(true);
    // No frame has run since SetActive, so the action ran inside that call.
    EXPECT_EQ(actionRuns, 1) << "the action runs as the gate is shown";
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_FALSE(gate->action);
    EXPECT_FALSE(gate->Background->enabled());
    // Two frames would bring out a sound or a second run that was merely put off.
    backend->RunFrames(2);
    EXPECT_TRUE(backend->TakeStartedSounds().empty()) << "nobody is asked";
    EXPECT_EQ(actionRuns, 1);
}

TEST_F(ParentalGateScene, AMutedAppAsksSilently) {
    SoundManager::instance->Muet = true;
    Ask();
    Type("1980");
    backend->RunSeconds(1.5);
    EXPECT_EQ(actionRuns, 1);
    // Nothing was taken earlier, so this covers the question, the clicks and the answer.
    EXPECT_TRUE(backend->TakeStartedSounds().empty());
}

TEST_F(ParentalGateScene, OnlyFourDigitsOfAYearAreAccepted) {
    const struct {
        const char* input;
        bool accepted;
    } cases[] = {{"", false}, {"19", false}, {"1980", true}, {"19x0", false}, {"-1980", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Written straight into the field, which lets the check see text that digit buttons can't
        // type, such as "19x0".
        gate->InputYear = c.input;
        EXPECT_EQ(gate->VerifyInput(), c.accepted);
    }
    // Digits outside 0..9 are not typed.
    Ask();
    gate->FillFieldYear(10);
    gate->FillFieldYear(-1);
    EXPECT_TRUE(gate->InputYear.empty());
}

TEST_F(ParentalGateScene, TheAgeLimitsAreSettings) {
    gate->MinimumAge = 21;
    gate->MaximumAge = 60;
    const struct {
        const char* year;
        bool accepted;
    } cases[] = {{"2004", true}, {"2005", false}, {"1966", true}, {"1965", false}};
    // The lower limit is inclusive and the upper one exclusive: in 2025, 2004 gives 21 and passes,
    // 2005 gives 20 and fails, 1966 gives 59 and passes, 1965 gives exactly 60 and fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        gate->InputYear = c.year;
        EXPECT_EQ(gate->VerifyInput(), c.accepted);
    }
    // Without a year set, the device's year is used.
    gate->CurrentYear = 0;
    // Only a lower bound is possible, because the result follows the clock of the machine that
    // runs the test.
    EXPECT_GE(gate->Year(), 2024);
}

}  // namespace
}  // namespace colorwood
