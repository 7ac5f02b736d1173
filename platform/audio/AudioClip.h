#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

// A sound loaded into memory: mono or stereo 16-bit samples at its own rate. Clips are shared
// (std::shared_ptr) between the sources that play them.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

    // Parses a RIFF WAVE file of PCM samples (8, 16, 24 or 32 bits, or 32-bit float; 1 or 2
    // channels). Returns nullptr and sets error for anything else, for a header whose sizes run
    // past the bytes present, or for a clip longer than ten minutes.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const std::uint8_t> bytes,
                                              std::string& error);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Sample frames (one sample per channel).
    std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    // Length in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(m_frequency); }
    // Interleaved samples.
    const std::vector<std::int16_t>& samples() const { return m_samples; }

private:
    std::string m_name;
    int m_channels;
    int m_frequency;
    std::vector<std::int16_t> m_samples;
};

}  // namespace engine::audio
