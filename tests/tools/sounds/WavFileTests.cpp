/*
 * Checks the conversion between 16-bit sound and WAV bytes in both directions. Encoding is
 * compared with the header field by field, and decoding has to return what was encoded. The
 * remaining tests damage or extend encoded files at known offsets, to pin down which
 * irregularities are tolerated and which message the others give. They rely on the encoder's fixed
 * 44-byte header.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/sounds/WavFile.h"

namespace tools::sounds {
namespace {

// Reads four bytes with the lowest first, whatever the byte order of the machine. The top byte is
// widened to unsigned before the shift, because shifting it as an int could reach the sign bit.
// There is no bounds check, so at + 3 must lie inside the vector.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

TEST(WavFile, EncodeWritesCanonicalHeaderAndLittleEndianSamples) {
    PcmSound sound{1, 44100, {0, 1, -1, 32767, -32768}};
    const std::vector<std::uint8_t> bytes = WavFile::Encode(sound);
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself: 54 - 8 = 46.
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32At(bytes, 16), 16u);
    EXPECT_EQ(U16At(bytes, 20), 1u);      // PCM
    EXPECT_EQ(U16At(bytes, 22), 1u);      // mono
    EXPECT_EQ(U32At(bytes, 24), 44100u);  // rate
    EXPECT_EQ(U32At(bytes, 28), 88200u);  // bytes per second
    EXPECT_EQ(U16At(bytes, 32), 2u);      // block align
    EXPECT_EQ(U16At(bytes, 34), 16u);     // bits
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32At(bytes, 40), 10u);
    const std::vector<std::uint8_t> samples(bytes.begin() + 44, bytes.end());
    // Negative samples are stored in two's complement: -1 becomes ff ff and -32768 becomes 00 80.
    EXPECT_EQ(samples, (std::vector<std::uint8_t>{0, 0, 1, 0, 0xff, 0xff, 0xff, 0x7f, 0, 0x80}));
}

TEST(WavFile, DecodeRoundTripsMonoAndStereo) {
    // The six samples are six mono frames or three stereo frames, so both layouts hold whole
    // frames.
    for (int channels : {1, 2}) {
        PcmSound sound{channels, 22050, {5, -7, 300, -32768, 32767, 0}};
        PcmSound back;
        std::string error;
        ASSERT_TRUE(WavFile::Decode(WavFile::Encode(sound), back, error)) << error;
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.frequency, 22050);
        EXPECT_EQ(back.samples, sound.samples);
    }
}

TEST(WavFile, DecodeSkipsUnknownChunksAndKeepsWholeFramesOfAShortDataChunk) {
    std::vector<std::uint8_t> bytes = WavFile::Encode(PcmSound{2, 8000, {1, 2, 3, 4, 5, 6}});
    // Insert a "LIST" chunk of odd size (padded) between "fmt " and "data".
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of the format chunk: 12 bytes of RIFF header, 8 of chunk header and 16
    // of content. A decoder that skipped only the 3 stated bytes would land on the padding and
    // miss the data chunk.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    PcmSound back;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.samples, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));

    // A stream whose data size is a placeholder larger than the file, cut mid-frame.
    std::vector<std::uint8_t> streamed = WavFile::Encode(PcmSound{2, 8000, {1, 2, 3, 4, 5, 6}});
    streamed[40] = streamed[41] = streamed[42] = streamed[43] = 0xff;
    // Of the 12 data bytes 9 are left; two frames of 4 bytes use 8 and the odd byte is dropped.
    streamed.resize(streamed.size() - 3);  // 4.5 stereo samples = 2 whole frames
    ASSERT_TRUE(WavFile::Decode(streamed, back, error)) << error;
    // The same sound object is decoded into twice, so this also shows that old samples are
    // replaced, not appended to.
    EXPECT_EQ(back.samples, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(WavFile, DecodeRejectsBadFilesWithAReason) {
    const std::vector<std::uint8_t> good = WavFile::Encode(PcmSound{1, 44100, {1, 2}});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a RIFF WAVE file"});
    cases.push_back({"header only", {good.begin(), good.begin() + 12}, "no format chunk"});
    // The format content starts at offset 20, so a cut at 30 leaves 10 of its 16 bytes.
    cases.push_back({"cut in fmt", {good.begin(), good.begin() + 30}, "format chunk is too short"});
    auto eightBit = good;
    eightBit[34] = 8;
    cases.push_back({"8-bit", eightBit, "only 16-bit PCM"});
    auto floatFormat = good;
    // Format tag 3 marks floating-point samples in a WAV file, where 1 is PCM.
    floatFormat[20] = 3;
    cases.push_back({"float", floatFormat, "only 16-bit PCM"});
    auto sixChannels = good;
    sixChannels[22] = 6;
    cases.push_back({"6 channels", sixChannels, "unsupported channel count"});
    auto zeroRate = good;
    // 44100 fits in the two low bytes, so clearing them makes the whole 32-bit rate zero.
    zeroRate[24] = zeroRate[25] = 0;
    cases.push_back({"rate 0", zeroRate, "unsupported channel count or sample rate"});
    cases.push_back({"no data", {good.begin(), good.begin() + 36}, "no data chunk"});
    auto hugeFmt = good;
    // The size becomes 0x7f0000ff. The format fields can still be read, but the next chunk would
    // start far beyond the end, so the data chunk is what is reported missing.
    hugeFmt[16] = 0xff;
    hugeFmt[19] = 0x7f;
    cases.push_back({"fmt size past the end", hugeFmt, "no data chunk"});
    for (const Case& c : cases) {
        PcmSound sound;
        std::string error;
        EXPECT_FALSE(WavFile::Decode(c.bytes, sound, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavFile, ReadOfAMissingFileNamesIt) {
    PcmSound sound;
    std::string error;
    EXPECT_FALSE(WavFile::Read("/nonexistent/colorwood/none.wav", sound, error));
    EXPECT_NE(error.find("/nonexistent/colorwood/none.wav"), std::string::npos);
}

}  // namespace
}  // namespace tools::sounds
