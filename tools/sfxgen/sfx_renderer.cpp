/*
 * Renders a patch by computing each layer sample by sample and adding the results into one buffer.
 * Within a layer the signal runs from oscillator through lowpass and highpass to the level, which
 * combines envelope, gain and tremolo. Pitch, slide and duty are running state stepped once per
 * sample, while envelope, vibrato, tremolo and filter sweeps are computed from the time since the
 * layer began.
 */
#include "tools/sfxgen/sfx_renderer.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

// Walks the stages by subtracting each finished one from t. The strict comparisons skip a stage of
// length 0, so its division is never reached.
double sfxEnvelope(const SfxLayer& layer, double t) {
    if (t < 0.0) return 0.0;
    if (t < layer.attack) return t / layer.attack;
    t -= layer.attack;
    // With punch 0.5 the hold starts at 1.5, passes 1.25 halfway and nears 1.0 at its end.
    if (t < layer.hold) return 1.0 + layer.punch * (1.0 - t / layer.hold);
    t -= layer.hold;
    if (t < layer.decay) {
        // After a hold the punch has already faded, so the decay starts from 1. Without one, the
        // punch raises the start of the decay instead.
        const double start = layer.hold > 0.0 ? 1.0 : 1.0 + layer.punch;
        return start * std::pow(1.0 - t / layer.decay, layer.decayShape);
    }
    return 0.0;
}

std::vector<float> renderSfxLayer(const SfxLayer& layer, int sampleRate) {
    const double rate = sampleRate;
    // Rounds up so that a fraction of a sample at the end still gets a slot.
    const auto count = static_cast<std::size_t>(std::ceil(layer.length() * rate));
    std::vector<float> out(count);
    Oscillator oscillator(layer.wave, layer.seed);
    StateVariableFilter lowpass;
    StateVariableFilter highpass;
    const double nyquist = rate * 0.5;

    double frequency = layer.frequency;
    double slide = layer.slide;
    double duty = layer.duty;
    bool arpDone = false;
    double sinceRestart = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Resets the pitch state only; oscillator phase, filter memory, envelope and everything
        // computed from t carry on across the restart.
        if (layer.repeat > 0.0 && sinceRestart >= layer.repeat) {
            frequency = layer.frequency;
            slide = layer.slide;
            duty = layer.duty;
            arpDone = false;
            sinceRestart = 0.0;
        }
        // An arpTime of 0 means no jump. The ratio goes into the running frequency, so later
        // slides continue from the new pitch.
        if (!arpDone && layer.arpTime > 0.0 && sinceRestart >= layer.arpTime) {
            frequency *= layer.arpRatio;
            arpDone = true;
        }
        double played = frequency;
        if (layer.vibratoDepth > 0.0)
            played *= semitonesToRatio(layer.vibratoDepth * std::sin(2.0 * kPi * layer.vibratoRate * t));
        // Limits a copy, so vibrato that hits a bound does not disturb the underlying pitch.
        played = std::clamp(played, layer.minFrequency, nyquist);

        double value = oscillator.next(played, duty, rate);
        if (layer.lowpass > 0.0)
            value = lowpass.process(value, layer.lowpass * std::exp2(layer.lowpassSweep * t), layer.resonance, rate).low;
        if (layer.highpass > 0.0)
            value = highpass.process(value, layer.highpass * std::exp2(layer.highpassSweep * t), 0.0, rate).high;
        double level = sfxEnvelope(layer, t) * layer.gain;
        if (layer.tremoloDepth > 0.0) {
            const double wave = 0.5 + 0.5 * std::cos(2.0 * kPi * layer.tremoloRate * t);
            // The level swings between 1 and 1 - depth. Sharpness 4 turns a mid-swing wave of 0.5
            // into 0.0625, which leaves short peaks.
            level *= 1.0 - layer.tremoloDepth + layer.tremoloDepth * std::pow(wave, layer.tremoloSharpness);
        }
        out[i] = static_cast<float>(value * level);

        slide += layer.slideAccel / rate;
        // Slide is in octaves per second, so a steady -1 takes 440 Hz to 220 Hz after one second.
        frequency = std::clamp(frequency * std::exp2(slide / rate), layer.minFrequency, nyquist);
        duty = std::clamp(duty + layer.dutySweep / rate, 0.02, 0.98);
        sinceRestart += 1.0 / rate;
    }
    return out;
}

std::vector<float> renderSfx(const SfxPatch& patch, int sampleRate) {
    std::vector<float> mix;
    for (const auto& layer : patch.layers) {
        const auto voice = renderSfxLayer(layer, sampleRate);
        const auto offset = static_cast<std::size_t>(std::llround(layer.delay * sampleRate));
        // Grows the mix as needed, so layers may come in any order; a gap before a delayed layer
        // stays at zero.
        if (mix.size() < offset + voice.size()) mix.resize(offset + voice.size(), 0.0f);
        for (std::size_t i = 0; i < voice.size(); ++i) mix[offset + i] += voice[i];
    }
    return mix;
}

}  // namespace sfxgen
