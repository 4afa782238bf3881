#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sfxgen/dsp.h"
#include "tools/sfxgen/param_file.h"

namespace sfxgen {

// A playable voice of the tracker: waveform plus envelope (seconds, levels 0..1).
struct Instrument {
    std::string name;
    Waveform wave = Waveform::Square;
    double duty = 0.5;
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;
    double gain = 0.5;
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 5.0;
    double vibratoDelay = 0.0;
    double slide = 0.0;   // octaves per second from the start of each note
    double detune = 0.0;  // cents; a second voice this far above thickens the sound
    double lowpass = 0.0;
    double lowpassSweep = 0.0;  // octaves per second from the start of each note
    double resonance = 0.0;
    double highpass = 0.0;
    double note = 440.0;  // what "x" and "o" play
    std::uint64_t seed = 1;
};

// One step of one line: keep going, release, or start new notes.
struct Cell {
    enum class Kind { Continue, Off, Play };
    Kind kind = Kind::Continue;
    std::vector<double> frequencies;
    double velocity = 1.0;
};

struct PatternLine {
    int instrument = 0;
    std::vector<Cell> cells;
};

struct Pattern {
    std::string name;
    int steps = 0;
    std::vector<PatternLine> lines;
};

// Patterns that play together for one stretch of the song, e.g. a melody over a beat.
struct OrderSlot {
    std::vector<int> patterns;
    int steps = 0;
};

struct Song {
    double tempo = 120.0;  // beats per minute
    int stepsPerBeat = 4;
    bool loop = true;
    double peakDb = -1.0;
    int echoSteps = 0;  // 0 = no echo
    double echoFeedback = 0.3;
    double echoMix = 0.25;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<OrderSlot> order;  // played in turn

    int totalSteps() const;
    double secondsPerStep() const { return 60.0 / (tempo * stepsPerBeat); }
    double durationSeconds() const { return totalSteps() * secondsPerStep(); }
};

// "A4" = 440 Hz; sharps "C#4", flats "Bb3", octaves 0..9.
std::optional<double> noteFrequency(std::string_view name);

// Top keys: tempo, steps_per_beat, loop, order, peak_db, echo_steps, echo_feedback, echo_mix.
// Sections: [instrument name] with instrument keys, [pattern name] with "instrument: cells" lines.
// Cells: a note or chord ("C4", "C4+E4+G4"), "x" (the instrument's note) or "o" (the same, soft),
// "." (keep going), "-" (release); "|" marks bars and is skipped.
// Order: pattern names in turn; "A+drums" plays both at once (same length, no shared
// instrument), "A*2" repeats.
Song parseSong(const ParamFile& file);

}  // namespace sfxgen
