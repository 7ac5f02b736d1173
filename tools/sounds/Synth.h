#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sounds/WavFile.h"

namespace tools::sounds {

// The voice of one partial. SoftSquare is a square wave rounded to its first odd harmonics
// (mellow, never buzzy); Noise is white noise through a gliding one-pole low-pass filter.
enum class Wave { Sine, Triangle, SoftSquare, Noise };

// One sounding element of an effect: a tone (or noise) with a pitch glide and an envelope.
struct Partial {
    double start = 0;       // seconds from the start of the clip
    double duration = 0.1;  // seconds, > 0
    double from = 440;      // Hz at the start; for Noise the low-pass cut-off in Hz
    double to = 0;          // Hz at the end (exponential glide); 0 keeps `from`
    Wave wave = Wave::Sine;
    double gain = 1;              // relative loudness before the clip is normalised
    double attack = 0.004;        // seconds of linear rise, click-free
    double decay = 0;             // time constant of the exponential fall in seconds; 0 holds
    double vibratoHz = 0;         // vibrato rate
    double vibratoSemitones = 0;  // vibrato depth
    bool bell = false;            // adds overtones 2, 3 and 4.2 that die away faster
};

// A named effect: partials mixed and normalised to a soft peak.
struct Recipe {
    std::string name;
    std::vector<Partial> partials;
    double peak = 0.5;       // peak level as a fraction of full scale (0.5 is about -6 dBFS)
    double tail = 0.02;      // silence kept after the last partial, seconds
    std::uint32_t seed = 1;  // noise generator seed, so every build writes the same bytes
};

// Renders recipes into 16-bit mono samples. Output depends only on the recipe and the rate.
class Synth {
public:
    static constexpr int kRate = 44100;

    // Clip length in seconds: the end of the last partial plus the tail.
    static double Length(const Recipe& recipe);
    // Number of sample frames Render makes at rate.
    static std::size_t Frames(const Recipe& recipe, int rate = kRate);

    // False with error set for a recipe that cannot sound right: no partials, a duration or
    // start out of range, a pitch at or above half the rate, a peak outside (0, 0.95].
    static bool Check(const Recipe& recipe, std::string& error, int rate = kRate);

    // Precondition: Check passed. Peak-normalised to recipe.peak, so nothing clips.
    static PcmSound Render(const Recipe& recipe, int rate = kRate);

    // Frequency in Hz of a MIDI note number (69 is the A at 440 Hz).
    static double Note(int midi);
};

}  // namespace tools::sounds
