/*
 * Assembles a WAVE image in memory: the Put helpers append fields and tags to a byte vector, and
 * MakeWav calls them in file order. The total size is known only at the end, so it is patched in
 * last. Arguments are not checked against each other, so a test can describe a format that its
 * data does not match.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds small RIFF WAVE files byte by byte for the audio tests.
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low byte first: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Reads exactly four characters, so a shorter tag must be padded, as in "fmt ".
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> MakeWav(int format, int channels, int rate, int bits,
                                         const std::vector<std::uint8_t>& data,
                                         const std::string& extraChunk = {}) {
    std::vector<std::uint8_t> out;
    out.reserve(64 + data.size() + extraChunk.size());
    PutTag(out, "RIFF");
    PutU32(out, 0);
    PutTag(out, "WAVE");
    if (!extraChunk.empty()) {
        PutTag(out, "LIST");
        PutU32(out, static_cast<std::uint32_t>(extraChunk.size()));
        for (char c : extraChunk) out.push_back(static_cast<std::uint8_t>(c));
        // RIFF chunks start on even offsets; the pad byte is not counted in the size written
        // above.
        if (extraChunk.size() % 2) out.push_back(0);
    }
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, static_cast<std::uint16_t>(format));
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 8000 Hz stereo at 16 bits gives 8000 * 2 * 16 / 8 = 32000.
    PutU32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutU16(out, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(out, static_cast<std::uint16_t>(bits));
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    for (std::uint8_t b : data) out.push_back(b);
    // Leaves out the RIFF tag and this size field itself: four data bytes without an extra chunk
    // make 48 bytes in total and 40 here.
    const std::uint32_t riffSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return out;
}
