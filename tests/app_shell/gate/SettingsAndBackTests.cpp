/*
 * Checks the sliding settings bar with its timed closing, the sound switch that is remembered
 * through Prefs, and the choice of which back button gets the Escape key. Both fixtures boot the
 * gate scene and drive it with taps, key events and simulated time. The bar is judged by its
 * anchored height and the state of its switches, the back buttons by counters that their click
 * listeners raise.
 */
#include <string>

#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "tests/app_shell/gate/GateSceneFixture.h"

namespace colorwood {
namespace {

using engine::prefs::Prefs;
using engine::ui::Toggle;

// Measures the bar against its own settings, MinY and MaxY, so the tests hold when the layout
// changes.
class SettingsBarScene : public testing::GateScene {
protected:
    void SetUp() override {
        GateScene::SetUp();
        Boot();
    }
    float BarY() const {
        // The cast is unchecked and relies on the bar being a UI object with a RectTransform.
        return static_cast<engine::ui::RectTransform*>(settingsBar->transform())
            ->anchoredPosition()
            .y;
    }
    float ClosedY() const {
        auto* rect = static_cast<engine::ui::RectTransform*>(settingsBar->transform());
        // The scaled height less MinY: a bar 400 high at scale 0.5 with a MinY of 20 would rest at
        // 180.
        return rect->rect().height * rect->localScale().y - settingsBar->MinY;
    }
};

TEST_F(SettingsBarScene, TheSettingSwitchSlidesTheBarInAndTimeClosesIt) {
    const float closed = BarY();
    EXPECT_FLOAT_EQ(closed, ClosedY());
    ASSERT_TRUE(backend->Tap("SettingToggle"));
    EXPECT_TRUE(settingsBar->Setting->isOn());
    backend->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(BarY(), settingsBar->MaxY);
    // With the 0.3 s above, 9.3 s have passed since the tap; the next 1.2 s bring it to 10.5 s,
    // past the limit.
    backend->RunSeconds(9.0);
    EXPECT_TRUE(settingsBar->Setting->isOn()) << "still open before ten quiet seconds";
    backend->RunSeconds(1.2);
    EXPECT_FALSE(settingsBar->Setting->isOn());
    // The switch goes off first and the bar then needs time to slide, so the position is read only
    // after this.
    backend->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(BarY(), closed);
}

TEST_F(SettingsBarScene, ASwitchChangeKeepsTheBarOpenAndShowsItsImageWhileOff) {
    ASSERT_TRUE(backend->Tap("SettingToggle"));
    backend->RunSeconds(8.0);
    ASSERT_TRUE(backend->Tap("MusicToggle"));
    auto* music = settingsBar->Music.Get();
    EXPECT_TRUE(music->isOn());
    // The image is shown while the switch is off, so turning the music switch on hides it.
    EXPECT_FALSE(music->GetComponent<engine::ui::Image>()->enabled());
    // Now 16 s after opening but only 8 s after the change; a timer that had not restarted would
    // have closed the bar at ten.
    backend->RunSeconds(8.0);
    EXPECT_TRUE(settingsBar->Setting->isOn()) << "the change restarted the ten seconds";
    ASSERT_TRUE(backend->Tap("MusicToggle"));
    EXPECT_TRUE(music->GetComponent<engine::ui::Image>()->enabled());
    // Counted from the second music tap, which restarts the ten seconds as well.
    backend->RunSeconds(10.2);
    EXPECT_FALSE(settingsBar->Setting->isOn());
    // Closing by hand slides it back as well.
    ASSERT_TRUE(backend->Tap("SettingToggle"));
    // Lets the bar finish sliding in before the same switch is tapped to close it.
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("SettingToggle"));
    backend->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(BarY(), ClosedY());
}

TEST_F(SettingsBarScene, TheSoundSwitchIsRememberedAcrossRuns) {
    // The home screen hands its switch to the sound manager at every start.
    SoundManager::instance->Setup(settingsBar->Sound.Get());
    // Setup alone leaves the key written, before anyone has touched the switch.
    EXPECT_EQ(Prefs::GetText("SoundStatut"), "False");
    ASSERT_TRUE(backend->Tap("SettingToggle"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("SoundToggle"));
    // On means muted: the switch, Muet and the stored "True" have to agree.
    EXPECT_TRUE(SoundManager::instance->Muet);
    EXPECT_EQ(Prefs::GetText("SoundStatut"), "True");

    // A second Boot plays the part of a relaunch: the scene is built anew while Prefs keeps its
    // values. The switch takes the stored value only when Setup is called.
    Boot();
    EXPECT_FALSE(settingsBar->Sound->isOn()) << "a new run starts from the built switch";
    SoundManager::instance->Setup(settingsBar->Sound.Get());
    EXPECT_TRUE(settingsBar->Sound->isOn());
    EXPECT_TRUE(SoundManager::instance->Muet);
    EXPECT_FALSE(settingsBar->Sound->GetComponent<engine::ui::Image>()->enabled());

    // The way back is tested too, since a stored "False" must replace the "True" of the run
    // before.
    ASSERT_TRUE(backend->Tap("SettingToggle"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("SoundToggle"));
    Boot();
    SoundManager::instance->Setup(settingsBar->Sound.Get());
    EXPECT_FALSE(settingsBar->Sound->isOn());
    EXPECT_FALSE(SoundManager::instance->Muet);
}

// Back buttons on the overlay canvas: each counts its presses.
class BackButtonScene : public testing::GateScene {
protected:
    void SetUp() override {
        GateScene::SetUp();
        Boot();
    }
    // The listener keeps a reference to presses, so the counter must live as long as the button
    // can still be pressed.
    BackButton* MakeBack(const std::string& name, int& presses) {
        auto* rect = engine::ui::RectTransform::Create(name, Object("Overlay"));
        rect->SetSizeDelta({100, 100});
        rect->gameObject()->AddComponent<engine::ui::Image>();
        auto* button = rect->gameObject()->AddComponent<engine::ui::Button>();
        button->onClick.AddListener([&presses] { ++presses; });
        return rect->gameObject()->AddComponent<BackButton>();
    }
    void PressEscape() {
        engine::input::InputEvent key;
        key.kind = engine::input::InputEvent::Kind::KeyDown;
        key.key = engine::input::KeyCode::Escape;
        // The event is only queued here; the frame that follows handles it.
        backend->runtime().input().Push(key);
        backend->RunFrames(1);
    }
};

TEST_F(BackButtonScene, TheEscapeKeyPressesTheBackButtonOnce) {
    int presses = 0;
    MakeBack("HomeBack", presses);
    // A frame without a key shows that a button appearing is not itself a press.
    backend->RunFrames(1);
    EXPECT_EQ(presses, 0);
    PressEscape();
    EXPECT_EQ(presses, 1);
    backend->RunFrames(3);
    EXPECT_EQ(presses, 1) << "one key press, one back action";
}

TEST_F(BackButtonScene, OnlyTheButtonInFrontReacts) {
    int behindPresses = 0, frontPresses = 0;
    BackButton* behind = MakeBack("PagesBack", behindPresses);
    backend->RunFrames(1);
    auto* front = MakeBack("PanelBack", frontPresses);
    // Hidden while bb is filled, because the listed buttons are switched off when this one is
    // shown; added later, the entry would miss that moment.
    front->gameObject()->SetActive(false);
    front->bb.emplace_back(behind);
    front->gameObject()->SetActive(true);
    EXPECT_FALSE(behind->enabled());
    PressEscape();
    EXPECT_EQ(frontPresses, 1);
    EXPECT_EQ(behindPresses, 0);
}

// The key goes to the back button that appeared last; when it goes away, the buttons it
// switched off work again.
TEST_F(BackButtonScene, ThePanelInFrontTakesTheKeyAndLeavesTheOthersEnabled) {
    int pagesPresses = 0, panelPresses = 0;
    BackButton* pages = MakeBack("PagesBack", pagesPresses);
    backend->RunFrames(1);
    BackButton* panel = MakeBack("PanelClose", panelPresses);
    panel->gameObject()->SetActive(false);
    panel->bb.emplace_back(pages);
    panel->gameObject()->SetActive(true);
    backend->RunFrames(1);
    PressEscape();
    EXPECT_EQ(panelPresses, 1);
    EXPECT_EQ(pagesPresses, 0);
    panel->gameObject()->SetActive(false);
    // No frame has run since the panel was hidden, so its buttons are switched on again within
    // SetActive.
    EXPECT_TRUE(pages->enabled()) << "switched on again when the panel goes";
    PressEscape();
    EXPECT_EQ(pagesPresses, 1);
    EXPECT_EQ(panelPresses, 1);
    // Without a bb list, the one shown last still takes the key alone.
    int otherPresses = 0;
    MakeBack("OtherClose", otherPresses);
    backend->RunFrames(1);
    PressEscape();
    EXPECT_EQ(otherPresses, 1);
    // The pages button is in nobody's list here and stays enabled, yet its count doesn't move:
    // order of appearance alone decides.
    EXPECT_EQ(pagesPresses, 1);
}

TEST_F(BackButtonScene, AShownWaitPanelOrAHiddenButtonIgnoresTheBackKey) {
    int presses = 0;
    BackButton* back = MakeBack("GameBack", presses);
    // A panel waiting for an answer, without a back button of its own.
    engine::core::GameObject* waiting =
        engine::ui::RectTransform::Create("Waiting", Object("Overlay"))->gameObject();
    back->waitPanel = engine::core::Ref<engine::core::GameObject>(waiting);
    backend->RunFrames(1);
    PressEscape();
    // Called directly as well, so the wait panel has to be respected by BackPressed itself and not
    // only on the way from the key.
    back->BackPressed();
    EXPECT_EQ(presses, 0);
    waiting->SetActive(false);
    PressEscape();
    EXPECT_EQ(presses, 1);
    back->gameObject()->SetActive(false);
    // The direct call reaches a button whose object is inactive, and the count must stay at 1.
    back->BackPressed();
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace colorwood
