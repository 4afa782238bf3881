#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sfxgen {

inline constexpr double kPi = 3.14159265358979323846;

enum class Waveform { Square, Saw, Triangle, Sine, Noise };

std::optional<Waveform> waveformFromName(std::string_view name);
std::string waveformNames();  // for error messages

// Seeded noise with a fixed algorithm, so the same seed gives the same clip everywhere.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // Uniform in [-1, 1).
    float next() {
        _state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = _state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(static_cast<double>(z >> 40) / 8388608.0 - 1.0);
    }

private:
    std::uint64_t _state;
};

// One band-limited voice. Phase starts at 0, so sine and triangle start at zero;
// noise draws a fresh value every half cycle, so its frequency sets its brightness.
class Oscillator {
public:
    Oscillator(Waveform waveform, std::uint64_t seed) : _waveform(waveform), _noise(seed) {}
    float next(double frequency, double duty, double sampleRate);
    void restart() { _phase = 0.0; }

private:
    Waveform _waveform;
    NoiseSource _noise;
    double _phase = 0.0;
    float _held = 0.0f;
};

// Two-pole state-variable filter (trapezoidal form: stable under fast cutoff sweeps).
class StateVariableFilter {
public:
    struct Output {
        double low;
        double high;
    };
    // resonance 0 (none) .. 1 (ringing)
    Output process(double input, double cutoffHz, double resonance, double sampleRate);

private:
    double _ic1 = 0.0;
    double _ic2 = 0.0;
    // Coefficients of the last cutoff, reused while it stays put.
    double _cutoff = -1.0;
    double _resonance = -1.0;
    double _a1 = 0.0, _a2 = 0.0, _a3 = 0.0, _k = 0.0;
};

// Removes the DC offset that asymmetric pulse waves leave behind.
class DcBlocker {
public:
    double process(double input) {
        const double out = input - _lastIn + 0.995 * _lastOut;
        _lastIn = input;
        _lastOut = out;
        return out;
    }

private:
    double _lastIn = 0.0;
    double _lastOut = 0.0;
};

double semitonesToRatio(double semitones);

}  // namespace sfxgen
