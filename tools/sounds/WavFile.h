#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tools::sounds {

// A sound in memory as the sound tool handles it: 16-bit samples, interleaved when there is
// more than one channel.
struct PcmSound {
    int channels = 1;
    int frequency = 44100;  // samples per second per channel
    std::vector<std::int16_t> samples;
};

// Reads and writes RIFF WAVE files of 16-bit PCM, the only kind the tool produces and the
// kind espeak-ng writes.
class WavFile {
public:
    // The 44-byte canonical header followed by the samples, little-endian.
    static std::vector<std::uint8_t> Encode(const PcmSound& sound);

    // Parses a 16-bit PCM file with 1 or 2 channels. Chunks other than "fmt " and "data" are
    // skipped. A data chunk cut short (espeak-ng streams to stdout with a placeholder size)
    // keeps the whole sample frames present. Returns false and sets error for anything else.
    static bool Decode(std::span<const std::uint8_t> bytes, PcmSound& sound, std::string& error);

    // Whole-file helpers; false with error set when the file cannot be read or written.
    static bool Write(const std::string& path, const PcmSound& sound, std::string& error);
    static bool Read(const std::string& path, PcmSound& sound, std::string& error);
};

}  // namespace tools::sounds
