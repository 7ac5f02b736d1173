#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::audio {

// Mixes the voices that are playing into the device's output. The app's sources start and stop
// voices from the main thread; the SDL backend pulls mixed samples from its audio thread, so
// every public member is thread-safe. The headless backend pulls nothing and instead reads the
// record of started clips, which is how tests and scripts check that a sound played.
class Mixer {
public:
    using VoiceId = std::uint64_t;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The app's mixer: the most recently created live one (nullptr when there is none).
    static Mixer* Current();

    // Starts a clip; volume 0..1. Returns 0 when clip is null.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    // Master volume 0..1 (the listener's volume).
    void SetMasterVolume(float volume);

    // Fills interleaved stereo 16-bit output at rate Hz, advancing every voice.
    void Mix(std::span<std::int16_t> stereoOut, int rate);
    // Advances every voice by a stretch of time without producing output (headless runs), so
    // one-shot voices end when their clip would have.
    void Advance(double seconds);

    // Names of the clips started since the last call, in order.
    std::vector<std::string> TakeStartedClips();

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position;  // in clip frames
        float volume;
        bool loop;
    };

    void AdvanceVoice(Voice& voice, double frames);

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<std::string> m_started;
    VoiceId m_nextId = 1;
    float m_master = 1.0f;
    Mixer* m_previousCurrent = nullptr;
};

}  // namespace engine::audio
