/*
 * Turns rendered float samples into a finished 16-bit clip through separate passes. The passes
 * edit the caller's vector in place and share no state, so the caller picks their order; toPcm
 * comes last because it copies into integers. A fade or DC pass after normalisePeak can move the
 * peak away from the requested level.
 */
#include "tools/sfxgen/mastering.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/dsp.h"

namespace sfxgen {

void removeDc(std::vector<float>& samples, bool circular) {
    DcBlocker blocker;
    // This pass throws its output away and keeps just the filter's memory of the end of the clip.
    if (circular)
        for (const float sample : samples) blocker.process(sample);
    for (float& sample : samples) sample = static_cast<float>(blocker.process(sample));
}

bool normalisePeak(std::vector<float>& samples, double peakDb) {
    float peak = 0.0f;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    // Also covers an empty clip, and keeps the division below away from zero.
    if (peak < 1e-9f) return false;
    // For peak 0.25 and peakDb -20 the gain is 0.1 / 0.25 = 0.4, which brings the peak to 0.1.
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (float& sample : samples) sample = static_cast<float>(sample * gain);
    return true;
}

void fadeEdges(std::vector<float>& samples, std::size_t fadeIn, std::size_t fadeOut) {
    const std::size_t n = samples.size();
    // In a clip shorter than a ramp, the ramp shrinks to fit; where the two overlap, both factors
    // apply.
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

void trimSilentEnd(std::vector<float>& samples, float threshold, std::size_t keep) {
    std::size_t last = samples.size();
    while (last > 0 && std::abs(samples[last - 1]) < threshold) --last;
    // The min stops a large keep from growing the clip with added zeros.
    samples.resize(std::min(samples.size(), last + keep));
}

PcmClip toPcm(const std::vector<float>& samples, int sampleRate) {
    PcmClip clip;
    clip.sampleRate = sampleRate;
    clip.samples.reserve(samples.size());
    for (const float sample : samples) {
        const long value = std::lround(static_cast<double>(sample) * 32767.0);
        // Clamping happens before narrowing, so an overshoot flattens at full scale instead of
        // wrapping to the opposite sign.
        clip.samples.push_back(static_cast<std::int16_t>(std::clamp(value, -32767l, 32767l)));
    }
    return clip;
}

}  // namespace sfxgen
