/*
 * Turns a recipe into 16-bit mono samples. Render sizes a buffer of doubles from the clip length,
 * AddPartial adds each partial into it, and the sum is then scaled so its loudest sample meets the
 * recipe's peak. Check has to pass first, because the rendering code divides by durations and
 * takes logarithms of pitches without testing them. One noise generator, seeded from the recipe,
 * is shared by the partials in list order, which makes the result repeatable.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace tools::sounds {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A small xorshift generator: the standard library's distributions differ between library
// implementations, and the clips must come out the same everywhere.
class Noise {
public:
    // Xorshift can never leave state 0, so a zero seed is replaced by a fixed non-zero one.
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state runs from 1 to 2^32 - 1, so the result lies strictly between -1 and 1.
        return double(m_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

double Oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            const double x = phase / (2 * kPi);
            const double frac = x - std::floor(x);
            // Starts at its top: a fraction of 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The
            // attack ramp hides that initial jump.
            return 4 * std::abs(frac - 0.5) - 1;
        }
        case Wave::SoftSquare:
            return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 8) * 0.8;
        // AddPartial produces noise itself and does not call this for it.
        case Wave::Noise:
            break;
    }
    return 0;
}

// One component of a pitched partial: its frequency relative to the base pitch, its relative
// level, and its decay time as a fraction of the partial's.
struct Overtone {
    double ratio;
    double gain;
    double decayScale;
};

// Envelope of a partial at time t into it: linear attack, exponential decay and a short
// raised-cosine fade at the very end so no partial stops with a click.
double Envelope(const Partial& p, double t) {
    double level = p.attack > 0 ? std::min(1.0, t / p.attack) : 1.0;
    if (p.decay > 0) level *= std::exp(-t / p.decay);
    // At most 12 ms, and a quarter of the duration for short partials: one of 0.04 s fades over
    // 0.01 s.
    const double fade = std::min(0.012, p.duration / 4);
    const double left = p.duration - t;
    if (left < fade) level *= 0.5 - 0.5 * std::cos(kPi * std::max(0.0, left) / fade);
    return level;
}

void AddPartial(const Partial& p, int rate, Noise& noise, std::vector<double>& mix) {
    const auto first = std::size_t(std::llround(p.start * rate));
    const auto count = std::size_t(std::llround(p.duration * rate));
    const double to = p.to > 0 ? p.to : p.from;
    // Interpolating the logarithm makes the pitch cover equal musical intervals in equal times.
    // Without an end pitch the ratio is 1 and the glide 0.
    const double glide = std::log(to / p.from);
    std::vector<Overtone> overtones = {{1, 1, 1}};
    if (p.bell) overtones = {{1, 1, 1}, {2, 0.45, 0.6}, {3, 0.22, 0.4}, {4.2, 0.1, 0.3}};
    std::vector<double> phases(overtones.size(), 0.0);
    double low = 0;
    // The second condition keeps a partial inside the buffer when its start, its length and the
    // clip's total round differently.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = double(i) / rate;
        double freq = p.from * std::exp(glide * t / p.duration);
        if (p.vibratoHz > 0) {
            freq *= std::pow(2.0, p.vibratoSemitones / 12 * std::sin(2 * kPi * p.vibratoHz * t));
        }
        double value = 0;
        if (p.wave == Wave::Noise) {
            // One-pole low-pass: the cut-off glides like a pitch does.
            const double alpha = 1 - std::exp(-2 * kPi * std::min(freq, rate * 0.45) / rate);
            low += alpha * (noise.Next() - low);
            value = low * 1.6;
        } else {
            for (std::size_t k = 0; k < overtones.size(); ++k) {
                const Overtone& o = overtones[k];
                // Components too close to half the rate are left out because they would alias. At
                // 44100 the limit is 19845 Hz, so a 5000 Hz bell loses its 4.2 overtone at 21000.
                if (freq * o.ratio >= rate * 0.45) continue;
                // Phase is accumulated step by step, so it stays continuous while glide and
                // vibrato change the frequency.
                phases[k] += 2 * kPi * freq * o.ratio / rate;
                // Envelope later applies the partial's own decay to the whole sum, so this cancels
                // that and puts the faster one in its place. With decay 0.25 and scale 0.6 the
                // overtone falls with a time constant of 0.15 s.
                const double fall = p.decay > 0 && o.decayScale < 1
                                        ? std::exp(-t / (p.decay * o.decayScale) + t / p.decay)
                                        : 1.0;
                value += o.gain * fall * Oscillator(p.wave, phases[k]);
            }
        }
        mix[first + i] += p.gain * Envelope(p, t) * value;
    }
}

}  // namespace

double Synth::Length(const Recipe& recipe) {
    double end = 0;
    for (const Partial& p : recipe.partials) end = std::max(end, p.start + p.duration);
    return end + recipe.tail;
}

std::size_t Synth::Frames(const Recipe& recipe, int rate) {
    return std::size_t(std::llround(Length(recipe) * rate));
}

bool Synth::Check(const Recipe& recipe, std::string& error, int rate) {
    const std::string who = "recipe '" + recipe.name + "': ";
    if (recipe.partials.empty()) {
        error = who + "has no partials";
        return false;
    }
    // The ranges are written as a negated "in range" test so that NaN, which fails every
    // comparison, is rejected too.
    if (!(recipe.peak > 0 && recipe.peak <= 0.95)) {
        error = who + "peak must be in (0, 0.95]";
        return false;
    }
    if (!(recipe.tail >= 0 && recipe.tail < 5)) {
        error = who + "tail must be in [0, 5) seconds";
        return false;
    }
    for (const Partial& p : recipe.partials) {
        if (!(p.start >= 0 && p.start < 30 && p.duration > 0 && p.duration <= 30)) {
            error = who + "a partial starts or lasts out of range";
            return false;
        }
        const double to = p.to > 0 ? p.to : p.from;
        const double limit = p.wave == Wave::Noise ? rate : rate / 2.0;
        if (!(p.from > 0 && p.from < limit && to < limit && p.to >= 0)) {
            error = who + "a partial's pitch is out of range";
            return false;
        }
        if (!(p.gain > 0 && p.gain <= 10 && p.attack >= 0 && p.decay >= 0)) {
            error = who + "a partial's gain or envelope is out of range";
            return false;
        }
    }
    return true;
}

PcmSound Synth::Render(const Recipe& recipe, int rate) {
    std::vector<double> mix(Frames(recipe, rate), 0.0);
    Noise noise(recipe.seed);
    for (const Partial& p : recipe.partials) AddPartial(p, rate, noise, mix);

    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    // A silent mix gets scale 0 instead of a division by zero. Quiet mixes are raised as well as
    // loud ones lowered.
    const double scale = loudest > 0 ? recipe.peak / loudest : 0;

    PcmSound sound;
    sound.channels = 1;
    sound.frequency = rate;
    sound.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Cannot overflow after Check: a peak of 0.95 gives at most 31129, below the 16-bit limit
        // of 32767.
        sound.samples[i] = std::int16_t(std::lround(mix[i] * scale * 32767.0));
    }
    return sound;
}

double Synth::Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace tools::sounds
