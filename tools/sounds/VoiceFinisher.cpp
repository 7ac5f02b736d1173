/*
 * Trims a voice clip, resamples it, levels its peak, fades its ends and can put a chime in front.
 * Finish runs the stages in a fixed order: ToMono first, so that one sample is one moment in time,
 * then the trim at the input rate, then Resample, then gain and fade at Synth::kRate. The chime
 * joins last, so neither the gain nor the fade touches it. Failure is reported before output is
 * written.
 */
#include "tools/sounds/VoiceFinisher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/sounds/Synth.h"

namespace tools::sounds {
namespace {

PcmSound ToMono(const PcmSound& input) {
    if (input.channels == 1) return input;
    PcmSound mono;
    mono.frequency = input.frequency;
    // Integer division drops an incomplete last frame.
    const std::size_t frames = input.samples.size() / std::size_t(input.channels);
    mono.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Summing in int keeps two full-scale samples from overflowing 16 bits; 100 and 201
        // average to 150.
        int sum = 0;
        for (int c = 0; c < input.channels; ++c) sum += input.samples[i * input.channels + c];
        mono.samples[i] = std::int16_t(sum / input.channels);
    }
    return mono;
}

PcmSound Chime() {
    Recipe chime;
    chime.name = "chime";
    Partial high;
    high.duration = 0.22;
    high.from = Synth::Note(88);  // E6
    high.decay = 0.12;
    high.bell = true;
    // Copying high hands its decay and bell setting to low, so a change to those above alters both
    // notes.
    Partial low = high;
    low.start = 0.16;
    low.duration = 0.3;
    low.from = Synth::Note(84);  // C6
    chime.partials = {high, low};
    chime.tail = 0.08;
    return Synth::Render(chime);
}

}  // namespace

PcmSound VoiceFinisher::Resample(const PcmSound& mono, int rate) {
    PcmSound out;
    out.channels = 1;
    out.frequency = rate;
    if (mono.samples.empty()) return out;
    const std::size_t frames =
        std::size_t(std::llround(double(mono.samples.size()) * rate / double(mono.frequency)));
    out.samples.resize(frames);
    const double step = double(mono.frequency) / rate;
    const std::size_t last = mono.samples.size() - 1;
    for (std::size_t i = 0; i < frames; ++i) {
        // Multiplying by the index avoids the rounding drift of a running sum. From 22050 to 44100
        // Hz the step is 0.5, so output 3 lies at 1.5, halfway between samples 1 and 2.
        const double at = i * step;
        const auto left = std::min(std::size_t(at), last);
        // Past the last sample there is no right neighbour, so the last value is held.
        const std::size_t right = std::min(left + 1, last);
        const double frac = at - double(left);
        out.samples[i] =
            std::int16_t(std::lround(mono.samples[left] * (1 - frac) + mono.samples[right] * frac));
    }
    return out;
}

bool VoiceFinisher::Finish(const PcmSound& input, const Options& options, PcmSound& output,
                           std::string& error) {
    const PcmSound mono = ToMono(input);
    const auto loud = [&](std::int16_t s) { return std::abs(int(s)) >= options.silenceLevel; };
    const auto first = std::find_if(mono.samples.begin(), mono.samples.end(), loud);
    if (first == mono.samples.end()) {
        error = "the voice clip is silent";
        return false;
    }
    // base() of the reverse iterator points one past the last loud sample, which makes it a ready
    // end for the range.
    const auto last = std::find_if(mono.samples.rbegin(), mono.samples.rend(), loud).base();
    const auto keep = std::ptrdiff_t(options.keepSilence * mono.frequency);
    const auto begin = std::max(first - keep, mono.samples.begin());
    const auto end = std::min(last + keep, mono.samples.end());

    PcmSound words;
    words.frequency = mono.frequency;
    words.samples.assign(begin, end);
    words = Resample(words, Synth::kRate);

    // Peak-normalise in floating point, then fade both ends so the clip starts and stops
    // at zero.
    int loudest = 1;
    for (std::int16_t s : words.samples) loudest = std::max(loudest, std::abs(int(s)));
    const double gain = options.peak * 32767.0 / loudest;
    // The cap at half the clip keeps the two ramps from overlapping in very short clips.
    const auto fade =
        std::min<std::size_t>(std::size_t(0.008 * Synth::kRate), words.samples.size() / 2);
    const std::size_t n = words.samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        double v = words.samples[i] * gain;
        if (i < fade) v *= double(i) / fade;
        if (n - 1 - i < fade) v *= double(n - 1 - i) / fade;
        words.samples[i] = std::int16_t(std::lround(v));
    }

    output = PcmSound{};
    output.channels = 1;
    output.frequency = Synth::kRate;
    if (options.chime) output.samples = Chime().samples;
    output.samples.insert(output.samples.end(), words.samples.begin(), words.samples.end());
    return true;
}

}  // namespace tools::sounds
