/*
 * Builds a fixed table of synthesised sound effects and looks clips up by name. Tone, Glide and
 * Hiss fill in partials with different defaults, Make wraps them into a recipe, and BuildBook
 * lists the recipes in the order All hands them out. Start times count from the beginning of the
 * clip, so partials may overlap, leave gaps or sound together as a chord. Values are not checked
 * here; Synth::Check judges a recipe before it is rendered.
 */
#include "tools/sounds/RecipeBook.h"

namespace tools::sounds {
namespace {

// MIDI note numbers of the notes the effects use (C5 is the C above middle C).
enum Note : int {
    // Twelve numbers make an octave, so C4, C5 and C6 are 60, 72 and 84, and each step of 12
    // doubles the frequency.
    F3 = 53,
    A3 = 57,
    C4 = 60,
    E4 = 64,
    G4 = 67,
    A4 = 69,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    B5 = 83,
    C6 = 84,
    D6 = 86,
    E6 = 88,
    G6 = 91,
    A6 = 93,
    B6 = 95,
    C7 = 96
};

// A pitched note of a melody: bell-like unless told otherwise.
Partial Tone(double start, double duration, int note, double gain = 1, double decay = 0.25,
             Wave wave = Wave::Sine, bool bell = true) {
    // The note becomes a frequency here: C5 is 440 * 2^(3/12), about 523.25 Hz. The end pitch
    // stays 0, which holds the note steady, and the attack keeps Partial's 4 ms default.
    Partial p;
    p.start = start;
    p.duration = duration;
    p.from = Synth::Note(note);
    p.wave = wave;
    p.gain = gain;
    p.decay = decay;
    p.bell = bell;
    return p;
}

// A pitch sweep between two frequencies in Hz.
Partial Glide(double start, double duration, double fromHz, double toHz, double gain = 1,
              double decay = 0, Wave wave = Wave::Sine) {
    // Leaves bell off, so a sweep sounds without the added overtones. A decay of 0 holds the level
    // until the closing fade.
    Partial p;
    p.start = start;
    p.duration = duration;
    p.from = fromHz;
    p.to = toHz;
    p.wave = wave;
    p.gain = gain;
    p.decay = decay;
    return p;
}

// Filtered noise whose cut-off sweeps from fromHz to toHz: swishes, whooshes, crumples.
Partial Hiss(double start, double duration, double fromHz, double toHz, double gain = 1,
             double attack = 0.02, double decay = 0) {
    // With Wave::Noise the two frequencies steer the low-pass filter rather than a pitch. Attack
    // is set afterwards because Glide has no parameter for it.
    Partial p = Glide(start, duration, fromHz, toHz, gain, decay, Wave::Noise);
    p.attack = attack;
    return p;
}

Recipe Make(std::string name, std::vector<Partial> partials, double peak = 0.5,
            std::uint32_t seed = 1) {
    // The tail keeps its default of 0.02 s. The seed matters to recipes with a Hiss; for purely
    // pitched ones it changes nothing. Gains inside partials are relative to one another, since
    // the finished mix is scaled to peak.
    Recipe r;
    r.name = std::move(name);
    r.partials = std::move(partials);
    r.peak = peak;
    r.seed = seed;
    return r;
}

// Names are lookup keys for Find and also become file names in SoundsCommand::All, so their
// spelling and case must stay as they are, odd ones included. Reordering entries changes the order
// of the list command's output.
std::vector<Recipe> BuildBook() {
    std::vector<Recipe> book;
    // Buttons: soft pops rather than hard clicks.
    book.push_back(
        Make("onClickSound",
             {Glide(0, 0.05, 950, 520, 1, 0.02), Hiss(0, 0.012, 5000, 2000, 0.15, 0.001)}, 0.45));
    // With a decay of 0.015 s over 0.04 s the level is down to about 7% near the end, which makes
    // it a pop rather than a tone.
    book.push_back(Make("onClickSound2", {Glide(0, 0.04, 1500, 1050, 1, 0.015)}, 0.4));
    book.push_back(
        Make("onClickSound3", {Glide(0, 0.07, 560, 430, 1, 0.025, Wave::Triangle)}, 0.45));
    // The second sweep starts at 0.045 s, 15 ms before the first ends, so the two run together
    // without a gap.
    book.push_back(Make(
        "ClickButton",
        {Glide(0, 0.06, 380, 1100, 1, 0.03), Glide(0.045, 0.04, 1200, 1500, 0.3, 0.015)}, 0.45));
    // Falls a fifth from G5 to C5; Valide uses the same two notes upwards.
    book.push_back(Make("Close", {Tone(0, 0.12, G5, 1, 0.06), Tone(0.07, 0.18, C5, 1, 0.08)}));

    // Little melodies.
    book.push_back(Make("RateUs", {Tone(0, 0.15, E5, 0.9, 0.12), Tone(0.09, 0.15, G5, 0.9, 0.12),
                                   Tone(0.18, 0.35, C6, 1, 0.2)}));
    book.push_back(Make("Valide", {Tone(0, 0.14, C5, 0.9, 0.1), Tone(0.1, 0.3, G5, 1, 0.15)}));
    book.push_back(
        Make("RightAnswer", {Tone(0, 0.14, C6, 0.9, 0.12), Tone(0.11, 0.4, E6, 1, 0.22)}));
    {
        // Built by hand because Tone takes no vibrato. Bell is off, so only SoftSquare's own
        // harmonics sound.
        Partial low = Tone(0, 0.18, A3, 1, 0.3, Wave::SoftSquare, false);
        Partial lower = Tone(0.2, 0.32, F3, 1, 0.3, Wave::SoftSquare, false);
        low.vibratoHz = lower.vibratoHz = 7;
        // A depth of 0.3 semitones is a factor of 2^(0.3/12), about 1.0175, so the 220 Hz A3
        // wavers between roughly 216 and 224 Hz seven times a second.
        low.vibratoSemitones = lower.vibratoSemitones = 0.3;
        book.push_back(Make("WroungAnswer", {low, lower}, 0.42));
    }
    // Three rising notes lead to a chord whose three partials share the start 0.39. They end at
    // 1.29 s, and the tail makes the clip 1.31 s long.
    book.push_back(Make(
        "WinSound",
        {Tone(0, 0.2, C5, 0.8), Tone(0.13, 0.2, E5, 0.8), Tone(0.26, 0.2, G5, 0.8),
         Tone(0.39, 0.9, C6, 1, 0.4), Tone(0.39, 0.9, E5, 0.5, 0.4), Tone(0.39, 0.9, G5, 0.5, 0.4)},
        0.55));
    // The chord at 0.66 s lasts longest and sets the clip's length: 1.66 s plus the tail. The
    // quiet C7 listed after it ends at 1.4 s, so the last partial in the list need not be the last
    // to stop.
    book.push_back(
        Make("ByNumberGameOver",
             {Tone(0, 0.16, G4, 0.7), Tone(0.12, 0.16, C5, 0.75), Tone(0.24, 0.16, E5, 0.8),
              Tone(0.36, 0.22, G5, 0.85), Tone(0.54, 0.14, E5, 0.75), Tone(0.66, 1.0, C6, 1, 0.45),
              Tone(0.66, 1.0, G5, 0.55, 0.45), Tone(0.66, 1.0, E5, 0.45, 0.45),
              Tone(0.9, 0.5, C7, 0.18, 0.2)},
             0.55));
    book.push_back(Make(
        "OnFinishDrawring",
        {Tone(0, 0.7, C6, 1, 0.3), Tone(0.06, 0.7, E6, 0.7, 0.3), Tone(0.12, 0.7, G6, 0.5, 0.3)}));
    // Two short noise bursts come before the chime. All noise partials of a recipe draw from one
    // generator in list order, so swapping them changes the samples even with the same seed.
    book.push_back(
        Make("PhotoSaved",
             {Hiss(0, 0.03, 6000, 3000, 0.8, 0.001, 0.01),
              Hiss(0.07, 0.04, 5000, 2500, 0.6, 0.001, 0.012), Tone(0.14, 0.5, E6, 0.7, 0.2)},
             0.5, 7));

    // Coins and shopping.
    book.push_back(Make("CollectCoins",
                        {Tone(0, 0.08, B5, 0.8, 0.1, Wave::SoftSquare, false),
                         Tone(0.07, 0.35, E6, 0.9, 0.14, Wave::SoftSquare, false)},
                        0.42));
    book.push_back(Make("BuyItem",
                        {Hiss(0, 0.03, 7000, 4000, 0.5, 0.001, 0.01), Tone(0.04, 0.1, E6, 0.8, 0.1),
                         Tone(0.11, 0.1, G6, 0.8, 0.1), Tone(0.18, 0.5, B6, 1, 0.25),
                         Tone(0.18, 0.5, E6, 0.4, 0.25)},
                        0.5, 11));
    // The lambda is called on the spot to set vibrato, which Glide does not take. A depth of 1.2
    // semitones swings the rising pitch about 7% either way, 11 times a second.
    book.push_back(Make("MoreGame", [] {
        Partial boing = Glide(0, 0.45, 260, 620, 1, 0.25);
        boing.vibratoHz = 11;
        boing.vibratoSemitones = 1.2;
        return std::vector<Partial>{boing};
    }()));

    // Scene and page changes.
    book.push_back(Make(
        "OpenScene", {Hiss(0, 0.5, 300, 3500, 1, 0.18, 0.0), Glide(0.05, 0.4, 200, 500, 0.2, 0.2)},
        0.4, 3));
    book.push_back(Make(
        "OpenCategory",
        {Hiss(0, 0.22, 800, 4000, 0.8, 0.06), Glide(0.18, 0.08, 500, 1300, 0.7, 0.03)}, 0.45, 5));
    book.push_back(Make(
        "Undo",
        {Glide(0, 0.16, 760, 330, 1, 0.09, Wave::Triangle), Hiss(0, 0.14, 2500, 600, 0.25, 0.02)},
        0.45, 9));

    // Painting.
    book.push_back(
        Make("OnFill",
             {Glide(0, 0.16, 240, 620, 1, 0.08), Hiss(0.02, 0.18, 1200, 400, 0.35, 0.03, 0.08)},
             0.45, 13));
    // A single steady hiss with a peak of 0.32, lower than most clips, so it reaches about a third
    // of full scale.
    book.push_back(Make("OnBrush", {Hiss(0, 0.28, 1800, 900, 1, 0.06)}, 0.32, 15));
    book.push_back(Make("ByNumberOnFill",
                        {Glide(0, 0.1, 420, 980, 1, 0.05), Tone(0.06, 0.25, C6, 0.4, 0.1)}, 0.45));
    book.push_back(Make("ByNumberOnClickColor", {Tone(0, 0.09, D6, 1, 0.05)}, 0.4));

    // Tool clips.
    book.push_back(Make(
        "FillMode", {Glide(0, 0.12, 300, 700, 1, 0.06), Glide(0.1, 0.12, 500, 1000, 0.8, 0.06)}));
    book.push_back(Make("BrushMode",
                        {Hiss(0, 0.22, 1200, 3000, 1, 0.04), Tone(0.15, 0.2, G5, 0.5, 0.08)}, 0.45,
                        17));
    book.push_back(
        Make("PatternMode", {Tone(0, 0.1, C6, 0.8, 0.06), Tone(0.07, 0.1, E6, 0.8, 0.06),
                             Tone(0.14, 0.1, C6, 0.8, 0.06), Tone(0.21, 0.25, G6, 0.9, 0.1)}));
    book.push_back(Make("MagnifyGlass", {Glide(0, 0.3, 380, 1250, 1, 0.2),
                                         Glide(0.02, 0.28, 760, 2500, 0.2, 0.15)}));
    // The first sweep stops at 0.06 s and the second starts at 0.1 s, which leaves 40 ms of
    // silence between two separate pops.
    book.push_back(Make("StickersMode", {Glide(0, 0.06, 400, 1000, 1, 0.03),
                                         Glide(0.1, 0.06, 500, 1300, 1, 0.03)}));
    // Notes start 50 ms apart but last 100 ms, so neighbours overlap and the run sounds like one
    // sweep up the chord.
    book.push_back(Make("ColorMode", {Tone(0, 0.1, C5, 0.7, 0.08), Tone(0.05, 0.1, E5, 0.7, 0.08),
                                      Tone(0.1, 0.1, G5, 0.7, 0.08), Tone(0.15, 0.1, C6, 0.7, 0.08),
                                      Tone(0.2, 0.3, E6, 0.8, 0.12)}));
    book.push_back(Make("GlitterMode",
                        {Tone(0, 0.18, A6, 0.6, 0.06), Tone(0.05, 0.18, E6, 0.5, 0.06),
                         Tone(0.1, 0.18, C7, 0.6, 0.06), Tone(0.16, 0.18, G6, 0.5, 0.06),
                         Tone(0.22, 0.3, B6, 0.6, 0.1), Hiss(0, 0.4, 9000, 6000, 0.12, 0.05)},
                        0.45, 19));
    book.push_back(Make("ShareYourArt",
                        {Hiss(0, 0.3, 600, 5000, 0.6, 0.1), Tone(0.24, 0.4, G5, 0.8, 0.15),
                         Tone(0.3, 0.4, D6, 0.8, 0.15)},
                        0.45, 21));
    // Three notes start together and a fourth follows 80 ms later. Their gains add up to 2.4,
    // which is harmless because the mix is normalised afterwards.
    book.push_back(
        Make("SaveYourArt", {Tone(0, 0.6, C5, 0.6, 0.25), Tone(0, 0.6, E5, 0.6, 0.25),
                             Tone(0, 0.6, G5, 0.6, 0.25), Tone(0.08, 0.6, C6, 0.6, 0.25)}));
    // The closing thud falls one octave from 140 to 70 Hz. Glides are exponential, so halfway
    // through it is at about 99 Hz, not 105.
    book.push_back(
        Make("TrashBin",
             {Hiss(0, 0.2, 3000, 900, 1, 0.005, 0.06),
              Hiss(0.06, 0.16, 2200, 700, 0.7, 0.005, 0.05), Glide(0.14, 0.2, 140, 70, 0.9, 0.06)},
             0.45, 23));

    // The fruit puzzle's own clips (its click and close are the app's ClickButton and Close).
    book.push_back(Make("selectLevel", {Tone(0, 0.1, E5, 0.9, 0.08), Tone(0.06, 0.12, A5, 0.9, 0.08),
                                        Tone(0.12, 0.25, E6, 1, 0.12)}));
    book.push_back(Make("Winner", {Tone(0, 0.16, C5, 0.9, 0.12), Tone(0.12, 0.16, E5, 0.9, 0.12),
                                   Tone(0.24, 0.16, G5, 0.9, 0.12), Tone(0.36, 0.7, C6, 1, 0.3),
                                   Tone(0.36, 0.7, E6, 0.6, 0.3)}));
    // Falls from G4 through E4 to C4 with bell off, which keeps the triangle tones plain and dull
    // next to the chimes.
    book.push_back(Make("Timeup", {Tone(0, 0.25, G4, 1, 0.15, Wave::Triangle, false),
                                   Tone(0.22, 0.25, E4, 1, 0.15, Wave::Triangle, false),
                                   Tone(0.44, 0.5, C4, 1, 0.25, Wave::Triangle, false)},
                        0.45));
    book.push_back(Make("Select", {Glide(0, 0.08, 500, 900, 1, 0.04, Wave::Triangle)}, 0.4));
    book.push_back(Make("Drop", {Glide(0, 0.1, 700, 380, 1, 0.05, Wave::Triangle)}, 0.4));
    book.push_back(Make("ValidDrop", {Tone(0, 0.12, G5, 0.9, 0.08), Tone(0.08, 0.3, C6, 1, 0.15),
                                      Hiss(0.05, 0.2, 4000, 8000, 0.25, 0.02, 0.08)},
                        0.5, 31));
    book.push_back(Make("starSound", {Tone(0, 0.25, A6, 0.8, 0.1), Tone(0.04, 0.3, E6, 0.6, 0.12)},
                        0.4));
    // Fireworks: a rising fuse while a line burns, a soft crackling bang when it bursts.
    book.push_back(Make("FireworkFuse", {Hiss(0, 0.5, 2500, 6000, 0.7, 0.05, 0.3),
                                         Glide(0, 0.5, 600, 1400, 0.25, 0.3)},
                        0.3, 33));
    // The low 160 to 50 Hz drop gives the thump, the first hiss the body, and the second, starting
    // at 0.15 s, the crackle. That last one ends at 0.65 s and sets the length.
    book.push_back(Make("FireworkBurst",
                        {Glide(0, 0.25, 160, 50, 1, 0.08), Hiss(0, 0.6, 3000, 500, 0.8, 0.005, 0.2),
                         Hiss(0.15, 0.5, 7000, 3000, 0.3, 0.02, 0.15)},
                        0.45, 35));
    // The jumping game: two springy hops, a bump, a crack, a fruit chime, the last seconds'
    // tick (looped), a fanfare for a new best and a soft landing.
    book.push_back(Make("JumpHop1", {Glide(0, 0.16, 320, 880, 1, 0.06, Wave::Triangle)}, 0.4));
    book.push_back(Make("JumpHop2", {Glide(0, 0.14, 400, 1050, 1, 0.05, Wave::Triangle),
                                     Glide(0.05, 0.1, 900, 1300, 0.3, 0.04)},
                        0.4));
    book.push_back(Make("JumpHurt", {Glide(0, 0.35, 700, 160, 1, 0.15, Wave::SoftSquare),
                                     Hiss(0, 0.15, 2000, 600, 0.4, 0.005, 0.05)},
                        0.42, 41));
    book.push_back(Make("PlatformBreak", {Hiss(0, 0.25, 4000, 800, 1, 0.003, 0.08),
                                          Glide(0.02, 0.2, 220, 90, 0.8, 0.06)},
                        0.45, 43));
    book.push_back(Make("CollectFruit", {Tone(0, 0.1, E6, 0.9, 0.08), Tone(0.07, 0.25, B6, 1, 0.12)},
                        0.45));
    book.push_back(Make("CountDown", {Tone(0, 0.08, A5, 1, 0.04), Tone(0.5, 0.08, A5, 1, 0.04)},
                        0.35));
    // The first three notes use Tone's default decay of 0.25 s but are cut to 0.12 s, so they are
    // still loud when their closing fade begins.
    book.push_back(Make("NewRecord", {Tone(0, 0.12, G5, 0.8), Tone(0.1, 0.12, C6, 0.8),
                                      Tone(0.2, 0.12, E6, 0.9), Tone(0.3, 0.6, G6, 1, 0.3)},
                        0.5));
    book.push_back(Make("Landing", {Glide(0, 0.08, 260, 140, 1, 0.03),
                                    Hiss(0, 0.06, 1500, 500, 0.4, 0.005, 0.02)},
                        0.4, 47));
    return book;
}

}  // namespace

const std::vector<Recipe>& RecipeBook::All() {
    // Built on the first call and kept for the life of the program; C++ makes this initialisation
    // thread-safe. Pointers from Find stay valid because the vector is const and never grows.
    static const std::vector<Recipe> book = BuildBook();
    return book;
}

const Recipe* RecipeBook::Find(const std::string& name) {
    // A linear scan with exact, case-sensitive comparison. If two recipes shared a name the first
    // would win and the second could not be reached.
    for (const Recipe& recipe : All()) {
        if (recipe.name == name) return &recipe;
    }
    return nullptr;
}

}  // namespace tools::sounds
