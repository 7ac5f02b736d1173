/*
 * Feeds the WAV decoder bytes built in memory by MakeWav. Accepted formats must come out as 16-bit
 * samples, unknown chunks must be skipped, and broken input must give no clip and the exact error
 * text.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "WavBuilder.h"

namespace engine::audio {
namespace {

TEST(AudioClipWav, DecodesEachSampleFormatTo16Bits) {
    struct Case {
        const char* what;
        int format, channels, bits;
        std::vector<std::uint8_t> data;
        std::vector<std::int16_t> samples;
    };
    std::vector<std::uint8_t> floats(8);
    const float f[2] = {0.5f, -1.0f};
    std::memcpy(floats.data(), f, 8);
    // Format 1 is integer PCM and 3 is float. 8-bit samples are unsigned around 0x80, so 0xFF
    // gives 127 << 8. Wider integers keep their top 16 bits: the bytes 00 34 12 give 0x1234.
    // Floats are scaled by 32767 and cut off, so 0.5 gives 16383 and -1.0 gives -32767.
    const Case cases[] = {
        {"8-bit mono", 1, 1, 8, {0x80, 0xFF, 0x00}, {0, 127 << 8, -32768}},
        {"16-bit stereo", 1, 2, 16, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
        {"24-bit mono", 1, 1, 24, {0x00, 0x34, 0x12}, {0x1234}},
        {"32-bit mono", 1, 1, 32, {0, 0, 0x00, 0x80}, {-32768}},
        {"float mono", 3, 1, 32, floats, {16383, -32767}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto clip = AudioClip::FromWav("beep", MakeWav(c.format, c.channels, 22050, c.bits, c.data), error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->samples(), c.samples) << c.what;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_EQ(clip->frequency(), 22050) << c.what;
    }
}

TEST(AudioClipWav, SkipsUnknownChunksAndGivesTheLength) {
    std::string error;
    const std::vector<std::uint8_t> data(44100 * 2, 0);  // one second of 16-bit mono silence
    const auto clip = AudioClip::FromWav("chime", MakeWav(1, 1, 44100, 16, data, "odd"), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "chime");
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

TEST(AudioClipWav, RefusesBrokenFiles) {
    const auto good = MakeWav(1, 1, 8000, 16, {1, 0, 2, 0});
    // The data chunk claims more than is there.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size()) - 3);
    auto noFormat = good;
    // The first chunk's id starts at byte 12, after the RIFF id, the size and the WAVE id.
    // Renamed, the chunk is skipped as unknown, and the data chunk comes with no format read.
    std::memcpy(noFormat.data() + 12, "junk", 4);
    // "header only" stops at byte 36, the end of the format chunk: 12 bytes of file header, 8 of
    // chunk header and 16 of format.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a WAVE file"},
        {"not riff", std::vector<std::uint8_t>(64, 'x'), "not a WAVE file"},
        {"cut short", cut, "chunk runs past the end of the file"},
        {"no format", noFormat, "sample data before the format chunk"},
        {"adpcm", MakeWav(2, 1, 8000, 4, {0, 0}), "unsupported sample format"},
        {"six channels", MakeWav(1, 6, 8000, 16, std::vector<std::uint8_t>(12)), "unsupported sample format"},
        {"header only", {good.begin(), good.begin() + 36}, "no sample data"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav("x", c.bytes, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace engine::audio
