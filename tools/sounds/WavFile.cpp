/*
 * Converts between PcmSound and the bytes of a WAVE file. Encode fills a buffer of fixed layout,
 * while Decode walks the chunks in whatever order they come, as long as the format precedes the
 * data. Write and Read add file access around these two. The small byte helpers do no bounds
 * checks, so their callers size the buffer or test the length first. They build numbers by
 * shifting, which makes the result independent of the host's byte order.
 */
#include "tools/sounds/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace tools::sounds {
namespace {

// Writers at a fixed position of a buffer that is already large enough.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = std::uint8_t(value);
    out[at + 1] = std::uint8_t(value >> 8);
}

void PutTag(std::vector<std::uint8_t>& out, std::size_t at, const char* tag) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = std::uint8_t(tag[i]);
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened before its shift, because a plain int could not hold a top byte of 0x80
    // or more shifted by 24.
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

bool TagAt(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    // Compares exactly four bytes, so the tag's terminator plays no part and the space in "fmt "
    // counts.
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<std::uint8_t> WavFile::Encode(const PcmSound& sound) {
    const auto dataBytes = std::uint32_t(sound.samples.size() * 2);
    const auto channels = std::uint16_t(sound.channels);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    PutTag(out, 0, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 44 header bytes minus 8
    // gives 36.
    PutU32(out, 4, 36 + dataBytes);
    PutTag(out, 8, "WAVE");
    PutTag(out, 12, "fmt ");
    PutU32(out, 16, 16);
    PutU16(out, 20, 1);  // PCM
    PutU16(out, 22, channels);
    PutU32(out, 24, std::uint32_t(sound.frequency));
    // Bytes per second, then bytes per frame: mono at 44100 Hz gives 88200 and 2.
    PutU32(out, 28, std::uint32_t(sound.frequency) * channels * 2);
    PutU16(out, 32, std::uint16_t(channels * 2));
    PutU16(out, 34, 16);
    PutTag(out, 36, "data");
    PutU32(out, 40, dataBytes);
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        PutU16(out, 44 + 2 * i, std::uint16_t(sound.samples[i]));
    }
    return out;
}

bool WavFile::Decode(std::span<const std::uint8_t> bytes, PcmSound& sound, std::string& error) {
    if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes. This test also keeps the subtraction for available from
    // wrapping below zero.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t chunkSize = GetU32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (TagAt(bytes, at, "fmt ")) {
            // Both the declared size and the bytes really present must cover the 16 bytes read
            // below.
            if (chunkSize < 16 || available < 16) {
                error = "format chunk is too short";
                return false;
            }
            const std::uint16_t format = GetU16(bytes, body);
            const std::uint16_t channels = GetU16(bytes, body + 2);
            const std::uint32_t frequency = GetU32(bytes, body + 4);
            const std::uint16_t bits = GetU16(bytes, body + 14);
            if (format != 1 || bits != 16) {
                error = "only 16-bit PCM is supported";
                return false;
            }
            if (channels < 1 || channels > 2 || frequency < 1000 || frequency > 192000) {
                error = "unsupported channel count or sample rate";
                return false;
            }
            // Stored at once because the data branch needs the channel count for its frame size. A
            // later failure therefore leaves these two fields changed in sound.
            sound.channels = channels;
            sound.frequency = int(frequency);
            haveFormat = true;
        } else if (TagAt(bytes, at, "data")) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            // A streamed file may carry a placeholder size; trust only the bytes present.
            std::size_t size = chunkSize < available ? chunkSize : available;
            const std::size_t frameBytes = std::size_t(sound.channels) * 2;
            // Cuts a partial last frame: 10 bytes of stereo have 4-byte frames, so 8 bytes remain,
            // giving 4 samples.
            size -= size % frameBytes;
            sound.samples.resize(size / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i) {
                sound.samples[i] = std::int16_t(GetU16(bytes, body + 2 * i));
            }
            return true;
        }
        // Stopping here keeps the next position from landing far beyond the buffer.
        if (chunkSize > available) break;
        // Chunks are padded to an even length, so a body of 5 bytes moves the position on by 6.
        at = body + chunkSize + (chunkSize & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool WavFile::Write(const std::string& path, const PcmSound& sound, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(sound);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes buffered bytes, so the check has to come after it to catch a late write
    // error. A failed open also shows up there, since the stream stays in its failed state.
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WavFile::Read(const std::string& path, PcmSound& sound, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    // The extra parentheses stop this line from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (!Decode(bytes, sound, error)) {
        // Decode knows nothing of files, so the path is put in front of its message here.
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace tools::sounds
