/*
 * Checks the synthesiser by measuring the samples it renders, without comparing them to stored
 * audio. A helper builds a recipe with a single tone, which the tests then change in one or two
 * respects. Pitch is estimated by counting zero crossings, and loudness by the largest magnitude.
 * Further tests cover the recipe check, which must name what is wrong, and the conversion from
 * note numbers to hertz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tools/sounds/Synth.h"

namespace tools::sounds {
namespace {

// The tail is set to zero so that the clip lasts exactly as long as its one partial. Fields not
// set here keep their defaults.
Recipe OneTone(double duration, double hz, Wave wave = Wave::Sine) {
    Recipe r;
    r.name = "tone";
    Partial p;
    p.duration = duration;
    p.from = hz;
    p.wave = wave;
    r.partials = {p};
    r.tail = 0;
    return r;
}

int Peak(const PcmSound& s) {
    int peak = 0;
    // Widening to int before taking the magnitude matters for -32768, whose positive counterpart
    // doesn't fit in 16 bits.
    for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// Sign changes from negative to non-negative, a frequency estimate for a pure tone.
int RisingCrossings(const PcmSound& s) {
    int count = 0;
    for (std::size_t i = 1; i < s.samples.size(); ++i) {
        if (s.samples[i - 1] < 0 && s.samples[i] >= 0) ++count;
    }
    return count;
}

TEST(Synth, LengthIsTheLastPartialsEndPlusTheTail) {
    Recipe r = OneTone(0.25, 440);
    Partial late = r.partials[0];
    late.start = 0.5;
    late.duration = 0.1;
    r.partials.push_back(late);
    r.tail = 0.05;
    // The late partial ends at 0.5 + 0.1 = 0.6 s, after the first one at 0.25 s, and the tail
    // brings it to 0.65 s. That is 28665 frames at 44100 Hz and 5200 at 8000 Hz.
    EXPECT_DOUBLE_EQ(Synth::Length(r), 0.65);
    EXPECT_EQ(Synth::Frames(r), 28665u);
    EXPECT_EQ(Synth::Render(r).samples.size(), 28665u);
    EXPECT_EQ(Synth::Frames(r, 8000), 5200u);
}

TEST(Synth, AToneHasItsPitchAndThePeakOfTheRecipe) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::SoftSquare}) {
        Recipe r = OneTone(1.0, 441);
        r.partials[0].wave = wave;
        r.peak = 0.5;
        const PcmSound s = Synth::Render(r);
        EXPECT_EQ(s.frequency, 44100);
        EXPECT_EQ(s.channels, 1);
        // One second of 441 Hz has 441 periods of 100 samples, with one rising crossing each. The
        // tolerance covers the clip's edges.
        EXPECT_NEAR(RisingCrossings(s), 441, 2) << int(wave);
        EXPECT_NEAR(Peak(s), 0.5 * 32767, 2) << int(wave);
    }
}

TEST(Synth, AGlideEndsAtItsTargetPitch) {
    Recipe r = OneTone(2.0, 200);
    r.partials[0].to = 800;
    const PcmSound s = Synth::Render(r);
    // Crossings in the last tenth of a second: about 80 at 800 Hz (the glide is at ~750 Hz
    // at the start of that window).
    PcmSound end{1, 44100, {s.samples.end() - 4410, s.samples.end()}};
    EXPECT_NEAR(RisingCrossings(end), 78, 4);
    PcmSound start{1, 44100, {s.samples.begin(), s.samples.begin() + 4410}};
    // In a tenth of a second, 21 crossings mean about 210 Hz, so the glide has only just left 200
    // Hz.
    EXPECT_NEAR(RisingCrossings(start), 21, 2);
}

TEST(Synth, ClipsStartAndEndAtSilenceWithoutAClick) {
    Recipe r = OneTone(0.3, 1000);
    r.partials[0].attack = 0.005;
    const PcmSound s = Synth::Render(r);
    EXPECT_EQ(s.samples.front(), 0);
    EXPECT_LE(std::abs(s.samples.back()), 200);
    // No jump between neighbouring samples larger than a 1 kHz sine at the peak can make.
    const int limit = int(0.5 * 32767 * 2 * 3.1416 * 1000 / 44100) + 50;
    for (std::size_t i = 1; i < s.samples.size(); ++i) {
        ASSERT_LE(std::abs(s.samples[i] - s.samples[i - 1]), limit) << "at " << i;
    }
}

TEST(Synth, LoudPartialsAreNormalisedNotClipped) {
    Recipe r = OneTone(0.2, 300);
    // Adds twelve partials with a gain of 10 and pitches from 300 to 707 Hz. Their raw sum is far
    // above full scale, yet the result must still peak at 0.9.
    for (int i = 0; i < 12; ++i) {
        Partial p = r.partials[0];
        p.from = 300 + 37 * i;
        p.gain = 10;
        r.partials.push_back(p);
    }
    r.peak = 0.9;
    const PcmSound s = Synth::Render(r);
    EXPECT_NEAR(Peak(s), 0.9 * 32767, 2);
}

TEST(Synth, NoiseIsTheSameForTheSameSeedAndDiffersForAnother) {
    Recipe r = OneTone(0.2, 3000, Wave::Noise);
    r.seed = 42;
    const PcmSound a = Synth::Render(r);
    const PcmSound b = Synth::Render(r);
    EXPECT_EQ(a.samples, b.samples);
    r.seed = 43;
    EXPECT_NE(Synth::Render(r).samples, a.samples);
    // Guards against a silent result, which would also be the same on both renders.
    EXPECT_GT(Peak(a), 10000);
}

TEST(Synth, CheckRejectsRecipesThatCannotSoundRight) {
    struct Case {
        const char* what;
        void (*spoil)(Recipe&);
        const char* reason;
    };
    // Each case spoils one field of a recipe that is otherwise valid, so the reason can only come
    // from that field. The limits themselves are rejected: peak 0, peak 1 and a pitch of 22050 Hz,
    // half the sample rate. NaN compares false with everything, so a check written as "start < 0"
    // alone would let it through.
    const Case cases[] = {
        {"no partials", [](Recipe& r) { r.partials.clear(); }, "no partials"},
        {"peak 0", [](Recipe& r) { r.peak = 0; }, "peak"},
        {"peak 1", [](Recipe& r) { r.peak = 1; }, "peak"},
        {"negative tail", [](Recipe& r) { r.tail = -1; }, "tail"},
        {"zero duration", [](Recipe& r) { r.partials[0].duration = 0; }, "starts or lasts"},
        {"negative start", [](Recipe& r) { r.partials[0].start = -0.1; }, "starts or lasts"},
        {"NaN start", [](Recipe& r) { r.partials[0].start = std::nan(""); }, "starts or lasts"},
        {"pitch at Nyquist", [](Recipe& r) { r.partials[0].from = 22050; }, "pitch"},
        {"glide past Nyquist", [](Recipe& r) { r.partials[0].to = 30000; }, "pitch"},
        {"zero pitch", [](Recipe& r) { r.partials[0].from = 0; }, "pitch"},
        {"zero gain", [](Recipe& r) { r.partials[0].gain = 0; }, "gain"},
        {"negative decay", [](Recipe& r) { r.partials[0].decay = -1; }, "envelope"},
    };
    std::string error;
    ASSERT_TRUE(Synth::Check(OneTone(0.1, 440), error)) << error;
    for (const Case& c : cases) {
        Recipe r = OneTone(0.1, 440);
        c.spoil(r);
        error.clear();
        EXPECT_FALSE(Synth::Check(r, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // The message also has to quote the recipe's name, so that a bad entry can be found among
        // many.
        EXPECT_NE(error.find("'tone'"), std::string::npos) << c.what;
    }
}

TEST(Synth, NoteFollowsEqualTemperament) {
    EXPECT_DOUBLE_EQ(Synth::Note(69), 440.0);
    EXPECT_DOUBLE_EQ(Synth::Note(81), 880.0);
    // Twelve steps double the pitch, so note 60, nine steps below 69, is 440 * 2^(-9/12).
    EXPECT_NEAR(Synth::Note(60), 261.626, 0.001);
}

}  // namespace
}  // namespace tools::sounds
