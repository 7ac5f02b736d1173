/*
 * Drives the fruit puzzle through simulated taps and drags on the test backend and checks what the
 * player would see, hear and have stored. A test normally opens the scene, taps a level button and
 * then lets simulated time run, because fades, the countdown and the win sequence advance only as
 * frames run. State is read back through LevelManager::instance, whose grid children are the rows,
 * while progress is read from the "Completedlevel" preference. Started sounds collect in the
 * backend until taken, so a test empties that list before the stretch it wants to judge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/services/SceneSwitch.h"
#include "coins/CoinsManager.h"
#include "minigames/connect_fruit/ConnectFruitSound.h"
#include "minigames/connect_fruit/DraggableItem.h"
#include "minigames/connect_fruit/FruitInfo.h"
#include "minigames/connect_fruit/GlobalEvents.h"
#include "minigames/connect_fruit/LevelManager.h"
#include "minigames/connect_fruit/SoundPlayTime.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/AppRuntime.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/io/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::core::Vector2;
using engine::prefs::Prefs;

// The fruit puzzle opened straight from the scene table (or after a launch, with the wallet).
class ConnectFruitScene : public testing_spine::SpineTest {
protected:
    // The wallet variant goes through Launch first, because the coin test needs
    // CoinsManager::instance to exist. The assertion inside a void helper ends just the helper, so
    // a failed load is reported but the calling test carries on.
    void Open(bool withWallet = false) {
        if (withWallet) {
            Launch();
            SwitchScene("ConnectFruit");
        } else {
            engine::core::SceneManager::LoadScene("ConnectFruit");
        }
        ASSERT_TRUE(RunUntilScene("ConnectFruit"));
        backend->RunSeconds(1.5);  // the loading overlay goes
        // Drops what the launch and the scene load have played, so a later Played sees sounds from
        // the test's own actions.
        backend->TakeStartedSounds();
    }
    LevelManager* Level() { return LevelManager::instance.Get(); }
    // Taps level button n (1-based) and waits for the fade to uncover the level.
    void Play(int n) {
        // Button names count from 1 while levelsButton is indexed from 0, so LevelButton9 is
        // levelsButton[8].
        ASSERT_TRUE(backend->Tap("LevelButton" + std::to_string(n)));
        backend->RunSeconds(1.5);
    }
    // Collects the rows afresh from the grid's children at every call, and gives an empty list
    // when there is no grid. The pointers are plain ones: fetch them again after a restart, a win
    // or ClearImageParent, since those replace or destroy the rows.
    std::vector<FruitInfo*> Rows() {
        std::vector<FruitInfo*> rows;
        GameObject* grid = Level()->FruitesParent.Get();
        for (int i = 0; grid && i < grid->childCount(); ++i) {
            rows.push_back(grid->GetChild(i)->GetComponent<FruitInfo>());
        }
        return rows;
    }
    static Vector2 Centre(DraggableItem* half) {
        // The result is dereferenced unchecked, so the half must have a place on the screen when
        // this is called.
        return *engine::AppRuntime::ScreenCentreOf(*half->gameObject());
    }
    // Presses at from, moves there in steps, releases.
    void Drag(Vector2 from, Vector2 to) {
        // The press gets a frame of its own before the first move, so that the scene sees a press
        // and then a drag rather than both at once.
        backend->PointerDown(from);
        backend->RunFrames(1);
        for (int i = 1; i <= 8; ++i) {
            // Going from (0,0) to (80,0) visits x = 10, 20 and so on up to 80; the last step has
            // factor 1 and lies exactly on the target before the release.
            backend->PointerMove(from + (to - from) * (static_cast<float>(i) / 8.0f));
            backend->RunFrames(1);
        }
        backend->PointerUp(to);
        backend->RunFrames(2);
    }
    // The right half of row a dropped on the right half of row b.
    void SwapRights(int a, int b) {
        // Both centres are worked out before Drag presses, so lifting the first half out of its
        // row cannot shift the target.
        Drag(Centre(Rows()[a]->RightDisplay.Get()), Centre(Rows()[b]->RightDisplay.Get()));
    }
    // Taps a button and lets its action run (a tenth of a second after the touch).
    void Press(const std::string& name) {
        ASSERT_TRUE(backend->Tap(name)) << name;
        backend->RunSeconds(0.2);
    }
    // Taking the sounds empties the list, so a second call right after this one finds nothing. Ask
    // for one clip per stretch of time.
    bool Played(const std::string& clip) {
        const auto sounds = backend->TakeStartedSounds();
        return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
    }
    // A missing text gives "(none)", which fails a comparison with a readable message; std::stoi
    // would throw on it.
    std::string Text(const engine::core::Ref<engine::ui::Text>& text) {
        return text ? text->text() : "(none)";
    }
};

TEST_F(ConnectFruitScene, OnlyTheLevelsCompletedSoFarAndTheNextOneAreOpen) {
    struct Case {
        bool stored;
        int completed;
        int open;  // buttons 1 .. open are interactable
    };
    // A stored count below 0 (a damaged preference) must not lock the first level.
    for (const Case c :
         {Case{false, 0, 1}, Case{true, 3, 4}, Case{true, -5, 1}, Case{true, 99, 12}}) {
        SCOPED_TRACE(c.completed);
        // The first case leaves the key absent rather than storing 0, so it covers the default of
        // a new player. Of the others, 3 opens buttons 1 to 4, and 99 is held to the twelve
        // buttons there are.
        if (c.stored) Prefs::SetInt("Completedlevel", c.completed);
        Open();
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(Level()->levelsButton[i]->interactable, i < c.open) << "button " << i + 1;
        }
        // The next round must start without this round's value, and Open loads the scene again so
        // the buttons are set from the new one.
        Prefs::DeleteKey("Completedlevel");
    }
}

TEST_F(ConnectFruitScene, ALevelShowsItsTitleItsRowsAndNoRowStartsWhole) {
    // Eight completed levels make button 9 the last open one; with fewer, the tap in Play would
    // meet a locked button.
    Prefs::SetInt("Completedlevel", 8);
    Open();
    Play(9);
    EXPECT_EQ(Text(Level()->LevelDisplay), "LEVEL-9");
    EXPECT_EQ(Text(Level()->LevelCompletedDisplay), "LEVEL\n9");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 8u);
    std::vector<int> lefts;
    for (FruitInfo* row : rows) {
        EXPECT_NE(row->LeftDisplay->ID, row->RightDisplay->ID);
        EXPECT_FALSE(row->CompareImage(false));
        lefts.push_back(row->LeftDisplay->ID);
    }
    // std::unique finds equal neighbours only, so the list is sorted first; getting end() back
    // means there was no duplicate.
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(std::unique(lefts.begin(), lefts.end()), lefts.end()) << "eight different fruits";
    // Despite its name this value falls as rows become whole: it starts at the number of rows and
    // reaches 0 on a win.
    EXPECT_EQ(Level()->CountCompleteLevel, 8);
    EXPECT_TRUE(Level()->GamePlayPage->activeSelf());
    EXPECT_FALSE(Level()->LevelsPage->activeSelf());
}

// The alternative generators keep the same contract: distinct fruits, no row starts whole.
TEST_F(ConnectFruitScene, EveryGeneratorFillsTheRowsWithNoRowWhole) {
    Prefs::SetInt("Completedlevel", 11);
    Open();
    Play(12);  // 12 rows of 14 fruits
    using Generator = bool (LevelManager::*)();
    for (Generator generate : {&LevelManager::GenerateImages1, &LevelManager::GenerateImages2,
                               &LevelManager::GenerateImages3}) {
        // One good fill proves little for a generator, so each is run twenty times over the same
        // twelve rows, sixty fills in all.
        for (int round = 0; round < 20; ++round) {
            ASSERT_TRUE((Level()->*generate)());
            std::vector<int> rights;
            for (FruitInfo* row : Rows()) {
                EXPECT_NE(row->LeftDisplay->ID, row->RightDisplay->ID);
                rights.push_back(row->RightDisplay->ID);
            }
            ASSERT_EQ(rights.size(), 12u);
            std::sort(rights.begin(), rights.end());
            EXPECT_EQ(std::unique(rights.begin(), rights.end()), rights.end());
        }
    }
    // Filling the rows is not enough: no run may have reported hitting its iteration limit on the
    // way.
    EXPECT_FALSE(Logged("Max iterations"));
}

TEST_F(ConnectFruitScene, ADoubleTapOpensTheLevelOnce) {
    Open();
    const auto centre = backend->ScreenCentreOf("LevelButton1");
    ASSERT_TRUE(centre);
    // Two taps take eight frames together, so the second arrives long before the 1.5 seconds that
    // Play allows for the fade are over.
    for (int i = 0; i < 2; ++i) {
        backend->PointerDown(*centre);
        backend->RunFrames(1);
        backend->PointerUp(*centre);
        backend->RunFrames(3);
    }
    backend->RunSeconds(2.0);
    // Loads are counted by their log line, because a second load that replaced the first would
    // still leave two rows and go unnoticed by the row count.
    int loads = 0;
    for (const auto& line : log.Lines())
        loads += line.text.find("level 1 with") != std::string::npos;
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(ConnectFruitScene, TheCountdownShowsWholeSecondsPausesAndEndsInTimesUp) {
    Open();
    Play(1);  // 30 s, of which the fade took about 1.1
    const int shown = std::stoi(Text(Level()->countdownDisplay));
    EXPECT_GE(shown, 28);
    EXPECT_LE(shown, 29);
    Press("PauseButton");
    const std::string paused = Text(Level()->countdownDisplay);
    backend->RunSeconds(5.0);
    EXPECT_EQ(Text(Level()->countdownDisplay), paused) << "paused time does not run";
    EXPECT_TRUE(Level()->PausePanel->activeSelf());
    Press("PauseContinueButton");  // continues 0.1 s after the touch, 0.1 s ago
    // Press has run 0.2 s, of which 0.1 s came after the continue. With 0.7 s more the new second
    // is 0.8 s old, so the number still stands; the next 0.3 s bring it to 1.1 s and it drops by
    // one.
    backend->RunSeconds(0.7);
    EXPECT_EQ(Text(Level()->countdownDisplay), paused) << "the interrupted second starts again";
    backend->RunSeconds(0.3);
    EXPECT_EQ(std::stoi(Text(Level()->countdownDisplay)), std::stoi(paused) - 1);

    backend->TakeStartedSounds();
    // At most 28 seconds are left here, so 30 are enough to reach zero whatever the fade took.
    backend->RunSeconds(30.0);
    EXPECT_TRUE(Logged("Time's up!"));
    EXPECT_EQ(Text(Level()->countdownDisplay), "0");
    EXPECT_TRUE(Level()->FailedPanel->activeSelf());
    EXPECT_TRUE(Played("Timeup"));
    EXPECT_FALSE(Level()->IsPlaying());
}

// After "Time's up!" the failed panel lies over the rows: a swap that would win does nothing.
TEST_F(ConnectFruitScene, NoLevelIsWonAfterTimesUpAndARestartBringsBackExactlyItsRows) {
    Open();
    Play(1);
    // One second more than the level's 30, so the failed panel is up before the swap is tried.
    backend->RunSeconds(31.0);
    ASSERT_TRUE(Level()->FailedPanel->activeSelf());
    SwapRights(0, 1);
    // Longer than the three seconds a win waits before its panel, so a win wrongly accepted would
    // have shown by now.
    backend->RunSeconds(4.0);
    EXPECT_EQ(Level()->CountCompleteLevel, 2);
    EXPECT_FALSE(Level()->WinnerPanel->activeSelf());
    // Progress is stored at the moment of winning, so the absent key shows that the win was never
    // counted, not merely that its panel stayed hidden.
    EXPECT_FALSE(Prefs::HasKey("Completedlevel"));

    Press("FailedRestartButton");
    backend->RunSeconds(1.5);
    EXPECT_EQ(Rows().size(), 2u) << "the old rows are gone before the new ones are made";
    EXPECT_FALSE(Level()->FailedPanel->activeSelf());
    EXPECT_TRUE(Level()->IsPlaying());
    EXPECT_EQ(Level()->CountCompleteLevel, 2);
}

TEST_F(ConnectFruitScene, OneSwapWinsTheFirstLevelPaysOneCoinAndStoresProgressBeforeTheWait) {
    Open(/*withWallet=*/true);
    // Launch may leave coins in the wallet, so the test compares with the balance at this point
    // and not with a fixed number.
    const int before = CoinsManager::instance->CurrentScore;
    Play(1);
    backend->TakeStartedSounds();
    // The level has two rows with their right halves crossed, so one exchange completes both.
    SwapRights(0, 1);
    // Both rows are whole at once: the row that took the dragged half pays, the other not.
    EXPECT_EQ(Level()->CountCompleteLevel, 0);
    for (FruitInfo* row : Rows()) EXPECT_TRUE(row->isOver);
    EXPECT_EQ(CoinsManager::instance->CurrentScore, before + 1);
    EXPECT_TRUE(Played("ValidDrop"));
    EXPECT_EQ(Prefs::GetInt("Completedlevel"), 1) << "stored before the three seconds";
    EXPECT_FALSE(Level()->WinnerPanel->activeSelf());

    // Just past the three-second wait. The panel is up now, and the stars get their own two
    // seconds below to grow to full scale.
    backend->RunSeconds(3.1);
    EXPECT_TRUE(Level()->WinnerPanel->activeSelf());
    backend->RunSeconds(2.0);
    for (const auto& star : Level()->Stars)
        EXPECT_FLOAT_EQ(star->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(Played("starSound"));
    EXPECT_TRUE(Rows().empty()) << "the rows go once the stars are out";
    EXPECT_EQ(Text(Level()->CoinsScore), std::to_string(before + 1));

    // Replaying the level never lowers the progress; Next opens level 2.
    Prefs::SetInt("Completedlevel", 5);
    Press("WinnerNextButton");
    backend->RunSeconds(1.5);
    EXPECT_EQ(Text(Level()->LevelDisplay), "LEVEL-2");
    // The Next button fills the grid anew: level 2 has three rows where level 1 had two.
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ConnectFruitScene, AReleasedHalfGoesBackAndAHalfMidDragLeavesItsRowIncomplete) {
    Open();
    Play(1);
    FruitInfo* row = Rows()[0];
    // Row and half can be kept as plain pointers for the whole test, since nothing here clears the
    // rows.
    DraggableItem* right = row->RightDisplay.Get();
    const Vector2 home = Centre(right);
    backend->TakeStartedSounds();
    backend->PointerDown(home);
    backend->RunFrames(1);
    backend->PointerMove(home + Vector2{0, 200});
    backend->RunFrames(1);
    EXPECT_TRUE(right->isDraging);
    EXPECT_EQ(row->ParentDisplay->childCount(), 1) << "the dragged half is lifted out";
    EXPECT_FALSE(row->CompareImage(false));
    // Time runs out while the half is held: it goes back at once and ignores the finger.
    Level()->StopCountDown();
    // Calling this directly, with the countdown stopped, ends the level in mid-drag without
    // waiting 30 seconds. No frame runs before the next checks, so the half must be back by the
    // time the call returns.
    Level()->Timesup();
    EXPECT_TRUE(Logged("Force EndDrag"));
    EXPECT_EQ(row->ParentDisplay->childCount(), 2);
    // The right half is the second child. Put back at index 0 it would swap places with the left
    // half.
    EXPECT_EQ(right->gameObject()->GetSiblingIndex(), 1);
    // The finger is still down, and its further moves and release must not pick the half up again
    // or drop it elsewhere.
    backend->PointerMove(home + Vector2{0, -600});
    backend->RunFrames(1);
    backend->PointerUp(home + Vector2{0, -600});
    backend->RunFrames(2);
    EXPECT_EQ(right->transform()->parent()->gameObject(), row->ParentDisplay.Get());
    EXPECT_EQ(Level()->CountCompleteLevel, 2);
}

// A half held on the top layer when the rows are cleared goes with them, instead of staying
// on the screen over the next page.
TEST_F(ConnectFruitScene, ClearingTheRowsTakesAHeldHalfAlong) {
    Open();
    Play(1);
    DraggableItem* right = Rows()[0]->RightDisplay.Get();
    // The Ref turns empty when the half is destroyed, which the plain pointer cannot show; after
    // the clearing, only the Ref may be used.
    const engine::core::Ref<DraggableItem> held(right);
    const Vector2 home = Centre(right);
    backend->PointerDown(home);
    backend->RunFrames(1);
    backend->PointerMove(home + Vector2{0, 150});
    backend->RunFrames(1);
    ASSERT_TRUE(right->isDraging);
    Level()->ClearImageParent();
    // The check waits a frame, so it also holds if destruction is put off to the end of the frame.
    backend->RunFrames(1);
    EXPECT_FALSE(held) << "the lifted half is destroyed with its row";
    // The press outlives its half, so this release has to pass without a target.
    backend->PointerUp(home);
    backend->RunFrames(1);
}

TEST_F(ConnectFruitScene, LeavingClearsTheInstancesAndTheSubscriptions) {
    Prefs::SetInt("Completedlevel", 1);
    Open();
    Play(2);
    // Shows that the level did subscribe; otherwise the zero at the end would prove nothing.
    EXPECT_GT(GlobalEvents::HandlerCount(), 0);
    Press("PauseButton");
    Press("PauseLevelsButton");
    backend->RunSeconds(1.5);
    EXPECT_TRUE(Level()->LevelsPage->activeSelf());
    EXPECT_TRUE(Rows().empty());
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    EXPECT_FALSE(LevelManager::instance);
    EXPECT_FALSE(ConnectFruitSound::instance);
    EXPECT_EQ(GlobalEvents::HandlerCount(), 0);
}

TEST_F(ConnectFruitScene, ADelayedSoundPlaysAfterItsWaitAndRepeatsWhenLooping) {
    Open();
    auto clip = engine::io::Resources::LoadAudioClip("Sounds/starSound");
    ASSERT_TRUE(clip);
    for (bool looping : {false, true}) {
        GameObject* object = GameObject::Create("Delayed");
        object->AddComponent<engine::audio::AudioSource>();
        auto* delayed = object->AddComponent<SoundPlayTime>();
        // The fields are set before a frame runs, so the component sees them when it first
        // updates.
        delayed->sound01 = clip;
        delayed->waitTime = 1.0f;
        delayed->loopCheck = looping;
        delayed->loopWaitTime = 2.0f;
        backend->TakeStartedSounds();
        // Checks fall at 0.9, 1.1 and 3.1 s after creation. The first play is due at 1.0 and the
        // repeat at 1.0 + 2.0 = 3.0, so each one is bracketed.
        backend->RunSeconds(0.9);
        EXPECT_FALSE(Played("starSound"));
        backend->RunSeconds(0.2);
        EXPECT_TRUE(Played("starSound")) << "after waitTime";
        backend->RunSeconds(2.0);
        EXPECT_EQ(Played("starSound"), looping) << "again loopWaitTime later only when looping";
        EXPECT_EQ(object->GetComponent<SoundPlayTime>() != nullptr, looping)
            << "a single play removes the component";
        engine::core::Object::Destroy(object);
    }
}

TEST_F(ConnectFruitScene, DropIsSkippedRightAfterValidDropAndMutingKeepsThePreviousSound) {
    Open();
    ConnectFruitSound* sound = ConnectFruitSound::instance.Get();
    ASSERT_NE(sound, nullptr);
    using Sounds = ConnectFruitSound::Sounds;
    sound->PlaySound(Sounds::ValidDrop);
    backend->RunFrames(1);
    backend->TakeStartedSounds();
    // The ValidDrop just before swallows this Drop. The swallowing is used up by it, so the same
    // request below is heard.
    sound->PlaySound(Sounds::Drop);
    backend->RunFrames(1);
    EXPECT_FALSE(Played("Drop"));
    sound->PlaySound(Sounds::Drop);
    backend->RunFrames(1);
    EXPECT_TRUE(Played("Drop")) << "skipped once only";
    // True means muted here, and it is stored as the text "True".
    sound->SoundOn(true);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "True");
    sound->PlaySound(Sounds::Winner);
    // A muted request leaves prevSound alone, so the skip rule keeps judging by the last sound
    // that was really played.
    EXPECT_EQ(sound->prevSound, Sounds::Drop);
    backend->RunFrames(1);
    EXPECT_FALSE(Played("Winner"));
}

}  // namespace
}  // namespace colorwood
