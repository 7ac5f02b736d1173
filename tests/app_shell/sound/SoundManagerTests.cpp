#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_shell/sound/CustomToggle.h"
#include "app_shell/sound/SoundManager.h"
#include "app_shell/sound/SoundOnClick.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/audio/WavBuilder.h"
#include "tests/platform/io/TempFolder.h"

namespace colorwood {
namespace {

using engine::audio::Mixer;
using engine::core::Engine;
using engine::core::GameObject;
using engine::core::LogCapture;
using engine::io::Directory;
using engine::io::File;
using engine::io::Resources;
using engine::prefs::Prefs;

constexpr double kStep = 1.0 / 60.0;
// Clips are written and mixed at the same rate, so one output frame stands for one source sample
// and a level reaches the output unchanged.
constexpr int kRate = 1000;

// The clip resource names, one per clip field, as the content tools write them.
const char* const kClipNames[] = {
    "OpenCategory",  "OpenScene",    "RightAnswer",      "WroungAnswer",     "ClickButton",
    "CollectCoins",  "BuyItem",      "AskYourParent",    "onClickSound",     "onClickSound2",
    "onClickSound3", "Close",        "RateUs",           "MoreGame",         "WinSound",
    "Valide",        "Undo",         "ByNumberGameOver", "ByNumberOnFill",   "ByNumberOnClickColor",
    "OnFill",        "OnBrush",      "PhotoSaved",       "OnFinishDrawring", "FillMode",
    "BrushMode",     "PatternMode",  "MagnifyGlass",     "StickersMode",     "ColorMode",
    "GlitterMode",   "ShareYourArt", "SaveYourArt",      "TrashBin",
};

// A WAV of constant 16-bit samples at 1000 Hz, so one mixed output frame shows which voices
// sound.
std::vector<std::uint8_t> Wav(double seconds, std::int16_t level) {
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 0.5 s gives
    // 500.5, which becomes 500 frames.
    const int frames = static_cast<int>(seconds * kRate + 0.5);
    std::vector<std::uint8_t> data;
    for (int i = 0; i < frames; ++i) {
        // WAV samples are little-endian, so the low byte goes first: level 1000 is 0x03E8 and is
        // stored as E8, then 03.
        data.push_back(static_cast<std::uint8_t>(level & 0xFF));
        data.push_back(static_cast<std::uint8_t>((level >> 8) & 0xFF));
    }
    return MakeWav(1, 1, kRate, 16, data);
}

// A resource folder with every clip (1 s at level 1000) and praise lines, a preference file, a
// mixer and an engine: what the app gives the sound manager. The mixer outlives the engine.
class SoundManagerTest : public ::testing::Test {
protected:
    // The clips are written before any test can create a manager, since files added later would
    // not reach its clip fields. The engine comes last, when resources and preferences are ready
    // for the objects that will live in it.
    void SetUp() override {
        engine::core::Log::SetEcho(false);
        // A fixed seed makes the random choice of praise lines repeat from run to run, so the
        // tests that count the chosen lines do not vary.
        engine::core::Random::InitState(7);
        m_resources = m_temp / "resources";
        ASSERT_TRUE(Directory::Create(m_resources + "/Sounds/Voice"));
        for (const char* name : kClipNames) PutClip(std::string("Sounds/") + name, 1.0, 1000);
        // Praise lines are shorter and louder than effects: a level of 3000 is a line alone, 4000
        // a line over an effect.
        for (int n = 1; n <= 3; ++n) PutClip("Sounds/Voice/" + std::to_string(n), 0.5, 3000);
        Resources::SetRoot(m_resources);
        Prefs::Open(m_temp / "prefs.json");
        StartEngine();
    }
    // The engine goes first, so its objects are destroyed while the preferences and the mixer
    // still exist. The resource root and the log echo are shared by the whole process and are set
    // back for the tests that follow.
    void TearDown() override {
        m_engine.reset();
        Prefs::Close();
        Resources::SetRoot("");
        engine::core::Log::SetEcho(true);
    }

    // Takes the path without its extension, the same form that Resources::LoadAudioClip gets. A
    // failed ASSERT leaves just this helper; the caller runs on with the test already marked as
    // failed.
    void PutClip(const std::string& path, double seconds, std::int16_t level) {
        ASSERT_TRUE(File::WriteAllBytes(m_resources + "/" + path + ".wav", Wav(seconds, level)));
    }
    // A process start: a fresh engine (the previous one and its objects are gone).
    void StartEngine() {
        // Needed before the assignment below: make_unique builds the new engine before the pointer
        // lets go of the old one, so without this line two engines would exist for a moment.
        m_engine.reset();
        m_engine = std::make_unique<Engine>();
    }
    // The preference store as a later run of the app reads it back from its file.
    void RestartApp() {
        // The old engine is destroyed while the store is still open, in case its objects touch it
        // on their way out. Managers from before the call are gone afterwards, so a test has to
        // create a new one.
        StartEngine();
        Prefs::Close();
        Prefs::Open(m_temp / "prefs.json");
    }
    // The component is awake when this returns, with its clips loaded, unless a ConstructionScope
    // is open around the call. The engine's object owns it, so the pointer is not to be deleted.
    SoundManager* NewManager() {
        return GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    // Both clocks take the same step. If just one moved, a clip could end without its player being
    // removed, or the other way round.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            m_engine->Frame(kStep);
            m_mixer.Advance(kStep);
        }
    }
    // The left channel of the next mixed frame: the sum of what sounds now.
    int MixedLevel() {
        // Two values are one stereo frame, 1 ms at kRate, so asking for the level hardly moves the
        // clips forward.
        std::array<std::int16_t, 2> out{};
        m_mixer.Mix(out, kRate);
        return out[0];
    }
    // Taking the names also empties the list, so a second call right after the first returns
    // nothing. That is how tests tell a new start from an earlier one.
    std::vector<std::string> Started() { return m_mixer.TakeStartedClips(); }

    engine::io::testing::TempFolder m_temp;
    std::string m_resources;
    Mixer m_mixer;
    // Declared after the mixer because members are destroyed in reverse order; the engine's
    // players are gone before the mixer they play on.
    std::unique_ptr<Engine> m_engine;
};

// A stand-in for the home screen's toggle: it fires its listeners only when its value changes.
struct FakeToggle {
    bool isOn = false;
    std::vector<std::function<void(bool)>> listeners;
    // Counts real changes; a Set to the present value returns before it gets here.
    int changes = 0;

    // Packs the toggle as two functions, one that adds a listener and one that sets the value.
    // Both hold a pointer to this object, so it has to stay where it is for as long as the manager
    // may call them.
    MuteSwitch Switch() {
        return {[this](std::function<void(bool)> fn) { listeners.push_back(std::move(fn)); },
                [this](bool on) { Set(on); }};
    }
    void Set(bool on) {
        // Staying silent here matters: a switch that already matches the stored state must not
        // reach the manager's listener, which would play Close.
        if (on == isOn) return;
        // The value changes before the listeners run, so a listener that sets the same value again
        // stops at the check above instead of recursing.
        isOn = on;
        ++changes;
        for (auto& fn : listeners) fn(on);
    }
};

// The rows stand in the order of the enum. Each round plays one sound and checks its clip by name,
// by level and through ClipFor.
TEST_F(SoundManagerTest, EachSoundPlaysItsClip) {
    SoundManager* manager = NewManager();
    const std::pair<Sound, const char*> table[] = {
        {Sound::Click, "onClickSound"},
        {Sound::Click2, "onClickSound2"},
        {Sound::Click3, "onClickSound3"},
        {Sound::Close, "Close"},
        {Sound::MoreGame, "MoreGame"},
        {Sound::RateUs, "RateUs"},
        {Sound::OnFill, "OnFill"},
        {Sound::OnBrush, "OnBrush"},
        {Sound::FinishDrawing, "OnFinishDrawring"},
        {Sound::MagnifyGlass, "MagnifyGlass"},
        {Sound::PhotoSaved, "PhotoSaved"},
        {Sound::OpenCategory, "OpenCategory"},
        {Sound::OpenScene, "OpenScene"},
        {Sound::RightAnswer, "RightAnswer"},
        {Sound::WroungAnswer, "WroungAnswer"},
        {Sound::ClickButton, "ClickButton"},
        {Sound::Valide, "Valide"},
        {Sound::Undo, "Undo"},
        {Sound::Win, "WinSound"},
        {Sound::FillMode, "FillMode"},
        {Sound::BrushMode, "BrushMode"},
        {Sound::PatternMode, "PatternMode"},
        {Sound::GlitterMode, "GlitterMode"},
        {Sound::StickersMode, "StickersMode"},
        {Sound::ColorMode, "ColorMode"},
        {Sound::ShareYourArt, "ShareYourArt"},
        {Sound::SaveYourArt, "SaveYourArt"},
        {Sound::TrashBin, "TrashBin"},
        {Sound::CollectCoins, "CollectCoins"},
        {Sound::AskYourParent, "AskYourParent"},
        {Sound::ByNumberGameOver, "ByNumberGameOver"},
        {Sound::ByNumberOnFill, "ByNumberOnFill"},
        {Sound::ByNumberOnClickColor, "ByNumberOnClickColor"},
        {Sound::BuyItem, "BuyItem"},
    };
    // Together with the check of value against index below, this proves that each value from 0 to
    // kSoundCount - 1 has exactly one row. A raised kSoundCount without a new row does not
    // compile.
    static_assert(static_cast<int>(std::size(table)) == kSoundCount);
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto [sound, clip] = table[i];
        EXPECT_EQ(static_cast<int>(sound), static_cast<int>(i)) << clip;
        // The effect of the round before has played for only about half of its 1 s here, so a
        // level of 1000 rather than 2000 shows that the shared player cut it.
        manager->PlaySfx(sound);
        const std::vector<std::string> started = Started();
        ASSERT_FALSE(started.empty()) << clip;
        EXPECT_EQ(started.front(), clip);
        // The by-number jingle brings a praise line with it; everything else is one clip.
        EXPECT_EQ(started.size(), sound == Sound::ByNumberGameOver ? 2u : 1u) << clip;
        // On the shared player: only this clip sounds (besides the by-number praise line).
        EXPECT_EQ(MixedLevel(), sound == Sound::ByNumberGameOver ? 4000 : 1000) << clip;
        ASSERT_TRUE(manager->ClipFor(sound));
        EXPECT_EQ(manager->ClipFor(sound)->name(), clip);
        RunFrames(31);  // the praise line's own player is done after half a second
    }
    // One below the first value, one past the last and one far outside. Such values must neither
    // play nor return a clip.
    for (int value : {-1, kSoundCount, 100}) {
        manager->PlaySfx(static_cast<Sound>(value));
        EXPECT_TRUE(Started().empty()) << value;
        EXPECT_FALSE(manager->ClipFor(static_cast<Sound>(value))) << value;
    }
}

TEST_F(SoundManagerTest, TheSharedPlayerCutsTheSoundBefore) {
    SoundManager* manager = NewManager();
    // Written after the manager loaded its clips, so the test loads it itself. Its level of 8000
    // stands out: 9000 would mean that Close still sounds under it.
    PutClip("Sounds/Loud", 1.0, 8000);
    const AudioClipRef loud = Resources::LoadAudioClip("Sounds/Loud");
    manager->CreatGameSound(manager->Close);
    manager->CreatGameSound(loud);
    EXPECT_EQ(MixedLevel(), 8000);
    ASSERT_TRUE(manager->gm);
    EXPECT_EQ(manager->gm->name(), "Sound1");
    EXPECT_EQ(manager->gm->parent(), manager->gameObject());
    manager->CreatGameSound(nullptr);
    EXPECT_EQ(MixedLevel(), 8000);  // a missing clip leaves the player alone
    EXPECT_EQ(manager->gameObject()->childCount(), 1);

    // A player someone destroyed is not reused in the frame it goes away.
    engine::core::Object::Destroy(manager->gm.Get());
    manager->CreatGameSound(manager->Close);
    // The frame completes the removal of the destroyed player. Had Close been started on that one,
    // the level would now be 0.
    RunFrames(1);
    EXPECT_EQ(MixedLevel(), 1000);
    EXPECT_EQ(manager->gameObject()->childCount(), 1);
}

TEST_F(SoundManagerTest, OwnPlayersOverlapAndGoAwayWhenTheirClipEnds) {
    SoundManager* manager = NewManager();
    manager->CreatGameSound(manager->Close);
    manager->CreateAndDestory(manager->Valide);
    manager->CreateAndDestory(manager->Undo);
    manager->CreateAndDestory(nullptr);
    // The shared player and the two own players give 1000 each. The null clip adds neither a level
    // nor a child object.
    EXPECT_EQ(MixedLevel(), 3000);
    EXPECT_EQ(manager->gameObject()->childCount(), 3);
    EXPECT_TRUE(GameObject::Find("SoundManager/Sound2"));
    RunFrames(61);  // the clips last 1 s
    EXPECT_FALSE(GameObject::Find("SoundManager/Sound2"));
    // The child that remains is the shared player: its object is kept for the next sound although
    // its clip has ended too.
    EXPECT_EQ(manager->gameObject()->childCount(), 1);
}

TEST_F(SoundManagerTest, TheLoopPlayerLoopsUntilDestroyed) {
    SoundManager* manager = NewManager();
    manager->CreatLoopSound(manager->OnBrush);
    RunFrames(150);  // two and a half lengths
    EXPECT_EQ(MixedLevel(), 1000);
    ASSERT_TRUE(manager->loopgm);
    EXPECT_EQ(manager->loopgm->name(), "Loop Sound");
    // Kept to show that a second loop reuses the same object and just changes its clip.
    const GameObject* first = manager->loopgm.Get();
    manager->CreatLoopSound(manager->OnFill);
    EXPECT_EQ(manager->loopgm.Get(), first);
    EXPECT_EQ(MixedLevel(), 1000);  // the new loop replaced the old one
    // OnBrush wrapped around twice in 2.5 s but is listed once, so a repeat within a loop is not
    // reported as a start.
    EXPECT_EQ(Started(), (std::vector<std::string>{"OnBrush", "OnFill"}));

    manager->DestorySound();
    // The sound stops and loopgm is cleared at once, before a frame has run, although the object
    // itself goes away later.
    EXPECT_EQ(MixedLevel(), 0);
    EXPECT_FALSE(manager->loopgm);
    // Starting a loop again in the same frame makes a new player, not the one going away.
    manager->CreatLoopSound(manager->OnFill);
    RunFrames(1);
    ASSERT_TRUE(manager->loopgm);
    EXPECT_EQ(MixedLevel(), 1000);
    manager->DestorySound();
    // The second call finds no loop player and must do nothing.
    manager->DestorySound();
    RunFrames(1);
    EXPECT_FALSE(GameObject::Find("Loop Sound"));
}

TEST_F(SoundManagerTest, MuteSilencesEffectsButNotDirectCalls) {
    SoundManager* manager = NewManager();
    // The argument is the mute state, not the sound state: true mutes, false makes effects audible
    // again.
    manager->SoundOn(true);
    EXPECT_TRUE(manager->Muet);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "True");
    EXPECT_TRUE(Started().empty());
    for (int value = 0; value < kSoundCount; ++value) manager->PlaySfx(static_cast<Sound>(value));
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(MixedLevel(), 0);
    // Muting acts on PlaySfx; a direct call to the shared player does not look at Muet and is
    // still heard.
    manager->CreatGameSound(manager->Valide);
    EXPECT_EQ(Started(), std::vector<std::string>{"Valide"});

    manager->SoundOn(false);
    EXPECT_FALSE(manager->Muet);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "False");
    // Leaving the mute state plays Close once, while entering it above started nothing.
    EXPECT_EQ(Started(), std::vector<std::string>{"Close"});
    manager->PlaySfx(Sound::Click);
    EXPECT_EQ(Started(), std::vector<std::string>{"onClickSound"});
}

TEST_F(SoundManagerTest, FirstStartIsNotMutedAndStoresFalse) {
    SoundManager* manager = NewManager();
    // Creating a manager does not write the key. The stored state comes into being in Setup.
    EXPECT_FALSE(Prefs::HasKey("SoundStatut"));
    FakeToggle toggle;
    manager->Setup(toggle.Switch());
    EXPECT_FALSE(manager->Muet);
    EXPECT_FALSE(toggle.isOn);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "False");
    EXPECT_EQ(toggle.listeners.size(), 1u);
    // The toggle was off already, so setting it changed nothing and its listener did not play
    // Close.
    EXPECT_TRUE(Started().empty());
}

TEST_F(SoundManagerTest, MuteSurvivesARestart) {
    {
        SoundManager* manager = NewManager();
        FakeToggle toggle;
        manager->Setup(toggle.Switch());
        // Goes through the listener that Setup added, so the manager mutes and stores the state
        // without a direct call from the test.
        toggle.Set(true);  // the child mutes
        EXPECT_TRUE(manager->Muet);
    }
    RestartApp();
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "True");
    SoundManager* manager = NewManager();
    EXPECT_FALSE(manager->Muet);  // until the home screen restores it
    FakeToggle toggle;
    manager->Setup(toggle.Switch());
    EXPECT_TRUE(manager->Muet);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(Started().empty());
    manager->PlaySfx(Sound::Click);
    EXPECT_TRUE(Started().empty());

    // Unmuting plays Close once and is remembered too.
    toggle.Set(false);
    EXPECT_EQ(Started(), std::vector<std::string>{"Close"});
    RestartApp();
    SoundManager* again = NewManager();
    // Without a switch Setup still restores the state from the store.
    again->Setup();
    EXPECT_FALSE(again->Muet);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "False");
}

// The stored value wins over the switch. Setup turns the switch off, that change reaches the
// manager's listener, and unmuting plays the one Close. This works because the listener is
// attached before the value is set.
TEST_F(SoundManagerTest, ASwitchAuthoredOnIsTurnedOffWithOneCloseWhenSoundIsOn) {
    Prefs::SetString("SoundStatut", "False");
    SoundManager* manager = NewManager();
    FakeToggle toggle;
    toggle.isOn = true;
    manager->Setup(toggle.Switch());
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(manager->Muet);
    EXPECT_EQ(toggle.changes, 1);
    EXPECT_EQ(Started(), std::vector<std::string>{"Close"});
}

TEST_F(SoundManagerTest, PraiseComesWithTheThirdFinishedDrawingThenEverySecond) {
    SoundManager* manager = NewManager();
    ASSERT_EQ(manager->VoiceOnFinishDrawing.size(), 3u);
    std::vector<bool> praised;
    for (int drawing = 1; drawing <= 9; ++drawing) {
        manager->PlaySfx(Sound::FinishDrawing);
        const std::vector<std::string> started = Started();
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.front(), "OnFinishDrawring");
        praised.push_back(started.size() == 2);
        // The praise line cuts the chime on the shared player.
        EXPECT_EQ(MixedLevel(), praised.back() ? 3000 : 1000) << drawing;
    }
    EXPECT_EQ(praised,
              (std::vector<bool>{false, false, true, false, true, false, true, false, true}));

    // Muted drawings do not count.
    manager->SoundOn(true);
    // The ninth drawing brought a line and left the counter at 2. The odd number of drawings is
    // needed here: counted, five would end at 1, whereas four would bring the counter back to 2
    // and the check would see nothing.
    for (int i = 0; i < 5; ++i) manager->PlaySfx(Sound::FinishDrawing);
    EXPECT_EQ(manager->RateBetweenSound, 2);
}

TEST_F(SoundManagerTest, PraiseLinesAreChosenFromAllOfThem) {
    SoundManager* manager = NewManager();
    std::set<std::string> heard;
    // At 1 the counter runs out with the next drawing, so the first round already brings a line.
    manager->RateBetweenSound = 1;
    for (int i = 0; i < 60; ++i) {
        manager->PlaySfx(Sound::FinishDrawing);  // praise every second drawing
        for (const std::string& clip : Started()) heard.insert(clip);
    }
    // Comparing whole sets also fails on a clip that should not have been played.
    EXPECT_EQ(heard, (std::set<std::string>{"OnFinishDrawring", "1", "2", "3"}));
}

TEST_F(SoundManagerTest, ACompletedPictureNeverGetsTheFirstPraiseLine) {
    SoundManager* manager = NewManager();
    std::map<std::string, int> lines;
    for (int i = 0; i < 40; ++i) {
        manager->PlaySfx(Sound::ByNumberGameOver);
        const std::vector<std::string> started = Started();
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(started[0], "ByNumberGameOver");
        ++lines[started[1]];
        // The line has a player of its own: the jingle goes on under it.
        EXPECT_EQ(MixedLevel(), 1000 + 3000);
        // Lets the line of 0.5 s end. Otherwise it would still sound in the next round and the
        // level would be 7000 instead of 4000.
        RunFrames(31);
    }
    EXPECT_EQ(lines.count("1"), 0u);
    EXPECT_GT(lines["2"], 0);
    EXPECT_GT(lines["3"], 0);
}

TEST_F(SoundManagerTest, WithOnePraiseLineACompletedPicturePlaysOnlyTheJingle) {
    SoundManager* manager = NewManager();
    // The choice for a completed picture leaves out the first line, so a list of one offers
    // nothing to choose, just like the empty list below.
    manager->VoiceOnFinishDrawing.resize(1);
    manager->PlaySfx(Sound::ByNumberGameOver);
    EXPECT_EQ(Started(), std::vector<std::string>{"ByNumberGameOver"});
    manager->VoiceOnFinishDrawing.clear();
    manager->PlaySfx(Sound::ByNumberGameOver);
    EXPECT_EQ(Started(), std::vector<std::string>{"ByNumberGameOver"});
    // Without lines a finished drawing still counts down but only chimes.
    for (int i = 0; i < 3; ++i) manager->PlaySfx(Sound::FinishDrawing);
    EXPECT_EQ(Started(), (std::vector<std::string>(3, "OnFinishDrawring")));
    EXPECT_EQ(manager->RateBetweenSound, 2);
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsState) {
    SoundManager* first = NewManager();
    first->SoundOn(true);
    // A value set by hand, so that a reset by the second manager would show.
    first->RateBetweenSound = 1;
    first->CreatGameSound(first->Valide);
    const auto player = first->gm;
    Started();
    {
        LogCapture capture;
        SoundManager* second = NewManager();
        EXPECT_TRUE(capture.Lines().empty());  // the copy loads nothing
        // The reference turns false once the object is gone. A plain pointer could not be tested
        // after the frame that removes it.
        const engine::core::Ref<GameObject> copy(second->gameObject());
        RunFrames(1);
        EXPECT_FALSE(copy);
    }
    EXPECT_EQ(SoundManager::instance.Get(), first);
    EXPECT_TRUE(first->Muet);
    EXPECT_EQ(first->RateBetweenSound, 1);
    EXPECT_EQ(first->gm, player);
    EXPECT_EQ(MixedLevel(), 1000);  // its player still sounds
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "True");
}

TEST_F(SoundManagerTest, MissingClipsAreLoggedAndPlayNothing) {
    ASSERT_TRUE(File::Delete(m_resources + "/Sounds/Close.wav"));
    ASSERT_TRUE(File::Delete(m_resources + "/Sounds/TrashBin.wav"));
    ASSERT_TRUE(Directory::Delete(m_resources + "/Sounds/Voice"));
    // Must start before the manager is made, because the messages are written while the clips
    // load.
    LogCapture capture;
    SoundManager* manager = NewManager();
    EXPECT_EQ(capture.Count("Sounds/Close"), 1u);
    EXPECT_EQ(capture.Count("Sounds/TrashBin"), 1u);
    // There are 34 clip fields and two files were deleted, which leaves 32; the praise lines went
    // with their folder.
    EXPECT_TRUE(capture.Contains("32 of 34 clips, 0 praise lines"));
    EXPECT_TRUE(manager->VoiceOnFinishDrawing.empty());
    manager->PlaySfx(Sound::Close);
    manager->PlaySfx(Sound::TrashBin);
    // Unmuting would play Close, whose clip is missing, so this path has to stay silent as well.
    manager->SoundOn(false);
    EXPECT_TRUE(Started().empty());
    manager->PlaySfx(Sound::Undo);
    EXPECT_EQ(Started(), std::vector<std::string>{"Undo"});
}

TEST_F(SoundManagerTest, ClipsSetBeforeAwakeAreKept) {
    const auto own = std::make_shared<engine::audio::AudioClip>(
        "MyClose", 1, kRate, std::vector<std::int16_t>(100, 500));
    SoundManager* manager = nullptr;
    {
        // While the scope is open the component is not yet awake, so the fields set inside it are
        // there when loading begins. Loading fills just the fields that are still empty: Close
        // keeps its clip, Valide gets the one from the file.
        engine::core::ConstructionScope scope;
        manager = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        manager->Close = own;
        manager->VoiceOnFinishDrawing = {own};
    }
    manager->PlaySfx(Sound::Close);
    manager->PlaySfx(Sound::Valide);
    EXPECT_EQ(Started(), (std::vector<std::string>{"MyClose", "Valide"}));
    EXPECT_EQ(manager->VoiceOnFinishDrawing.size(), 1u);
}

TEST_F(SoundManagerTest, SoundOnClickPlaysItsEffectThroughTheManager) {
    // Made before the manager, so the control has to find it at the time of the call and cannot
    // rely on one found at its creation.
    auto* control = GameObject::Create("UndoButton")->AddComponent<SoundOnClick>();
    control->sound = Sound::Undo;
    control->MakeSound();  // no manager yet: nothing, no failure
    EXPECT_TRUE(Started().empty());
    SoundManager* manager = NewManager();
    control->MakeSound();
    EXPECT_EQ(Started(), std::vector<std::string>{"Undo"});
    // The control goes through PlaySfx, so muting the manager silences it without the control
    // knowing.
    manager->SoundOn(true);
    control->MakeSound();
    EXPECT_TRUE(Started().empty());
}

TEST_F(SoundManagerTest, SoundOnClickSoundsAtEveryClickOfItsButton) {
    NewManager();
    GameObject* object = GameObject::Create("BackButton");
    object->AddComponent<engine::ui::RectTransform>();
    auto* button = object->AddComponent<engine::ui::Button>();
    object->AddComponent<SoundOnClick>()->sound = Sound::Close;
    RunFrames(1);  // Start connects the button
    // Two presses within one frame are two clicks and start the clip twice.
    button->Press();
    button->Press();
    EXPECT_EQ(Started(), (std::vector<std::string>{"Close", "Close"}));
}

TEST_F(SoundManagerTest, SetupDrivesTheHomeScreensToggle) {
    Prefs::SetString("SoundStatut", "True");
    SoundManager* manager = NewManager();
    GameObject* object = GameObject::Create("SoundButton");
    object->AddComponent<engine::ui::RectTransform>();
    auto* toggle = object->AddComponent<engine::ui::Toggle>();
    manager->Setup(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(manager->Muet);
    // Changing the value from code notifies the listeners, which is how the manager learns of it.
    toggle->SetIsOn(false);
    EXPECT_FALSE(manager->Muet);
    EXPECT_EQ(Prefs::GetString("SoundStatut"), "False");
    EXPECT_EQ(Started(), std::vector<std::string>{"Close"});

    // The home screen goes away with its toggle; the manager stays and a null switch is fine.
    engine::core::Object::Destroy(object);
    RunFrames(1);
    // The cast picks the overload that takes a Toggle.
    manager->Setup(static_cast<engine::ui::Toggle*>(nullptr));
    EXPECT_FALSE(manager->Muet);
}

TEST_F(SoundManagerTest, CustomToggleHidesItsImageWhileMutedAndStaysTappable) {
    struct Case {
        const char* what;
        // Empty means that the key is absent, which is a different case from a stored "False".
        std::optional<std::string> stored;
        bool imageShown;
    };
    const Case cases[] = {
        {"first start", std::nullopt, true},
        {"stored muted", "True", false},
        {"stored sound on", "False", true},
    };
    for (const Case& c : cases) {
        if (c.stored) {
            Prefs::SetString("SoundStatut", *c.stored);
        } else {
            // The cases share one store, so a value left by an earlier case has to be removed.
            Prefs::DeleteKey("SoundStatut");
        }
        GameObject* object = GameObject::Create("SoundToggle");
        object->AddComponent<engine::ui::RectTransform>();
        auto* image = object->AddComponent<engine::ui::Image>();
        auto* toggle = object->AddComponent<engine::ui::Toggle>();
        object->AddComponent<CustomToggle>();
        // The toggle component reads the stored state when it starts, which takes a frame.
        RunFrames(1);
        // Hidden means see-through: the image stays on, so it still takes the next tap.
        auto shown = [image] { return image->enabled() && image->color().a > 0.0f; };
        EXPECT_EQ(shown(), c.imageShown) << c.what;
        toggle->SetIsOn(true);
        EXPECT_FALSE(shown()) << c.what;
        EXPECT_TRUE(image->enabled() && image->raycastTarget) << c.what;
        toggle->SetIsOn(false);
        EXPECT_TRUE(shown()) << c.what;
        // Showing the image again restores full opacity, not just some value above zero.
        EXPECT_EQ(image->color().a, 1.0f) << c.what;
        engine::core::Object::Destroy(object);
        // Finishes the removal, so the next case begins without the old toggle.
        RunFrames(1);
    }
}

}  // namespace
}  // namespace colorwood
