/*
 * Loads the app's sound clips, plays them on audio sources that are children of the manager, and
 * keeps the mute state in step with a preference and an optional switch. Callers come in through
 * the static functions or PlaySfx, which test Muet; the functions that create and start players do
 * not. Short effects share one player and cut each other off, while overlapping sounds get a
 * player of their own and a loop has a third kind. Awake has to claim the instance before the
 * static functions do anything, and Setup restores the stored mute state.
 */
#include "app_shell/sound/SoundManager.h"

#include "app_shell/keys/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppLifetime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

using engine::audio::AudioSource;
using engine::core::GameObject;
using engine::core::Log;
using engine::core::Object;
using engine::core::Ref;
using engine::prefs::Prefs;

namespace {

constexpr const char* kSoundStatut = PrefKeys::SoundStatut;
// This prefix ends in a slash and the voice folder does not, so LoadClips adds the slash itself
// when it builds a praise line's path.
constexpr const char* kSoundFolder = "Sounds/";
constexpr const char* kVoiceFolder = "Sounds/Voice";

}  // namespace

Ref<SoundManager> SoundManager::instance;

void SoundManager::Play(Sound sound) {
    if (instance) instance->PlaySfx(sound);
}

// Taking a pointer to member lets the caller name a field without touching the instance, which may
// not exist. Only direct members of type AudioClipRef can be named this way, so the clips inside
// toolSound have to go through Play.
void SoundManager::PlayClip(AudioClipRef SoundManager::*clip) {
    SoundManager* sound = instance.Get();
    if (sound != nullptr && !sound->Muet) sound->CreatGameSound(sound->*clip);
}

void SoundManager::PlayOnce(const AudioClipRef& clip) {
    SoundManager* sound = instance.Get();
    if (clip && sound != nullptr && !sound->Muet) sound->CreateAndDestory(clip);
}

void SoundManager::Awake() {
    // A copy that loses the claim leaves here, so it does not load a second set of clips.
    if (!engine::core::ClaimAppLifetimeInstance(this, instance)) return;
    LoadClips();
}

// The pointers lead into this object and are valid only while it lives. The name is also the
// resource's file name, so renaming an entry means renaming its sound, and a clip field left out
// of this table is never loaded.
std::vector<std::pair<const char*, AudioClipRef*>> SoundManager::ClipFields() {
    return {
        {"OpenCategory", &OpenCategory},
        {"OpenScene", &OpenScene},
        {"RightAnswer", &RightAnswer},
        {"WroungAnswer", &WroungAnswer},
        {"ClickButton", &ClickButton},
        {"CollectCoins", &CollectCoins},
        {"BuyItem", &BuyItem},
        {"AskYourParent", &AskYourParent},
        {"onClickSound", &onClickSound},
        {"onClickSound2", &onClickSound2},
        {"onClickSound3", &onClickSound3},
        {"Close", &Close},
        {"RateUs", &RateUs},
        {"MoreGame", &MoreGame},
        {"WinSound", &WinSound},
        {"Valide", &Valide},
        {"Undo", &Undo},
        {"ByNumberGameOver", &ByNumberGameOver},
        {"ByNumberOnFill", &ByNumberOnFill},
        {"ByNumberOnClickColor", &ByNumberOnClickColor},
        {"OnFill", &OnFill},
        {"OnBrush", &OnBrush},
        {"PhotoSaved", &PhotoSaved},
        {"OnFinishDrawring", &OnFinishDrawring},
        {"FillMode", &toolSound.FillMode},
        {"BrushMode", &toolSound.BrushMode},
        {"PatternMode", &toolSound.PatternMode},
        {"MagnifyGlass", &toolSound.MagnifyGlass},
        {"StickersMode", &toolSound.StickersMode},
        {"ColorMode", &toolSound.ColorMode},
        {"GlitterMode", &toolSound.GlitterMode},
        {"ShareYourArt", &toolSound.ShareYourArt},
        {"SaveYourArt", &toolSound.SaveYourArt},
        {"TrashBin", &toolSound.TrashBin},
    };
}

void SoundManager::LoadClips() {
    int present = 0;
    const auto fields = ClipFields();
    for (const auto& [name, field] : fields) {
        // Filled fields are skipped, so calling LoadClips again retries only the clips that are
        // still missing.
        if (!*field)
            *field = engine::io::Resources::LoadAudioClip(std::string(kSoundFolder) + name);
        // Adds 1 for a filled field and 0 for an empty one, so clips set beforehand count as
        // present too.
        present += *field != nullptr;
    }
    // The praise lines are all or nothing: a single line set beforehand keeps the whole folder
    // from being read.
    if (VoiceOnFinishDrawing.empty()) {
        for (const std::string& line : engine::io::Resources::List(kVoiceFolder, ".wav")) {
            if (auto clip =
                    engine::io::Resources::LoadAudioClip(std::string(kVoiceFolder) + "/" + line)) {
                // Only lines that loaded are added, so PlaySfx can pick an index without meeting a
                // gap. The order matters as well, because ByNumberGameOver leaves out the first
                // line.
                VoiceOnFinishDrawing.push_back(std::move(clip));
            }
        }
    }
    Log::Info("SoundManager: " + std::to_string(present) + " of " + std::to_string(fields.size()) +
              " clips, " + std::to_string(VoiceOnFinishDrawing.size()) + " praise lines");
}

AudioClipRef SoundManager::ClipFor(Sound sound) const {
    // There is no default case, so compilers that check enum switches can point out a new Sound
    // member without a clip here.
    switch (sound) {
        case Sound::Click:
            return onClickSound;
        case Sound::Click2:
            return onClickSound2;
        case Sound::Click3:
            return onClickSound3;
        case Sound::Close:
            return Close;
        case Sound::MoreGame:
            return MoreGame;
        case Sound::RateUs:
            return RateUs;
        case Sound::OnFill:
            return OnFill;
        case Sound::OnBrush:
            return OnBrush;
        case Sound::FinishDrawing:
            return OnFinishDrawring;
        case Sound::MagnifyGlass:
            return toolSound.MagnifyGlass;
        case Sound::PhotoSaved:
            return PhotoSaved;
        case Sound::OpenCategory:
            return OpenCategory;
        case Sound::OpenScene:
            return OpenScene;
        case Sound::RightAnswer:
            return RightAnswer;
        case Sound::WroungAnswer:
            return WroungAnswer;
        case Sound::ClickButton:
            return ClickButton;
        case Sound::Valide:
            return Valide;
        case Sound::Undo:
            return Undo;
        case Sound::Win:
            return WinSound;
        case Sound::FillMode:
            return toolSound.FillMode;
        case Sound::BrushMode:
            return toolSound.BrushMode;
        case Sound::PatternMode:
            return toolSound.PatternMode;
        case Sound::GlitterMode:
            return toolSound.GlitterMode;
        case Sound::StickersMode:
            return toolSound.StickersMode;
        case Sound::ColorMode:
            return toolSound.ColorMode;
        case Sound::ShareYourArt:
            return toolSound.ShareYourArt;
        case Sound::SaveYourArt:
            return toolSound.SaveYourArt;
        case Sound::TrashBin:
            return toolSound.TrashBin;
        case Sound::CollectCoins:
            return CollectCoins;
        case Sound::AskYourParent:
            return AskYourParent;
        case Sound::ByNumberGameOver:
            return ByNumberGameOver;
        case Sound::ByNumberOnFill:
            return ByNumberOnFill;
        case Sound::ByNumberOnClickColor:
            return ByNumberOnClickColor;
        case Sound::BuyItem:
            return BuyItem;
    }
    // Reached by a number cast to Sound that matches no member, such as 34 or -1.
    return nullptr;
}

void SoundManager::PlaySfx(Sound sound) {
    // Returning before the branches below also means that drawings finished while muted do not
    // count toward the next praise.
    if (Muet) return;
    if (sound == Sound::FinishDrawing) {
        CreatGameSound(OnFinishDrawring);
        // At or below 0 (a value set from outside) counts as reached, so praise never stops.
        if (--RateBetweenSound <= 0) {
            // From the start value 3 the countdown gives 2, 1, 0, and from 2 it gives 1, 0. The
            // reset happens even when there are no praise lines to play.
            RateBetweenSound = 2;
            if (!VoiceOnFinishDrawing.empty()) {
                // The upper bound is exclusive: with 4 lines the index is 0 to 3. The check for an
                // empty list above keeps the range from being empty.
                const int line =
                    engine::core::Random::Range(0, static_cast<int>(VoiceOnFinishDrawing.size()));
                CreatGameSound(VoiceOnFinishDrawing[static_cast<std::size_t>(line)]);
            }
        }
        return;
    }
    if (sound == Sound::ByNumberGameOver) {
        CreatGameSound(ByNumberGameOver);
        // Two lines are the least that leave a choice once index 0 is excluded; with 4 lines the
        // index is 1 to 3.
        if (VoiceOnFinishDrawing.size() >= 2) {
            // The first line is never chosen here.
            const int line =
                engine::core::Random::Range(1, static_cast<int>(VoiceOnFinishDrawing.size()));
            // The shared player would cut off the jingle that has just started, so the praise gets
            // its own.
            CreateAndDestory(VoiceOnFinishDrawing[static_cast<std::size_t>(line)]);
        }
        return;
    }
    // ClipFor may return null; CreatGameSound then does nothing, and a sound already playing goes
    // on.
    CreatGameSound(ClipFor(sound));
}

// The player is passed by reference, so a newly created object is stored back in gm or loopgm and
// found again by the next call.
AudioSource* SoundManager::Player(Ref<GameObject>& player, const char* name) {
    // A player destroyed in this frame is still reachable until the frame ends; it must not be
    // reused, or the new sound would end with it.
    if (!player || player->IsDestroyPending()) {
        // Made a child of the manager, so the player lives as long as the manager does and not
        // just as long as the current scene.
        GameObject* object = GameObject::Create(name, gameObject());
        player = Ref<GameObject>(object);
    }
    AudioSource* source = player->GetComponent<AudioSource>();
    // True for an object just created, and also for one assigned from outside without a source.
    // With playOnAwake off, nothing sounds until the caller has set a clip and calls Play.
    if (source == nullptr) {
        source = player->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    return source;
}

void SoundManager::CreatGameSound(AudioClipRef clip) {
    // Tested before Stop, so a missing clip does not silence the current sound.
    if (!clip) return;
    AudioSource* source = Player(gm, "Sound1");
    source->Stop();
    source->SetClip(std::move(clip));
    source->Play();
}

void SoundManager::CreateAndDestory(AudioClipRef clip) {
    if (!clip) return;
    GameObject* object = GameObject::Create("Sound2", gameObject());
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // The length has to be read before the next line moves the clip away, which leaves this
    // pointer null.
    Object::Destroy(object, clip->length());
    source->SetClip(std::move(clip));
    source->Play();
}

void SoundManager::CreatLoopSound(AudioClipRef clip) {
    if (!clip) return;
    // Uses a player separate from the effects, so they do not cut the loop; a second call replaces
    // the running loop with the new clip. Muet is not tested here, so that is up to the caller.
    AudioSource* source = Player(loopgm, "Loop Sound");
    source->Stop();
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->Play();
}

void SoundManager::DestorySound() {
    if (!loopgm) return;
    // Destroy takes effect only when the frame ends, so Stop is what silences the loop right away.
    // The Reset below lets the next loop start on a new player.
    if (auto* source = loopgm->GetComponent<AudioSource>()) source->Stop();
    Object::Destroy(loopgm.Get());
    loopgm.Reset();
}

void SoundManager::Setup(const MuteSwitch& soundButton) {
    // Either function of the switch may be left empty, and calling an empty std::function throws,
    // so both are tested before use.
    if (soundButton.AddListener) {
        Ref<SoundManager> self(this);
        soundButton.AddListener([self](bool isMuted) {
            if (self) self->SoundOn(isMuted);
        });
    }
    // With the listener already attached, a switch that is off while "True" is stored changes here
    // and calls SoundOn(true), which stores "True" again and mutes. RestoreState then sets the
    // same values, so the double work does no harm.
    RestoreState(soundButton.SetIsOn);
}

void SoundManager::Setup(engine::ui::Toggle* soundButton) {
    if (soundButton == nullptr) {
        Setup();
        return;
    }
    // The switch may go away with its scene while this manager lives on.
    Ref<engine::ui::Toggle> toggle(soundButton);
    // Wraps the toggle in the two functions of a MuteSwitch, so both kinds of switch take the same
    // path. Each wrapper holds the Ref and does nothing once the toggle is gone.
    Setup(MuteSwitch{[toggle](std::function<void(bool)> listener) {
                         if (toggle) toggle->onValueChanged.AddListener(std::move(listener));
                     },
                     [toggle](bool on) {
                         if (toggle) toggle->SetIsOn(on);
                     }});
}

void SoundManager::Setup() { RestoreState({}); }

void SoundManager::RestoreState(const std::function<void(bool)>& setSwitch) {
    auto show = [&](bool on) {
        if (setSwitch) setSwitch(on);
    };
    if (!Prefs::HasKey(kSoundStatut)) {
        show(false);
        Prefs::SetString(kSoundStatut, "False");
        // Muet is set directly in each branch, because a switch that already has the right value
        // does not fire its listener, and there may be no switch at all.
        Muet = false;
    } else if (Prefs::GetString(kSoundStatut) == "True") {
        show(true);
        Muet = true;
    } else {
        show(false);
        Muet = false;
    }
}

void SoundManager::SoundOn(bool isMuted) {
    if (!isMuted) {
        Prefs::SetString(kSoundStatut, "False");
        Muet = false;
        // Goes straight to the shared player, so turning the sound on is confirmed at once; the
        // muting branch stays silent.
        CreatGameSound(Close);
    } else {
        // The spelling matters: RestoreState and CustomToggle compare the stored text with exactly
        // "True" and take anything else as sound on.
        Prefs::SetString(kSoundStatut, "True");
        Muet = true;
    }
}

}  // namespace colorwood
