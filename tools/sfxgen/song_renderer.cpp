/*
 * Turns a song into mono float samples in three stages. The pattern order is flattened into notes
 * with start and gate positions in samples, each note is synthesised and added to one shared
 * buffer, and the echo runs over the finished mix. Note positions, song length and echo delay come
 * from the same step-to-sample rounding, so they line up. Releases may run past the song's end and
 * grow the buffer: a looping song folds that tail back before a circular echo, while a one-shot
 * song gets extra room for the echo to fade.
 */
#include "tools/sfxgen/song_renderer.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {
namespace {

// Positions count from the start of the song. gateEnd is filled in later by a release and must not
// lie before start, because renderNote subtracts the two as unsigned values.
struct Note {
    int instrument = 0;
    double frequency = 0.0;
    double velocity = 1.0;
    std::size_t start = 0;
    std::size_t gateEnd = 0;  // where the release begins
    std::uint64_t seed = 0;
};

// Attack, decay to the sustain level while held, then release from wherever it was.
double heldLevel(const Instrument& instrument, double t) {
    // With an attack of 0 this test fails at t = 0, so the division is never reached.
    if (t < instrument.attack) return t / instrument.attack;
    t -= instrument.attack;
    if (t < instrument.decay) {
        // Squaring makes the drop steep at first: with sustain 0.7, halfway through the decay
        // gives 0.7 + 0.3 * 0.25 = 0.775.
        const double fall = 1.0 - t / instrument.decay;
        return instrument.sustain + (1.0 - instrument.sustain) * fall * fall;
    }
    return instrument.sustain;
}

std::vector<Note> collectNotes(const Song& song, int sampleRate) {
    std::vector<Note> notes;
    // Notes still sounding per instrument, so a new cell or a release can end them.
    std::vector<std::vector<std::size_t>> sounding(song.instruments.size());
    auto release = [&](std::size_t instrument, std::size_t at) {
        for (const std::size_t index : sounding[instrument]) notes[index].gateEnd = at;
        sounding[instrument].clear();
    };

    long step = 0;
    for (const auto& slot : song.order) {
        std::vector<const PatternLine*> lines;
        for (const int index : slot.patterns)
            for (const auto& line : song.patterns[static_cast<std::size_t>(index)].lines) lines.push_back(&line);
        // An instrument without a line in this slot is released at the slot's start. One that has
        // a line rings on across the boundary until its first cell that is not Continue.
        for (std::size_t instrument = 0; instrument < song.instruments.size(); ++instrument) {
            const bool playing = std::any_of(lines.begin(), lines.end(), [&](const PatternLine* l) {
                return static_cast<std::size_t>(l->instrument) == instrument;
            });
            if (!playing) release(instrument, stepStartSample(song, step, sampleRate));
        }
        // Each instrument may have only one line per slot: a second would go back to the slot's
        // first step and could end notes before they start.
        for (const PatternLine* line : lines) {
            const auto instrument = static_cast<std::size_t>(line->instrument);
            for (int s = 0; s < slot.steps; ++s) {
                const Cell& cell = line->cells[static_cast<std::size_t>(s)];
                if (cell.kind == Cell::Kind::Continue) continue;
                const std::size_t at = stepStartSample(song, step + s, sampleRate);
                // Must come before the new notes are added, or they would be closed at their own
                // start.
                release(instrument, at);
                if (cell.kind == Cell::Kind::Off) continue;
                for (const double frequency : cell.frequencies) {
                    Note note;
                    note.instrument = line->instrument;
                    note.frequency = frequency;
                    note.velocity = cell.velocity;
                    note.start = at;
                    // The note's index makes seeds differ within a chord yet repeat on every
                    // render: instrument seed 1 and index 2 give 1000005.
                    note.seed = song.instruments[instrument].seed * 1000003ull + notes.size();
                    // Stores an index, since pointers into notes would dangle when it grows, and
                    // takes it before the push so that it names the new note.
                    sounding[instrument].push_back(notes.size());
                    notes.push_back(note);
                }
            }
        }
        step += slot.steps;
    }
    const std::size_t end = stepStartSample(song, step, sampleRate);
    for (std::size_t instrument = 0; instrument < sounding.size(); ++instrument) release(instrument, end);
    return notes;
}

void renderNote(const Note& note, const Instrument& instrument, int sampleRate, std::vector<float>& out) {
    const double rate = sampleRate;
    const std::size_t gate = note.gateEnd - note.start;
    const auto releaseSamples = static_cast<std::size_t>(std::ceil(instrument.release * rate));
    const std::size_t total = gate + releaseSamples;
    if (out.size() < note.start + total) out.resize(note.start + total, 0.0f);

    Oscillator main(instrument.wave, note.seed);
    Oscillator thick(instrument.wave, note.seed + 7777);
    StateVariableFilter lowpass;
    StateVariableFilter highpass;
    const double detuneRatio = std::exp2(instrument.detune / 1200.0);
    // Release starts from the level reached, so a short note does not jump: a 0.005 s attack cut
    // at 0.002 s releases from 0.4.
    const double releaseFrom = heldLevel(instrument, gate / rate);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = i / rate;
        double level;
        if (i < gate) {
            level = heldLevel(instrument, t);
        } else {
            // releaseSamples cannot be 0 here, because the loop would have ended at the gate.
            const double fall = 1.0 - static_cast<double>(i - gate) / static_cast<double>(releaseSamples);
            level = releaseFrom * fall * fall;
        }
        // A level of 0 alone does not end the note, since the attack also starts at 0.
        const bool silentFromHere = i >= gate || (instrument.sustain <= 0.0 && t > instrument.attack + instrument.decay);
        if (level <= 0.0 && silentFromHere) break;

        double frequency = note.frequency;
        if (instrument.slide != 0.0) frequency *= std::exp2(instrument.slide * t);
        // Vibrato fades in over 0.1 s after its delay: depth 0.5 is 0.25 semitones after 0.05 s.
        if (instrument.vibratoDepth > 0.0 && t > instrument.vibratoDelay) {
            const double depth = instrument.vibratoDepth * std::min(1.0, (t - instrument.vibratoDelay) / 0.1);
            frequency *= semitonesToRatio(depth * std::sin(2.0 * kPi * instrument.vibratoRate * t));
        }
        double value = main.next(frequency, instrument.duty, rate);
        if (instrument.detune > 0.0) value = 0.5 * (value + thick.next(frequency * detuneRatio, instrument.duty, rate));
        if (instrument.lowpass > 0.0)
            value = lowpass.process(value, instrument.lowpassSweep != 0.0 ? instrument.lowpass * std::exp2(instrument.lowpassSweep * t) : instrument.lowpass,
                                    instrument.resonance, rate).low;
        if (instrument.highpass > 0.0) value = highpass.process(value, instrument.highpass, 0.0, rate).high;
        out[note.start + i] += static_cast<float>(value * level * instrument.gain * note.velocity);
    }
}

// y = x + mix * echo, echo[i] = x[i-d] + feedback * echo[i-d]; indices wrap for a loop.
void applyEcho(std::vector<float>& samples, std::size_t delay, double feedback, double mix, bool circular) {
    if (delay == 0 || samples.size() <= delay) return;
    const std::size_t n = samples.size();
    std::vector<double> echo(n, 0.0);
    const int passes = circular ? 3 : 1;  // later passes fill in what wrapped round from the end
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!circular && i < delay) continue;
            // Adding n first keeps the unsigned difference from wrapping: n = 100, delay = 30 and
            // i = 10 read from 80.
            const std::size_t from = (i + n - delay) % n;
            echo[i] = samples[from] + feedback * echo[from];
        }
    }
    // Mixed in only once the echo is complete, because the passes above must read the dry samples.
    for (std::size_t i = 0; i < n; ++i) samples[i] += static_cast<float>(mix * echo[i]);
}

std::size_t echoTailSamples(const Song& song, int sampleRate) {
    if (song.echoSteps == 0) return 0;
    int repeats = 1;
    // Counts repeats until they drop to 0.001: mix 0.25 and feedback 0.3 give 6. The cap of 64
    // ends the loop when feedback is 1 or more.
    for (double level = song.echoMix; level > 0.001 && repeats < 64; level *= song.echoFeedback) ++repeats;
    return stepStartSample(song, static_cast<long>(song.echoSteps) * repeats, sampleRate);
}

}  // namespace

std::size_t stepStartSample(const Song& song, long step, int sampleRate) {
    // At 120 beats per minute, 4 steps per beat and 44100 Hz, step 1 is 5512.5, rounded to 5513,
    // while step 2 is exactly 11025.
    return static_cast<std::size_t>(std::llround(step * song.secondsPerStep() * sampleRate));
}

void foldTail(std::vector<float>& samples, std::size_t length) {
    // Length 0 empties the buffer here and never reaches the modulo below.
    if (length == 0 || samples.size() <= length) {
        samples.resize(length, 0.0f);
        return;
    }
    for (std::size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
}

std::vector<float> renderSong(const Song& song, int sampleRate) {
    const std::size_t length = stepStartSample(song, song.totalSteps(), sampleRate);
    std::vector<float> mix(length, 0.0f);
    for (const Note& note : collectNotes(song, sampleRate))
        renderNote(note, song.instruments[static_cast<std::size_t>(note.instrument)], sampleRate, mix);

    const std::size_t echoDelay = stepStartSample(song, song.echoSteps, sampleRate);
    if (song.loop) {
        // Folding comes first because the circular echo wraps at the buffer's size, which must be
        // one pass of the song.
        foldTail(mix, length);
        applyEcho(mix, echoDelay, song.echoFeedback, song.echoMix, true);
    } else {
        mix.resize(mix.size() + echoTailSamples(song, sampleRate), 0.0f);
        applyEcho(mix, echoDelay, song.echoFeedback, song.echoMix, false);
    }
    return mix;
}

}  // namespace sfxgen
