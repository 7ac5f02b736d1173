#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_shell/sound/Sound.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class Toggle;
}

namespace colorwood {

using AudioClipRef = std::shared_ptr<const engine::audio::AudioClip>;

// The clips of the coloring book's tools (a plain record held by SoundManager).
struct ToolSound {
    AudioClipRef FillMode;
    AudioClipRef BrushMode;
    AudioClipRef PatternMode;
    AudioClipRef MagnifyGlass;
    AudioClipRef StickersMode;
    AudioClipRef ColorMode;
    AudioClipRef GlitterMode;
    AudioClipRef ShareYourArt;
    AudioClipRef SaveYourArt;
    AudioClipRef TrashBin;
};

// A mute switch as the sound manager drives it, on meaning muted: SetIsOn sets the switch and,
// when the value changes, the switch fires the listeners added through AddListener. Setup makes
// one from a ui::Toggle; any other two-state control can be given the same way.
struct MuteSwitch {
    std::function<void(std::function<void(bool)>)> AddListener;
    std::function<void(bool)> SetIsOn;
};

// The one sound player of the app, an app-lifetime object: the first one created wins and lives
// for the whole run (in the persistent scene), later copies destroy themselves. It plays the
// effects of the Sound ids on a shared one-shot player, keeps the mute switch Muet and remembers
// it in the preference "SoundStatut" ("True" muted, "False" sound on).
//
// Its clips are loaded at Awake from the resources "Sounds/<field name>" (the tool clips under
// their own field names, "Sounds/FillMode" and so on) and the praise lines from every sound in
// "Sounds/Voice", in natural order of their names; a clip a scene builder set beforehand is
// kept. A missing clip is logged and plays nothing.
class SoundManager : public engine::core::Component {
public:
    // The live instance, empty before the first Awake and after it is destroyed.
    static engine::core::Ref<SoundManager> instance;

    // PlaySfx(sound) on the live instance; nothing when there is none (a scene run alone).
    static void Play(Sound sound);
    // Plays the clip field clip of the live instance (e.g. &SoundManager::Close) on the shared
    // player; nothing when there is no instance or it is muted.
    static void PlayClip(AudioClipRef SoundManager::*clip);
    // Plays a game's own clip once on a player of its own, so several overlap; nothing when
    // there is no instance, it is muted or the clip is missing.
    static void PlayOnce(const AudioClipRef& clip);

    bool Muet = false;

    AudioClipRef OpenCategory;
    AudioClipRef OpenScene;
    AudioClipRef RightAnswer;
    AudioClipRef WroungAnswer;
    AudioClipRef ClickButton;
    AudioClipRef CollectCoins;
    AudioClipRef BuyItem;
    AudioClipRef AskYourParent;

    // Finished drawings left until the next spoken praise; see PlaySfx.
    int RateBetweenSound = 3;

    AudioClipRef onClickSound;
    AudioClipRef onClickSound2;
    AudioClipRef onClickSound3;
    AudioClipRef Close;
    AudioClipRef RateUs;
    AudioClipRef MoreGame;
    AudioClipRef WinSound;
    AudioClipRef Valide;
    AudioClipRef Undo;
    AudioClipRef ByNumberGameOver;
    AudioClipRef ByNumberOnFill;
    AudioClipRef ByNumberOnClickColor;
    AudioClipRef OnFill;
    AudioClipRef OnBrush;
    AudioClipRef PhotoSaved;
    AudioClipRef OnFinishDrawring;

    // Spoken praise lines.
    std::vector<AudioClipRef> VoiceOnFinishDrawing;
    ToolSound toolSound;

    // The shared one-shot player "Sound1" and the loop player "Loop Sound", children of this
    // object, created on first use.
    engine::core::Ref<engine::core::GameObject> gm;
    engine::core::Ref<engine::core::GameObject> loopgm;

    // Plays the effect of one Sound member on the shared player; nothing while Muet is set.
    // FinishDrawing counts RateBetweenSound down and, when it reaches 0, sets it to 2 and plays
    // a praise line chosen at random after the chime (cutting it): with the start value 3, the
    // third finished drawing gets praise and then every second one. ByNumberGameOver plays its
    // jingle and, when there are at least two praise lines, one of them except the first on a
    // player of its own, so both sound together. Any value outside Sound plays nothing.
    void PlaySfx(Sound sound);

    // Plays clip on the shared player, cutting what it played. Does not look at Muet: a caller
    // that plays a clip directly tests Muet first. A null clip plays nothing.
    void CreatGameSound(AudioClipRef clip);
    // Plays clip on a player "Sound2" of its own, destroyed once the clip's length has passed,
    // so several can overlap. A null clip plays nothing.
    void CreateAndDestory(AudioClipRef clip);
    // Plays clip looping on the loop player. A null clip plays nothing.
    void CreatLoopSound(AudioClipRef clip);
    // Destroys the loop player, which ends the loop at once.
    void DestorySound();

    // Connects the home screen's mute switch and restores the stored state, at every home start:
    // the listener (SoundOn) is attached first; then with no "SoundStatut" yet the switch goes
    // off and "False" is stored; "True" puts the switch on and mutes; anything else puts the
    // switch off and unmutes.
    void Setup(const MuteSwitch& soundButton);
    // The same with the home screen's toggle (GameManager's SoundButton); null means no switch.
    void Setup(engine::ui::Toggle* soundButton);
    // The same without a switch to show it (a home screen that has none).
    void Setup();
    // The mute switch changed: true stores "True" and mutes; false stores "False", unmutes and
    // plays Close as feedback.
    void SoundOn(bool isMuted);

    // The clip a Sound member plays (for FinishDrawing and ByNumberGameOver, the chime or jingle
    // before any praise); null for a value outside Sound or a clip that is missing.
    AudioClipRef ClipFor(Sound sound) const;

    // Fills every clip field that is still empty from the resources, and the praise lines when
    // there are none. Awake calls it; it logs how many clips it has.
    void LoadClips();

protected:
    void Awake() override;

private:
    // Every clip field with the name of its resource under "Sounds/".
    std::vector<std::pair<const char*, AudioClipRef*>> ClipFields();
    // The source of a player object, created (as a child named name) when player is empty.
    engine::audio::AudioSource* Player(engine::core::Ref<engine::core::GameObject>& player,
                                       const char* name);
    void RestoreState(const std::function<void(bool)>& setSwitch);
};

}  // namespace colorwood
