#pragma once

#include <string>

#include "tools/sounds/WavFile.h"

namespace tools::sounds {

// Turns a spoken praise line, as espeak-ng writes it (mono, 22.05 kHz, with silence around
// the words), into a clip that matches the effects: mono 44.1 kHz, silence trimmed, a gentle
// fade at both ends and the same soft peak level.
class VoiceFinisher {
public:
    struct Options {
        double peak = 0.6;          // fraction of full scale
        bool chime = false;         // put a soft two-note chime before the words
        int silenceLevel = 400;     // samples quieter than this count as silence
        double keepSilence = 0.03;  // seconds kept before and after the words
    };

    // False with error set when the input holds no sound above the silence level.
    static bool Finish(const PcmSound& input, const Options& options, PcmSound& output,
                       std::string& error);

    // Linear-interpolation resampling of mono samples to rate (output length is
    // round(frames * rate / input rate)).
    static PcmSound Resample(const PcmSound& mono, int rate);
};

}  // namespace tools::sounds
