/*
 * Checks who may end the app: in kiosk mode a close request, or Escape at the main screen, brings
 * up the parental gate and only a right answer quits, while an ordinary run quits at once on a
 * close request. The fixture sets the mode before the app starts, then launches and accepts the
 * welcome panel. Each test pushes input events into the running backend, answers the gate by
 * tapping its digits and reads whether the backend has quit.
 */
#include <string>

#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Lockdown.h"
#include "home/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/plugins/Application.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::input::InputEvent;

// The home screen of a launch in kiosk mode (or, with kiosk false, of an ordinary run), its
// welcome panel accepted.
class Kiosk : public testing_spine::SpineTest {
protected:
    // windowClose is set here because the constructor runs before SetUp, so the harness has it
    // when it starts the app.
    explicit Kiosk(bool kiosk = true) : m_kiosk(kiosk) {
        windowClose = kiosk ? engine::WindowClose::GoesToTheApp : engine::WindowClose::Quits;
    }
    void SetUp() override {
        // The mode has to be in place before the harness starts and Launch runs.
        Lockdown::SetKiosk(m_kiosk);
        SpineTest::SetUp();
        Launch();
        ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
        backend->RunSeconds(0.5);
    }
    void TearDown() override {
        SpineTest::TearDown();
        // The mode is static and outlives the fixture, so it is switched off for the tests that
        // follow, and only after the app has been taken down.
        Lockdown::SetKiosk(false);
    }

    // The kind decides what the event means. The key is filled in for both kinds but matters only
    // for the key press.
    void Push(InputEvent::Kind kind) {
        InputEvent event;
        event.kind = kind;
        event.key = engine::input::KeyCode::Escape;
        backend->runtime().input().Push(event);
        backend->RunSeconds(0.6);  // the frame that sees it, then the gate's dialog grows
    }
    void CloseWindow() { Push(InputEvent::Kind::CloseRequest); }
    void PressEscape() { Push(InputEvent::Kind::KeyDown); }
    // A gate that was never built counts as not shown, and so does one under a hidden parent.
    bool GateShown() {
        const auto gate = GameObject::FindIncludingInactive("ParentalGate");
        return gate && gate->activeInHierarchy();
    }
    void Answer(const std::string& year) {
        // One tap per character: "1980" taps Digit1, Digit9, Digit8 and Digit0.
        for (char c : year) ASSERT_TRUE(backend->Tap("Digit" + std::string(1, c))) << c;
        backend->RunSeconds(1.5);  // the check, the answer's sound and the pause
    }
    bool Quit() { return backend->HasQuit(); }

private:
    bool m_kiosk;
};

class OrdinaryRun : public Kiosk {
protected:
    OrdinaryRun() : Kiosk(false) {}
};

TEST_F(Kiosk, ClosingTheWindowAsksTheGateAndOnlyARightAnswerQuits) {
    CloseWindow();
    EXPECT_TRUE(GateShown());
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(Logged("Lockdown: the parental gate asks before quitting"));

    // A child's guess closes the gate and the app stays.
    Answer("2020");
    EXPECT_FALSE(GateShown());
    EXPECT_FALSE(Quit());
    // Giving up closes it too.
    CloseWindow();
    ASSERT_TRUE(backend->Tap("GateClose"));
    backend->RunSeconds(0.5);
    EXPECT_FALSE(GateShown());
    EXPECT_FALSE(Quit());

    // After a wrong answer and a cancelled question the gate must still ask again and accept the
    // right year.
    CloseWindow();
    Answer("1980");
    EXPECT_TRUE(Quit());
    EXPECT_TRUE(Logged("Application: quitting"));
    // Quitting also has to tell the running app, not just stop the backend.
    EXPECT_TRUE(engine::core::Engine::Current()->applicationQuitDelivered());
}

TEST_F(Kiosk, EscapeAtTheMainScreenAsksTheGateButInThePagesItIsTheirBack) {
    GameManager::instance->ColorBook();
    backend->RunSeconds(0.5);
    PressEscape();
    // In the pages Escape is taken as their back step, so no question comes up.
    EXPECT_FALSE(GateShown());

    GameManager::instance->Back_From_Pages();
    backend->RunSeconds(0.5);
    PressEscape();
    EXPECT_TRUE(GateShown());
    Answer("1980");
    EXPECT_TRUE(Quit());
}

TEST_F(Kiosk, AQuestionAlreadyAskedKeepsItsOwnAction) {
    GameManager::instance->OpenSettingsPanel();
    backend->RunSeconds(0.5);
    ASSERT_TRUE(GateShown());
    // The gate holds one action at a time. A second request is logged and dropped, so it cannot
    // replace the settings waiting behind the first question.
    CloseWindow();
    EXPECT_TRUE(Logged("Lockdown: the parental gate is already asking"));
    Answer("1980");
    EXPECT_FALSE(Quit());  // the grown-up asked for the settings, not to quit
    EXPECT_TRUE(GameManager::instance->SettingsPanel->activeSelf());
}

TEST_F(Kiosk, ACloseRequestInAnotherSceneAsksTheGateToo) {
    // Leaves the home scene first, to show that the close request is handled without it.
    GameManager::instance->PlayShadow();
    ASSERT_TRUE(RunUntilScene("Game 2"));
    backend->RunSeconds(0.5);
    CloseWindow();
    EXPECT_TRUE(GateShown());
    Answer("1980");
    EXPECT_TRUE(Quit());
}

// Escape is pressed first because the close request ends the run.
TEST_F(OrdinaryRun, ClosingTheWindowQuitsAtOnceAndEscapeAtHomeDoesNothing) {
    PressEscape();
    EXPECT_FALSE(GateShown());
    EXPECT_FALSE(Quit());
    CloseWindow();
    EXPECT_FALSE(GateShown());
    EXPECT_TRUE(Quit());
    EXPECT_TRUE(engine::core::Engine::Current()->applicationQuitDelivered());
}

}  // namespace
}  // namespace colorwood
