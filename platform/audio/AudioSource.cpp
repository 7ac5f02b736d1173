#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine::audio {

AudioSource::AudioSource() = default;

// A source that never woke (its object was never active) or an engine torn down around it may
// skip OnDestroy; the voices still end with the component.
AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyVolumes();
}

Mixer* AudioSource::LiveMixer() const {
    return m_mixer != nullptr && m_mixer == Mixer::Current() ? m_mixer : nullptr;
}

float AudioSource::Effective(float scale) const {
    return m_mute ? 0.0f : std::clamp(m_volume * scale, 0.0f, 1.0f);
}

void AudioSource::ApplyVolumes() {
    Mixer* mixer = LiveMixer();
    if (mixer == nullptr) return;
    if (m_voice != 0) mixer->SetVolume(m_voice, Effective(1.0f));
    for (const OneShot& shot : m_oneShots) mixer->SetVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        core::Log::Error("AudioSource on \"" + name() +
                         "\" cannot play: the source is disabled or its object inactive");
        return;
    }
    Mixer* current = Mixer::Current();
    if (m_mixer != current) {
        // Voices on a mixer that is no longer current are out of reach; forget them.
        m_voice = 0;
        m_oneShots.clear();
        m_mixer = current;
    }
    if (m_mixer != nullptr && m_voice != 0) m_mixer->Stop(m_voice);
    m_voice = 0;
    m_voiceClip.reset();
    if (!m_clip || m_mixer == nullptr) return;
    AudioListener::ApplyToMixer();
    m_voice = m_mixer->Play(m_clip, Effective(1.0f), m_loop);
    m_voiceClip = m_clip;
    m_voiceLoops = m_loop;
    m_voiceStart = core::Time::realtimeSinceStartupAsDouble();
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        core::Log::Error(
            "AudioSource on \"" + name() +
            "\" cannot play a one-shot: the source is disabled or its object inactive");
        return;
    }
    Mixer* current = Mixer::Current();
    if (current == nullptr) return;
    if (m_mixer != current) {
        m_voice = 0;
        m_oneShots.clear();
        m_mixer = current;
    }
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    // Keep the list to the voices still sounding, so a source that plays many short effects
    // does not collect dead entries.
    m_oneShots.erase(
        std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                       [current](const OneShot& shot) { return !current->IsPlaying(shot.voice); }),
        m_oneShots.end());
    AudioListener::ApplyToMixer();
    const Mixer::VoiceId voice = current->Play(std::move(clip), Effective(scale), false);
    if (voice != 0) m_oneShots.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
    Mixer* mixer = LiveMixer();
    if (mixer == nullptr) return false;
    if (m_voice != 0 && mixer->IsPlaying(m_voice)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [mixer](const OneShot& shot) { return mixer->IsPlaying(shot.voice); });
}

float AudioSource::time() const {
    Mixer* mixer = LiveMixer();
    if (mixer == nullptr || m_voice == 0 || !m_voiceClip || !mixer->IsPlaying(m_voice)) {
        return 0.0f;
    }
    // The mixer advances every voice by the same real time the clock counts, so the time
    // since the start is the position.
    const double elapsed = std::max(0.0, core::Time::realtimeSinceStartupAsDouble() - m_voiceStart);
    const double length = static_cast<double>(m_voiceClip->length());
    if (length <= 0.0) return 0.0f;
    return static_cast<float>(m_voiceLoops ? std::fmod(elapsed, length)
                                           : std::min(elapsed, length));
}

void AudioSource::StopVoices() {
    if (Mixer* mixer = LiveMixer()) {
        if (m_voice != 0) mixer->Stop(m_voice);
        for (const OneShot& shot : m_oneShots) mixer->Stop(shot.voice);
    }
    m_voice = 0;
    m_voiceClip.reset();
    m_oneShots.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() { StopVoices(); }

}  // namespace engine::audio
