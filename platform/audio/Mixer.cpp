/*
 * Adds the playing voices into one stereo stream and drops a non-looping voice once its clip has
 * run out. Mix may run on another thread than Play, Stop and the volume setters, so m_mutex guards
 * the voice list, the master volume and the record of started clips. Time moves through Mix or
 * Advance, never both for the same stretch, or the voices would run at double speed.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {

Mixer* g_current = nullptr;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// The new mixer remembers the one it displaces and the destructor puts that one back, which
// expects the newest mixer to be destroyed first.
Mixer::Mixer() : m_previousCurrent(g_current) { g_current = this; }

Mixer::~Mixer() {
    if (g_current == this) g_current = m_previousCurrent;
}

Mixer* Mixer::Current() { return g_current; }

// Ids count up from 1 and are not reused, so 0 can stand for no voice, and the id of a voice that
// has ended matches nothing in Stop, SetVolume or IsPlaying.
Mixer::VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) return 0;
    std::lock_guard lock(m_mutex);
    const VoiceId id = m_nextId++;
    m_started.push_back(clip->name());
    m_voices.push_back({id, std::move(clip), 0.0, Clamp01(volume), loop});
    return id;
}

void Mixer::Stop(VoiceId voice) {
    std::lock_guard lock(m_mutex);
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [voice](const Voice& v) { return v.id == voice; }),
                   m_voices.end());
}

void Mixer::StopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.id == voice) v.volume = Clamp01(volume);
    }
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_mutex);
    m_master = Clamp01(volume);
}

// The caller must hold m_mutex. A loop wraps, so 95 + 12 frames in a clip of 100 gives 7; other
// voices run past the end, which is how the callers recognise them as finished.
void Mixer::AdvanceVoice(Voice& voice, double frames) {
    voice.position += frames;
    const double length = static_cast<double>(voice.clip->frames());
    if (voice.loop && length > 0) voice.position = std::fmod(voice.position, length);
}

void Mixer::Mix(std::span<std::int16_t> out, int rate) {
    std::vector<float> sum(out.size(), 0.0f);
    const std::size_t outFrames = out.size() / 2;
    {
        std::lock_guard lock(m_mutex);
        for (Voice& v : m_voices) {
            const AudioClip& clip = *v.clip;
            const auto& samples = clip.samples();
            const std::size_t length = clip.frames();
            if (length == 0) continue;
            // Clip frames per output frame: a 22050 Hz clip at a rate of 44100 steps by 0.5, so
            // each clip frame is used twice.
            const double step = static_cast<double>(clip.frequency()) / rate;
            const float gain = v.volume * m_master / 32768.0f;
            double pos = v.position;
            for (std::size_t i = 0; i < outFrames; ++i) {
                if (pos >= static_cast<double>(length)) {
                    if (!v.loop) break;
                    pos = std::fmod(pos, static_cast<double>(length));
                }
                const std::size_t frame = static_cast<std::size_t>(pos);
                const std::size_t base = frame * clip.channels();
                const float left = samples[base];
                const float right = clip.channels() == 2 ? samples[base + 1] : left;
                sum[2 * i] += left * gain;
                sum[2 * i + 1] += right * gain;
                pos += step;
            }
            AdvanceVoice(v, step * static_cast<double>(outFrames));
        }
        m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                      [](const Voice& v) {
                                          return !v.loop && v.position >= static_cast<double>(v.clip->frames());
                                      }),
                       m_voices.end());
    }
    // Voices are added unclamped, so two at 0.8 give 1.6, which is cut to 1.0 and written as
    // 32767. sum is local, so this needs no lock.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = std::clamp(sum[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
}

void Mixer::Advance(double seconds) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) AdvanceVoice(v, seconds * v.clip->frequency());
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [](const Voice& v) {
                                      return !v.loop && v.position >= static_cast<double>(v.clip->frames());
                                  }),
                   m_voices.end());
}

std::vector<std::string> Mixer::TakeStartedClips() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> taken;
    taken.swap(m_started);
    return taken;
}

}  // namespace engine::audio
