/*
 * Turns a parsed parameter file into a sound effect patch, rejecting whatever it does not
 * recognise. The top section supplies the peak level, and each [layer] section gets its own
 * SectionReader and becomes one SfxLayer, in file order. Every problem throws through failAt, so a
 * returned patch has at least one layer, and each layer has a positive length.
 */
#include "tools/sfxgen/sfx_patch.h"

namespace sfxgen {
namespace {

// The freshly built layer doubles as the table of defaults: each field is passed in as the
// fallback and overwritten with the result, so the defaults live in the struct alone.
SfxLayer readLayer(SectionReader& in) {
    SfxLayer layer;
    const std::string waveName = in.word("wave", "square");
    const auto wave = waveformFromName(waveName);
    if (!wave) failAt(in.sourceName(), in.lineOf("wave"), "unknown wave '" + waveName + "' (" + waveformNames() + ")");
    layer.wave = *wave;
    layer.frequency = in.number("frequency", layer.frequency, 1.0, 22000.0);
    layer.minFrequency = in.number("min_frequency", layer.minFrequency, 1.0, 22000.0);
    layer.slide = in.number("slide", layer.slide, -100.0, 100.0);
    layer.slideAccel = in.number("slide_accel", layer.slideAccel, -1000.0, 1000.0);
    // The same limits are applied again by renderSfxLayer while duty_sweep moves the value.
    layer.duty = in.number("duty", layer.duty, 0.02, 0.98);
    layer.dutySweep = in.number("duty_sweep", layer.dutySweep, -10.0, 10.0);
    layer.vibratoDepth = in.number("vibrato_depth", layer.vibratoDepth, 0.0, 24.0);
    layer.vibratoRate = in.number("vibrato_rate", layer.vibratoRate, 0.0, 200.0);
    layer.arpRatio = in.number("arp_ratio", layer.arpRatio, 0.05, 20.0);
    layer.arpTime = in.number("arp_time", layer.arpTime, 0.0, 10.0);
    layer.attack = in.number("attack", layer.attack, 0.0, 10.0);
    layer.hold = in.number("hold", layer.hold, 0.0, 10.0);
    layer.punch = in.number("punch", layer.punch, 0.0, 4.0);
    layer.decay = in.number("decay", layer.decay, 0.0, 10.0);
    layer.decayShape = in.number("decay_shape", layer.decayShape, 0.2, 8.0);
    // Zero has to stay inside the range because it means the filter is left out.
    layer.lowpass = in.number("lowpass", layer.lowpass, 0.0, 22000.0);
    layer.lowpassSweep = in.number("lowpass_sweep", layer.lowpassSweep, -50.0, 50.0);
    layer.resonance = in.number("resonance", layer.resonance, 0.0, 1.0);
    layer.highpass = in.number("highpass", layer.highpass, 0.0, 22000.0);
    layer.highpassSweep = in.number("highpass_sweep", layer.highpassSweep, -50.0, 50.0);
    layer.tremoloRate = in.number("tremolo_rate", layer.tremoloRate, 0.0, 200.0);
    layer.tremoloDepth = in.number("tremolo_depth", layer.tremoloDepth, 0.0, 1.0);
    layer.tremoloSharpness = in.number("tremolo_sharpness", layer.tremoloSharpness, 1.0, 32.0);
    layer.repeat = in.number("repeat", layer.repeat, 0.0, 10.0);
    layer.gain = in.number("gain", layer.gain, 0.0, 4.0);
    layer.delay = in.number("delay", layer.delay, 0.0, 10.0);
    // A double holds every whole number up to this limit exactly, so no seed is altered on the
    // way; a fraction is cut off.
    layer.seed = static_cast<std::uint64_t>(in.number("seed", 1.0, 0.0, 4294967295.0));
    in.finish();
    // The three times cannot be negative, so this triggers only when all are 0. Decay defaults to
    // 0.1, so it was then set in the file and lineOf finds its line.
    if (layer.length() <= 0.0) failAt(in.sourceName(), in.lineOf("decay"), "layer has no length (attack + hold + decay)");
    return layer;
}

}  // namespace

SfxPatch parseSfxPatch(const ParamFile& file) {
    SfxPatch patch;
    SectionReader top(file.top, file.sourceName);
    patch.peakDb = top.number("peak_db", patch.peakDb, -40.0, 0.0);
    // Nothing but peak_db may stand before the first header, so a layer key placed there is an
    // error.
    top.finish();
    for (const auto& section : file.sections) {
        if (section.kind != "layer")
            failAt(file.sourceName, section.line, "unknown section [" + section.kind + "], sound effects have [layer]");
        SectionReader in(section, file.sourceName);
        patch.layers.push_back(readLayer(in));
    }
    if (patch.layers.empty()) failAt(file.sourceName, 1, "no [layer] section");
    return patch;
}

}  // namespace sfxgen
