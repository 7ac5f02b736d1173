/*
 * Turns a sound request into a child object with its own audio source. Awake publishes the
 * instance, reads the stored mute flag and fills the clip table; Play then forwards to PlaySound,
 * which checks the flag and picks one of two paths. One path keeps its object in gm and cuts the
 * previous one, the other leaves its object to a timed destroy, so neither path cuts the other's
 * sound.
 */
#include "minigames/connect_fruit/ConnectFruitSound.h"

#include <string>

#include "app_shell/keys/PrefKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/io/Resources.h"
#include "platform/prefs/Prefs.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using engine::prefs::Prefs;

Ref<ConnectFruitSound> ConnectFruitSound::instance;

const char* ConnectFruitSound::ClipName(Sounds sound) {
    // The order must follow the Sounds values, since the enum value is the index: Winner is 3 and
    // gives the fourth name.
    static const char* const names[kSoundCount] = {
        "Sounds/ClickButton", "Sounds/Close",     "Sounds/selectLevel",
        "Sounds/Winner",      "Sounds/Timeup",    "Sounds/Select",
        "Sounds/Drop",        "Sounds/ValidDrop", "Sounds/starSound"};
    const int i = static_cast<int>(sound);
    return i >= 0 && i < kSoundCount ? names[i] : "";
}

void ConnectFruitSound::Awake() {
    instance = Ref<ConnectFruitSound>(this);
    if (!Prefs::HasKey(PrefKeys::SoundStatut)) {
        Prefs::SetString(PrefKeys::SoundStatut, "False");
        Muet = false;
    } else {
        // Any stored text other than exactly "True" counts as not muted.
        Muet = Prefs::GetString(PrefKeys::SoundStatut) == "True";
    }
    for (int i = 0; i < kSoundCount; ++i) {
        if (!clips[static_cast<std::size_t>(i)]) {
            clips[static_cast<std::size_t>(i)] =
                engine::io::Resources::LoadAudioClip(ClipName(static_cast<Sounds>(i)));
        }
    }
}

void ConnectFruitSound::OnDestroy() {
    // A later player may have taken over instance, so only the one still registered clears it.
    if (instance.Get() == this) instance = nullptr;
}

void ConnectFruitSound::SoundOn(bool Statut) {
    Prefs::SetString(PrefKeys::SoundStatut, Statut ? "True" : "False");
    Muet = Statut;
}

void ConnectFruitSound::Play(Sounds sound) {
    if (instance) instance->PlaySound(sound);
}

void ConnectFruitSound::PlaySound(Sounds sound) {
    if (Muet) return;
    const int i = static_cast<int>(sound);
    if (i < 0 || i >= kSoundCount) return;
    const Clip& clip = clips[static_cast<std::size_t>(i)];
    switch (sound) {
        case Sounds::Winner:
        case Sounds::starSound:
            CreateDestroySound(clip);
            break;
        case Sounds::Drop:
            if (prevSound != Sounds::ValidDrop) CreatSound(clip);
            break;
        default:
            CreatSound(clip);
            break;
    }
    // Recorded even for a skipped Drop: after ValidDrop, Drop, Drop the first Drop is silent and
    // the second plays.
    prevSound = sound;
}

void ConnectFruitSound::CreatSound(const Clip& clip) {
    // A missing clip returns before the destroy, so the sound already playing goes on.
    if (!clip) return;
    if (gm) engine::core::Object::Destroy(gm.Get());
    GameObject* object = GameObject::Create("Sound1", gameObject());
    auto* source = object->AddComponent<engine::audio::AudioSource>();
    source->Stop();
    source->SetClip(clip);
    source->Play();
    gm = Ref<GameObject>(object);
}

void ConnectFruitSound::CreateDestroySound(const Clip& clip) {
    if (!clip) return;
    GameObject* object = GameObject::Create("Sound1", gameObject());
    auto* source = object->AddComponent<engine::audio::AudioSource>();
    source->SetClip(clip);
    source->Play();
    engine::core::Object::Destroy(object, clip->length());
}

}  // namespace colorwood
