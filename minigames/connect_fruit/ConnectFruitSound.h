#pragma once

#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::audio {
class AudioClip;
}
namespace engine::core {
class GameObject;
}

namespace colorwood {

// The fruit puzzle's own sound player (one per scene, reached through instance). It obeys the
// app's mute switch "SoundStatut" and plays its nine clips, loaded from "Sounds/<member name>":
// most replace the sound playing, the winner jingle and the stars overlap.
class ConnectFruitSound : public engine::core::Component {
public:
    enum class Sounds {
        ClickButton = 0,
        Close = 1,
        selectLevel = 2,
        Winner = 3,
        Timeup = 4,
        Select = 5,
        Drop = 6,
        ValidDrop = 7,
        starSound = 8,
    };
    static constexpr int kSoundCount = 9;
    using Clip = std::shared_ptr<const engine::audio::AudioClip>;

    static engine::core::Ref<ConnectFruitSound> instance;

    bool Muet = false;
    // Indexed by Sounds; a builder may set clips before Awake, the rest are loaded then.
    std::array<Clip, kSoundCount> clips{};
    // The current replacing sound object "Sound1".
    engine::core::Ref<engine::core::GameObject> gm;
    Sounds prevSound = Sounds::ClickButton;

    // The resource name of a sound's clip ("Sounds/Winner").
    static const char* ClipName(Sounds sound);

    // true: stores "True" and mutes; false: stores "False" and unmutes.
    void SoundOn(bool Statut);
    // Plays the sound as its kind says (nothing while muted, and prevSound stays). Drop is
    // skipped right after ValidDrop.
    void PlaySound(Sounds sound);
    // Cuts the current sound object and plays clip on a new one.
    void CreatSound(const Clip& clip);
    // Plays clip on an object of its own, destroyed once the clip has played.
    void CreateDestroySound(const Clip& clip);

    // PlaySound on the live instance, if any.
    static void Play(Sounds sound);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace colorwood
