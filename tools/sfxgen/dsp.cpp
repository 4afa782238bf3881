/*
 * Provides the sample-by-sample building blocks of synthesis: an oscillator, a resonant filter and
 * pitch conversion. Oscillator and filter carry state from one call to the next, so each voice
 * needs its own, called once per sample in order.
 */
#include "tools/sfxgen/dsp.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {
namespace {

// Smooths a waveform step at phase 0 over one sample width (polyBLEP).
double blep(double phase, double step) {
    // Just after the step the correction runs from -1 to 0, and just before it from 0 to +1.
    // Together they cancel the middle of an upward jump from -1 to +1.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct NamedWaveform {
    const char* name;
    Waveform waveform;
};

constexpr NamedWaveform kWaveforms[] = {
    {"square", Waveform::Square}, {"saw", Waveform::Saw},     {"triangle", Waveform::Triangle},
    {"sine", Waveform::Sine},     {"noise", Waveform::Noise},
};

}  // namespace

std::optional<Waveform> waveformFromName(std::string_view name) {
    for (const auto& entry : kWaveforms)
        if (name == entry.name) return entry.waveform;
    return std::nullopt;
}

std::string waveformNames() {
    std::string names;
    for (const auto& entry : kWaveforms) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

float Oscillator::next(double frequency, double duty, double sampleRate) {
    // The floor keeps blep from dividing by zero. The cap of half a cycle per sample means that
    // one subtraction is enough to wrap the phase.
    const double step = std::clamp(frequency / sampleRate, 1e-7, 0.5);
    const double phase = _phase;
    double value = 0.0;
    switch (_waveform) {
        case Waveform::Square: {
            const double width = std::clamp(duty, 0.02, 0.98);
            // The rising edge at phase 0 adds the correction and the falling edge at width
            // subtracts it, with the phase shifted so that this edge lies at 0.
            value = (phase < width ? 1.0 : -1.0) + blep(phase, step) - blep(std::fmod(phase + 1.0 - width, 1.0), step);
            break;
        }
        case Waveform::Saw:
            value = 2.0 * phase - 1.0 - blep(phase, step);
            break;
        case Waveform::Triangle:
            // Starts at 0 and rises like the sine: phase 0.25 gives 1 and phase 0.75 gives -1.
            value = 1.0 - 4.0 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
            break;
        case Waveform::Sine:
            value = std::sin(2.0 * kPi * phase);
            break;
        case Waveform::Noise:
            value = _held;
            break;
    }
    _phase += step;
    const bool crossedHalf = phase < 0.5 && _phase >= 0.5;
    if (_phase >= 1.0) _phase -= 1.0;
    // Draws a new value at the half cycle and at the wrap, so a frequency of 1000 Hz holds 2000
    // random values per second.
    if (_waveform == Waveform::Noise && (crossedHalf || _phase < phase)) _held = _noise.next();
    return static_cast<float>(value);
}

StateVariableFilter::Output StateVariableFilter::process(double input, double cutoffHz, double resonance,
                                                         double sampleRate) {
    // Staying below half the sample rate keeps the tangent finite and positive.
    const double cutoff = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
    // The tangent is costly, so coefficients are reused until cutoff or resonance changes. A
    // filter must therefore stay with one sample rate.
    if (cutoff != _cutoff || resonance != _resonance) {
        const double g = std::tan(kPi * cutoff / sampleRate);
        // Damping falls from 2 to 0.1 as resonance rises from 0 to 1; it stops short of 0, where
        // the filter would ring on without decay.
        _k = 2.0 - 1.9 * std::clamp(resonance, 0.0, 1.0);
        _a1 = 1.0 / (1.0 + g * (g + _k));
        _a2 = g * _a1;
        _a3 = g * _a2;
        _cutoff = cutoff;
        _resonance = resonance;
    }
    const double a1 = _a1, a2 = _a2, a3 = _a3, k = _k;
    const double v3 = input - _ic2;
    const double v1 = a1 * _ic1 + a2 * v3;
    const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
    // Updates the two integrator states for the next sample, after both outputs have been computed
    // from the old ones.
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    return {v2, input - k * v1 - v2};
}

// Twelve semitones double the frequency, and -12 halves it.
double semitonesToRatio(double semitones) { return std::exp2(semitones / 12.0); }

}  // namespace sfxgen
