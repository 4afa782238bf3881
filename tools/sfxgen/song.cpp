/*
 * Parses a song file into instruments, patterns and a play order, with names resolved to indices.
 * The steps depend on each other: pattern lines look up instruments, and the order looks up
 * patterns, so parseSong builds them in that sequence whatever their order in the file. Notes
 * become frequencies in Hz during parsing. Any mistake throws through failAt with the source name
 * and a line.
 */
#include "tools/sfxgen/song.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sfxgen {
namespace {

// Velocity of a cell written "o", against 1.0 for "x".
constexpr double kSoftVelocity = 0.5;

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Trailing blanks leave an empty last piece, which this test drops.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Works like readLayer for sound effects: the new instrument's own fields serve as fallbacks, and
// finish() rejects misspelt or repeated keys.
Instrument readInstrument(const ParamSection& section, const std::string& source) {
    SectionReader in(section, source);
    Instrument instrument;
    instrument.name = section.name;
    const std::string waveName = in.word("wave", "square");
    const auto wave = waveformFromName(waveName);
    if (!wave) failAt(source, in.lineOf("wave"), "unknown wave '" + waveName + "' (" + waveformNames() + ")");
    instrument.wave = *wave;
    instrument.duty = in.number("duty", instrument.duty, 0.02, 0.98);
    // A few milliseconds of ramp at each end keep notes from clicking.
    instrument.attack = in.number("attack", instrument.attack, 0.0015, 10.0);
    instrument.decay = in.number("decay", instrument.decay, 0.0, 10.0);
    instrument.sustain = in.number("sustain", instrument.sustain, 0.0, 1.0);
    instrument.release = in.number("release", instrument.release, 0.005, 10.0);
    instrument.gain = in.number("gain", instrument.gain, 0.0, 4.0);
    instrument.vibratoDepth = in.number("vibrato_depth", instrument.vibratoDepth, 0.0, 12.0);
    instrument.vibratoRate = in.number("vibrato_rate", instrument.vibratoRate, 0.0, 50.0);
    instrument.vibratoDelay = in.number("vibrato_delay", instrument.vibratoDelay, 0.0, 10.0);
    instrument.slide = in.number("slide", instrument.slide, -100.0, 100.0);
    instrument.detune = in.number("detune", instrument.detune, 0.0, 100.0);
    instrument.lowpass = in.number("lowpass", instrument.lowpass, 0.0, 20000.0);
    instrument.lowpassSweep = in.number("lowpass_sweep", instrument.lowpassSweep, -50.0, 50.0);
    instrument.resonance = in.number("resonance", instrument.resonance, 0.0, 1.0);
    instrument.highpass = in.number("highpass", instrument.highpass, 0.0, 20000.0);
    instrument.seed = static_cast<std::uint64_t>(in.number("seed", 1.0, 0.0, 4294967295.0));
    // Read only when present, so otherwise the struct's default pitch stays and the "A4" fallback
    // is not reached.
    if (in.has("note")) {
        const std::string noteName = in.word("note", "A4");
        const auto frequency = noteFrequency(noteName);
        if (!frequency) failAt(source, in.lineOf("note"), "bad note '" + noteName + "'");
        instrument.note = *frequency;
    }
    in.finish();
    return instrument;
}

// Turns one token into a cell. The instrument is needed for "x" and "o", which carry no pitch and
// borrow its note.
Cell parseCell(const std::string& token, const Instrument& instrument, const std::string& source, int line) {
    Cell cell;
    if (token == ".") return cell;
    if (token == "-") {
        cell.kind = Cell::Kind::Off;
        return cell;
    }
    cell.kind = Cell::Kind::Play;
    if (token == "x" || token == "o") {
        cell.frequencies.push_back(instrument.note);
        cell.velocity = token == "o" ? kSoftVelocity : 1.0;
        return cell;
    }
    std::size_t start = 0;
    // Splits at "+", so "C4+E4" gives two frequencies, about 261.63 and 329.63 Hz. The <= makes a
    // trailing "+" yield an empty name, which noteFrequency refuses, so "C4+" is an error.
    while (start <= token.size()) {
        auto plus = token.find('+', start);
        if (plus == std::string::npos) plus = token.size();
        const auto frequency = noteFrequency(std::string_view(token).substr(start, plus - start));
        if (!frequency)
            failAt(source, line, "bad cell '" + token + "' (a note like C4 or F#3, a chord C4+E4, x, o, . or -)");
        cell.frequencies.push_back(*frequency);
        start = plus + 1;
    }
    return cell;
}

// Returns the index of the first match or -1; callers must test for that before using it as an
// index.
int findByName(const auto& items, const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// Goes through the entries directly instead of using a SectionReader, because the keys here are
// instrument names and may repeat.
Pattern readPattern(const ParamSection& section, const std::vector<Instrument>& instruments,
                    const std::string& source) {
    Pattern pattern;
    pattern.name = section.name;
    for (const auto& entry : section.entries) {
        const int instrument = findByName(instruments, entry.key);
        if (instrument < 0) failAt(source, entry.line, "no [instrument " + entry.key + "] for this line");
        // A second entry for the same instrument continues its line, so a long pattern can be
        // split over several rows. This also leaves at most one line per instrument, which
        // readOrder relies on.
        auto line = std::find_if(pattern.lines.begin(), pattern.lines.end(),
                                 [&](const PatternLine& l) { return l.instrument == instrument; });
        if (line == pattern.lines.end()) {
            pattern.lines.push_back({instrument, {}});
            // push_back may invalidate iterators, so the new line is looked up again from the end.
            line = pattern.lines.end() - 1;
        }
        for (const auto& token : splitWords(entry.value)) {
            // Bars are there for the reader's eye and take up no step.
            if (token == "|") continue;
            line->cells.push_back(parseCell(token, instruments[static_cast<std::size_t>(instrument)], source, entry.line));
        }
    }
    if (pattern.lines.empty()) failAt(source, section.line, "pattern " + pattern.name + " has no lines");
    pattern.steps = static_cast<int>(pattern.lines.front().cells.size());
    for (const auto& line : pattern.lines) {
        if (static_cast<int>(line.cells.size()) != pattern.steps) {
            // Points at the pattern's header, as the cells of one line may come from several
            // entries.
            failAt(source, section.line,
                   "pattern " + pattern.name + ": line '" + instruments[static_cast<std::size_t>(line.instrument)].name +
                       "' has " + std::to_string(line.cells.size()) + " steps, the first line has " +
                       std::to_string(pattern.steps));
        }
    }
    // Lengths are equal by now, so 0 means that no line holds a cell, for instance when the rows
    // contain only bars.
    if (pattern.steps == 0) failAt(source, section.line, "pattern " + pattern.name + " has no steps");
    return pattern;
}

// Expands the order text into one slot per played step group. "A+B*2" gives two equal slots, each
// stacking patterns A and B, because the repeat is cut off before the names are split.
std::vector<OrderSlot> readOrder(const std::string& text, const std::vector<Pattern>& patterns,
                                 const std::string& source, int line) {
    std::vector<OrderSlot> order;
    for (const auto& word : splitWords(text)) {
        std::string names = word;
        int times = 1;
        if (const auto star = word.find('*'); star != std::string::npos) {
            names = word.substr(0, star);
            const std::string count = word.substr(star + 1);
            char* end = nullptr;
            const long parsed = std::strtol(count.c_str(), &end, 10);
            // An empty count would pass the end test, so "A*" needs its own check. A number too
            // big for strtol comes back as the largest long and fails the limit of 64.
            if (count.empty() || *end != '\0' || parsed < 1 || parsed > 64)
                failAt(source, line, "bad repeat in '" + word + "' (use e.g. A*2)");
            times = static_cast<int>(parsed);
        }
        OrderSlot slot;
        std::vector<int> instruments;
        std::size_t start = 0;
        while (start <= names.size()) {
            auto plus = names.find('+', start);
            if (plus == std::string::npos) plus = names.size();
            const std::string name = names.substr(start, plus - start);
            start = plus + 1;
            const int index = findByName(patterns, name);
            // An empty name, as in "A+", also ends here, because parseSong refuses sections
            // without a name.
            if (index < 0) failAt(source, line, "order names unknown pattern '" + name + "'");
            const Pattern& pattern = patterns[static_cast<std::size_t>(index)];
            // The first pattern sets the slot's length, and the rest of the stack must match it.
            if (!slot.patterns.empty() && pattern.steps != slot.steps)
                failAt(source, line, "'" + word + "' stacks patterns of different lengths");
            for (const auto& l : pattern.lines) {
                // A pattern lists an instrument once at most, so a hit here comes from an earlier
                // pattern in the stack; "A+A" is refused for the same reason.
                if (std::find(instruments.begin(), instruments.end(), l.instrument) != instruments.end())
                    failAt(source, line, "'" + word + "' stacks two patterns that use the same instrument");
                instruments.push_back(l.instrument);
            }
            slot.patterns.push_back(index);
            slot.steps = pattern.steps;
        }
        order.insert(order.end(), static_cast<std::size_t>(times), slot);
    }
    if (order.empty()) failAt(source, line, "order is empty");
    return order;
}

}  // namespace

// Repeats were already expanded into separate slots, so a plain sum counts them.
int Song::totalSteps() const {
    int steps = 0;
    for (const auto& slot : order) steps += slot.steps;
    return steps;
}

// Accepts an upper-case letter, an optional "#" or "b", and one octave digit; anything else gives
// nullopt, and the caller words the error.
std::optional<double> noteFrequency(std::string_view name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        // May drop below 0, which the octave arithmetic absorbs: Cb4 becomes 60 - 1 = 59, the same
        // as B3.
        --semitone;
        ++at;
    }
    // The length test comes first, so "C#" without a digit is refused before name[at] could read
    // past the end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    const int octave = name[at] - '0';
    // MIDI numbering, where C4 is 12 * 5 + 0 = 60 and A4 is 69. Twelve steps double the frequency,
    // so C4 is 440 * 2^(-9/12), about 261.63 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

Song parseSong(const ParamFile& file) {
    const std::string& source = file.sourceName;
    Song song;
    // This pass checks the kind and name of every section but builds instruments only, so a
    // pattern may stand above the instruments it uses.
    for (const auto& section : file.sections) {
        if (section.kind == "instrument" || section.kind == "pattern") {
            if (section.name.empty()) failAt(source, section.line, "[" + section.kind + "] needs a name");
        } else {
            failAt(source, section.line, "unknown section [" + section.kind + "], songs have [instrument] and [pattern]");
        }
        if (section.kind != "instrument") continue;
        if (findByName(song.instruments, section.name) >= 0)
            failAt(source, section.line, "instrument " + section.name + " is defined twice");
        song.instruments.push_back(readInstrument(section, source));
    }
    // Kinds and names were checked above, and the instrument list is complete, so the indices
    // stored in pattern lines stay valid.
    for (const auto& section : file.sections) {
        if (section.kind != "pattern") continue;
        if (findByName(song.patterns, section.name) >= 0)
            failAt(source, section.line, "pattern " + section.name + " is defined twice");
        song.patterns.push_back(readPattern(section, song.instruments, source));
    }

    SectionReader top(file.top, source);
    song.tempo = top.number("tempo", song.tempo, 20.0, 400.0);
    // Fractions are cut off by the cast, so 4.5 counts as 4; echo_steps below behaves the same
    // way.
    song.stepsPerBeat = static_cast<int>(top.number("steps_per_beat", song.stepsPerBeat, 1.0, 16.0));
    song.loop = top.flag("loop", song.loop);
    song.peakDb = top.number("peak_db", song.peakDb, -40.0, 0.0);
    song.echoSteps = static_cast<int>(top.number("echo_steps", 0.0, 0.0, 64.0));
    song.echoFeedback = top.number("echo_feedback", song.echoFeedback, 0.0, 0.9);
    song.echoMix = top.number("echo_mix", song.echoMix, 0.0, 1.0);
    // Tested separately because a song cannot do without an order; the empty fallback passed to
    // word() below is therefore never returned.
    if (!top.has("order")) failAt(source, 1, "no 'order = ...' line");
    const int orderLine = top.lineOf("order");
    // Comes after the patterns are read, since the slots store indices into song.patterns.
    song.order = readOrder(top.word("order", ""), song.patterns, source, orderLine);
    top.finish();
    return song;
}

}  // namespace sfxgen
