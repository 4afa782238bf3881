#pragma once
#include <cstdint>
#include <vector>

#include "tools/sfxgen/dsp.h"
#include "tools/sfxgen/param_file.h"

namespace sfxgen {

// One synthesised voice of a sound effect. Times are seconds, frequencies Hz,
// slides octaves per second; a cutoff of 0 leaves that filter out.
struct SfxLayer {
    Waveform wave = Waveform::Square;
    double frequency = 440.0;
    double minFrequency = 20.0;
    double slide = 0.0;
    double slideAccel = 0.0;
    double duty = 0.5;
    double dutySweep = 0.0;
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 0.0;
    double arpRatio = 1.0;  // frequency multiplier applied once, arpTime after the start (or repeat)
    double arpTime = 0.0;
    double attack = 0.001;
    double hold = 0.0;
    double punch = 0.0;  // extra level at the start of the hold, fading to none
    double decay = 0.1;
    double decayShape = 1.0;  // 1 linear, larger falls faster at first
    double lowpass = 0.0;
    double lowpassSweep = 0.0;
    double resonance = 0.0;
    double highpass = 0.0;
    double highpassSweep = 0.0;
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;
    double tremoloSharpness = 1.0;  // larger makes short pulses out of the tremolo
    double repeat = 0.0;            // restart pitch, arpeggio and duty every this many seconds
    double gain = 1.0;
    double delay = 0.0;
    std::uint64_t seed = 1;

    double length() const { return attack + hold + decay; }
};

struct SfxPatch {
    std::vector<SfxLayer> layers;
    double peakDb = -1.0;
};

// The file holds "peak_db" at the top and one "[layer]" section per voice.
SfxPatch parseSfxPatch(const ParamFile& file);

}  // namespace sfxgen
