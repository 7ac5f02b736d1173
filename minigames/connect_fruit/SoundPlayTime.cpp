/*
 * Runs one clock up to the start delay and another down between repeats, and plays the clip in a
 * frame where both allow it.
 */
#include "minigames/connect_fruit/SoundPlayTime.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace colorwood {

void SoundPlayTime::Start() {
    loopTime = loopWaitTime;
    audioSource = engine::core::Ref<engine::audio::AudioSource>(
        gameObject()->GetComponent<engine::audio::AudioSource>());
    if (playOnAwake) {
        PlayNow();
    } else {
        loopTime = 0.0f;
    }
}

void SoundPlayTime::Update() {
    const float dt = engine::core::Time::deltaTime();
    loopTime -= dt;
    timer += dt;
    // timer is not reset after a play, so once waitTime has passed, loopTime alone spaces the
    // repeats.
    if (timer >= waitTime && !flag && loopTime <= 0.0f) PlayNow();
}

void SoundPlayTime::PlayNow() {
    if (audioSource && sound01) {
        audioSource->SetClip(sound01);
        audioSource->Play();
    }
    flag = false;
    loopTime = loopWaitTime;
    if (!loopCheck) engine::core::Object::Destroy(this);
}

}  // namespace colorwood
