/*
 * Checks how a spoken clip is made ready for use: silence is cut, stereo is mixed to mono, the
 * rate is raised to 44100 Hz and the loudness is set, with an optional chime in front. The input
 * is a synthetic tone between two stretches of silence, so the expected lengths follow from its
 * parameters. Resampling is also tested by itself, down to single samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tools/sounds/Synth.h"
#include "tools/sounds/VoiceFinisher.h"

namespace tools::sounds {
namespace {

// silence, a tone of the given length, silence; at the given rate.
PcmSound Spoken(int rate, double lead, double words, double trail, double hz = 300) {
    PcmSound s;
    s.frequency = rate;
    // Times are turned into whole samples by cutting the fraction: 0.5 s at 22050 Hz gives 11025
    // zeros.
    s.samples.assign(std::size_t(lead * rate), 0);
    for (int i = 0; i < int(words * rate); ++i) {
        s.samples.push_back(
            std::int16_t(std::lround(9000 * std::sin(2 * 3.14159265 * hz * i / rate))));
    }
    s.samples.resize(s.samples.size() + std::size_t(trail * rate), 0);
    return s;
}

int Peak(const PcmSound& s) {
    int peak = 0;
    for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

TEST(VoiceFinisher, TrimsSilenceResamplesAndNormalises) {
    const PcmSound input = Spoken(22050, 0.5, 0.4, 0.7);
    PcmSound out;
    std::string error;
    // The empty braces stand for default options, which add no chime.
    ASSERT_TRUE(VoiceFinisher::Finish(input, {}, out, error)) << error;
    EXPECT_EQ(out.frequency, 44100);
    EXPECT_EQ(out.channels, 1);
    // The words plus 30 ms kept on each side.
    EXPECT_NEAR(double(out.samples.size()) / 44100, 0.46, 0.005);
    // The input peaks at 9000, so reaching about 19660 shows that quiet speech is raised as well.
    EXPECT_NEAR(Peak(out), 0.6 * 32767, 40);
    EXPECT_EQ(out.samples.front(), 0);
    EXPECT_EQ(out.samples.back(), 0);
}

TEST(VoiceFinisher, ChimeComesFirstAndStereoIsMixedDown) {
    const PcmSound mono = Spoken(22050, 0.1, 0.3, 0.1);
    PcmSound stereo;
    stereo.channels = 2;
    stereo.frequency = 22050;
    // Writing each sample twice gives equal left and right channels, whose average is the mono
    // signal again. Finishing either version must therefore give the same words.
    for (std::int16_t v : mono.samples) {
        stereo.samples.push_back(v);
        stereo.samples.push_back(v);
    }
    PcmSound plain, chimed;
    std::string error;
    ASSERT_TRUE(VoiceFinisher::Finish(stereo, {}, plain, error)) << error;
    VoiceFinisher::Options withChime;
    withChime.chime = true;
    ASSERT_TRUE(VoiceFinisher::Finish(mono, withChime, chimed, error)) << error;
    // The sizes are unsigned, so the subtraction below would wrap around if the chimed clip
    // weren't longer.
    ASSERT_GT(chimed.samples.size(), plain.samples.size());
    const std::size_t chimeFrames = chimed.samples.size() - plain.samples.size();
    EXPECT_NEAR(double(chimeFrames) / 44100, 0.54, 0.01);
    // After the chime the words are the same samples as the stereo input's mix-down.
    const std::vector<std::int16_t> words(chimed.samples.begin() + std::ptrdiff_t(chimeFrames),
                                          chimed.samples.end());
    EXPECT_EQ(words, plain.samples);
}

TEST(VoiceFinisher, SilentOrEmptyInputFails) {
    // Samples up to a magnitude of 300 still count as silence, so faint noise alone is refused
    // just like a clip without samples.
    for (const PcmSound& input : {PcmSound{1, 22050, {}}, PcmSound{1, 22050, {0, 10, -300, 5}}}) {
        PcmSound out;
        std::string error;
        EXPECT_FALSE(VoiceFinisher::Finish(input, {}, out, error));
        EXPECT_EQ(error, "the voice clip is silent");
    }
}

TEST(VoiceFinisher, ResampleKeepsPitchAndScalesLength) {
    const PcmSound tone = Spoken(22050, 0, 1.0, 0, 500);
    const PcmSound up = VoiceFinisher::Resample(tone, 44100);
    // Doubling the rate doubles the 22050 samples, while the crossings per second stay at 500.
    ASSERT_EQ(up.samples.size(), 44100u);
    int crossings = 0;
    for (std::size_t i = 1; i < up.samples.size(); ++i) {
        if (up.samples[i - 1] < 0 && up.samples[i] >= 0) ++crossings;
    }
    EXPECT_NEAR(crossings, 500, 1);
    // Every other output sample is an input sample, the ones between are midpoints.
    EXPECT_EQ(up.samples[200], tone.samples[100]);
    EXPECT_NEAR(up.samples[201], (tone.samples[100] + tone.samples[101]) / 2.0, 1);
    EXPECT_TRUE(VoiceFinisher::Resample(PcmSound{1, 22050, {}}, 44100).samples.empty());
    // The last input sample has no right neighbour to blend with, so its value is repeated.
    EXPECT_EQ(VoiceFinisher::Resample(PcmSound{1, 22050, {7}}, 44100).samples,
              (std::vector<std::int16_t>{7, 7}));
}

}  // namespace
}  // namespace tools::sounds
