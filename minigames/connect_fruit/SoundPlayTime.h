#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace colorwood {

// A clip played once waitTime seconds after the scene starts, or with loopCheck again every
// loopWaitTime seconds from then on, on the audio source of the same object. playOnAwake plays
// it at once instead. A component placed in scenes.
class SoundPlayTime : public engine::core::Component {
public:
    bool playOnAwake = false;
    bool loopCheck = false;
    float timer = 0.0f;
    float waitTime = 1.0f;
    float loopTime = 0.0f;
    float loopWaitTime = 0.0f;
    // While set nothing plays; cleared after each play.
    bool flag = false;
    std::shared_ptr<const engine::audio::AudioClip> sound01;
    engine::core::Ref<engine::audio::AudioSource> audioSource;

protected:
    void Start() override;
    void Update() override;

private:
    void PlayNow();
};

}  // namespace colorwood
