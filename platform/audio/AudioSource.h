#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"

namespace engine::audio {

// A component that plays sounds from its game object: one clip of its own (Play, Stop, with
// looping) plus any number of overlapping one-shots (PlayOneShot). Its voices go to the mixer
// that is current when it starts them (Mixer::Current()) and are scaled there by the master
// volume of AudioListener. It plays only while enabled on an active object: disabling it,
// deactivating its object or destroying it stops every voice it started. Main thread only.
class AudioSource : public core::Component {
public:
    AudioSource();
    ~AudioSource() override;

    // The clip Play starts. Changing it does not stop a clip that is playing.
    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }

    // 0..1 (values outside are clamped); applies at once to every voice of this source.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    // Silences every voice of this source at once without stopping them (they go on running).
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    // Whether Play repeats its clip. A change takes effect at the next Play.
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // Whether the source starts its clip by itself each time it becomes enabled on an active
    // object (default true; a source without a clip plays nothing).
    bool playOnAwake = true;

    // Starts the clip from its beginning, cutting this source's own clip if it was playing
    // (one-shots go on). Nothing happens without a clip or a mixer; on a disabled source or an
    // inactive object an error line is logged instead.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays clip once at volume x volumeScale, alongside whatever this source plays already.
    // A null clip plays nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // True while the clip or a one-shot of this source is still sounding.
    bool isPlaying() const;
    // Seconds into the clip started by Play (wrapping round for a loop); 0 when it is not
    // playing.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        Mixer::VoiceId voice;
        float scale;
    };

    // The mixer this source's voices live on, or nullptr when it is no longer the current one:
    // voices on any other mixer are never touched, since it may be gone.
    Mixer* LiveMixer() const;
    float Effective(float scale) const;
    void ApplyVolumes();
    void StopVoices();

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_loop = false;

    Mixer* m_mixer = nullptr;
    Mixer::VoiceId m_voice = 0;
    // What the clip voice was started with, for time().
    std::shared_ptr<const AudioClip> m_voiceClip;
    bool m_voiceLoops = false;
    double m_voiceStart = 0.0;  // real time since start-up, seconds
    mutable std::vector<OneShot> m_oneShots;
};

}  // namespace engine::audio
