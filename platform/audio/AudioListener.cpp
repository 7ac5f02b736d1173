#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Mixer.h"

namespace engine::audio {
namespace {

float g_volume = 1.0f;

}  // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) {
    // A volume that is not a number keeps the one in force.
    if (!std::isfinite(volume)) return;
    g_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyToMixer();
}

void AudioListener::ApplyToMixer() {
    if (Mixer* mixer = Mixer::Current()) mixer->SetMasterVolume(g_volume);
}

}  // namespace engine::audio
