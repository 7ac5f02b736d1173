/*
 * Turns the bytes of a WAVE file into 16-bit samples in memory. The parser walks the chunks,
 * remembers the format when it meets it, and converts the first data chunk into a finished clip. A
 * refusal returns null with the reason in error; success leaves error untouched.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>

namespace engine::audio {
namespace {

// WAVE numbers are little-endian. The top byte is widened first because, as an int, a value of 128
// or more would be shifted into the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;
constexpr double kMaxSeconds = 600.0;

std::int16_t ToSample(const std::uint8_t* p, int bits, int format) {
    if (format == kFormatFloat) {
        float f;
        std::uint32_t raw = U32(p);
        std::memcpy(&f, &raw, sizeof f);
        if (!(f == f)) f = 0.0f;  // NaN
        if (f > 1.0f) f = 1.0f;
        if (f < -1.0f) f = -1.0f;
        // 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16383, as the fraction is cut off. NaN
        // has to be replaced earlier because it would pass both clamps.
        return static_cast<std::int16_t>(f * 32767.0f);
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512.
            return static_cast<std::int16_t>((p[0] - 128) << 8);
        case 16:
            return static_cast<std::int16_t>(U16(p));
        case 24:
            // Wider samples keep only their top two bytes.
            return static_cast<std::int16_t>(p[1] | (p[2] << 8));
        default:
            return static_cast<std::int16_t>(p[2] | (p[3] << 8));
    }
}

}  // namespace

// Channels and frequency are raised to at least 1 because frames() and length() divide by them.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : m_name(std::move(name)),
      m_channels(channels < 1 ? 1 : channels),
      m_frequency(frequency < 1 ? 1 : frequency),
      m_samples(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::uint8_t> bytes,
                                              std::string& error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint32_t chunkSize = U32(data + pos + 4);
        const std::size_t body = pos + 8;
        // Compared with the bytes left, not by adding to body, so a huge size cannot wrap around.
        // The loop condition keeps body within size.
        if (chunkSize > size - body) {
            error = "chunk runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(data + pos, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            bits = U16(data + body + 14);
            // The extensible form keeps the real format code in the two bytes at offset 24, hence
            // the need for 26.
            if (format == kFormatExtensible && chunkSize >= 26) format = U16(data + body + 24);
            haveFormat = true;
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            if (!haveFormat) {
                error = "sample data before the format chunk";
                return nullptr;
            }
            const bool bitsOk = format == kFormatFloat ? bits == 32
                                                       : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            if ((format != kFormatPcm && format != kFormatFloat) || !bitsOk || channels < 1 ||
                channels > 2 || rate < 1000 || rate > 192000) {
                error = "unsupported sample format";
                return nullptr;
            }
            const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * channels;
            // Only whole frames count: 10 bytes of 16-bit stereo make 2 frames of 4 bytes, and the
            // last 2 bytes are ignored. The checks above keep both divisors above zero.
            const std::size_t frames = chunkSize / frameBytes;
            if (static_cast<double>(frames) / rate > kMaxSeconds) {
                error = "clip is longer than ten minutes";
                return nullptr;
            }
            std::vector<std::int16_t> samples(frames * channels);
            const std::size_t bytesPerSample = bits / 8;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = ToSample(data + body + i * bytesPerSample, bits, format);
            }
            return std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(rate),
                                               std::move(samples));
        }
        // Chunks are padded to an even length: with a body at 20 and 5 bytes in it, the next chunk
        // starts at 26.
        pos = body + chunkSize + (chunkSize & 1);
    }
    error = haveFormat ? "no sample data" : "no format chunk";
    return nullptr;
}

}  // namespace engine::audio
