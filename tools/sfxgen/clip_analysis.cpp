/*
 * Measures a 16-bit clip so that its sound can be judged by numbers. One pass over the samples
 * gives peak and RMS, then a loudness envelope in 10 ms windows locates the attack, the tail and
 * the audible part. Zero crossings and periodicity are taken over that audible part alone, so
 * leading and trailing silence does not dilute them. The last step compares the clip's two ends,
 * which matters when it is played in a loop.
 */
#include "tools/sfxgen/clip_analysis.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {
namespace {

constexpr double kFullScale = 32768.0;

// The floor avoids the logarithm of zero and joins smoothly, since a level of 1e-10 is itself -200
// dB.
double toDb(double level) { return level > 1e-10 ? 20.0 * std::log10(level) : -200.0; }

// Works on the half-open range from..to. Zero counts as positive, and a plain tone crosses twice
// per cycle, so 440 Hz gives about 880.
double crossingRate(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, int sampleRate) {
    if (to <= from + 1) return 0.0;
    std::size_t crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings * static_cast<double>(sampleRate) / static_cast<double>(to - from);
}

// Mean over frames of the best normalised autocorrelation at lags of 60 Hz .. 1500 Hz.
double periodicity(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, int sampleRate) {
    constexpr std::size_t kFrame = 2048;
    // At 44100 Hz the lags run from 29 to 735 samples.
    const auto minLag = static_cast<std::size_t>(sampleRate / 1500);
    const auto maxLag = static_cast<std::size_t>(sampleRate / 60);
    // A frame reads kFrame samples plus the longest lag beyond them. Leaving early for shorter
    // ranges also keeps the unsigned subtractions below from wrapping.
    if (to < from + kFrame + maxLag) return 0.0;
    const std::size_t frames = std::min<std::size_t>(24, (to - from - maxLag) / kFrame);
    // Spreads up to 24 frames over the range so that the last one, with its longest lag, still
    // ends within it. The max avoids a division by zero when there is a single frame.
    const std::size_t stride = (to - from - maxLag - kFrame) / std::max<std::size_t>(1, frames - 1);
    double total = 0.0;
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t start = from + f * stride;
        double energy = 0.0;
        for (std::size_t i = 0; i < kFrame; ++i) energy += static_cast<double>(samples[start + i]) * samples[start + i];
        // A silent frame adds nothing but still counts in the mean, which lowers the result.
        if (energy <= 0.0) continue;
        double best = 0.0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0.0;
            double lagged = 0.0;
            for (std::size_t i = 0; i < kFrame; ++i) {
                sum += static_cast<double>(samples[start + i]) * samples[start + i + lag];
                lagged += static_cast<double>(samples[start + i + lag]) * samples[start + i + lag];
            }
            // Dividing by the energy of both stretches cancels loudness, so a quiet tone scores
            // like a loud one. Negative correlations are ignored because best starts at 0.
            if (lagged > 0.0) best = std::max(best, sum / std::sqrt(energy * lagged));
        }
        total += best;
    }
    return frames > 0 ? total / static_cast<double>(frames) : 0.0;
}

}  // namespace

std::vector<double> loudnessEnvelope(const PcmClip& clip, double windowSeconds) {
    // At least one sample per window, or the loop below would not advance.
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(windowSeconds * clip.sampleRate));
    std::vector<double> envelope;
    for (std::size_t start = 0; start < clip.samples.size(); start += window) {
        const std::size_t end = std::min(clip.samples.size(), start + window);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) sum += std::pow(clip.samples[i] / kFullScale, 2.0);
        // The last window may be shorter, so the mean uses its real length.
        envelope.push_back(std::sqrt(sum / static_cast<double>(end - start)));
    }
    return envelope;
}

ClipStats analyseClip(const PcmClip& clip) {
    ClipStats stats;
    const auto& s = clip.samples;
    // The code below relies on this: max_element, front and back all need at least one sample.
    if (s.empty() || clip.sampleRate <= 0) return stats;
    stats.durationSeconds = clip.durationSeconds();

    int peak = 0;
    double sum = 0.0;
    for (const std::int16_t sample : s) {
        // Widened to int first because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        sum += std::pow(sample / kFullScale, 2.0);
        if (sample >= 32767 || sample <= -32767) ++stats.fullScaleSamples;
    }
    stats.peakDb = toDb(peak / kFullScale);
    stats.rmsDb = toDb(std::sqrt(sum / static_cast<double>(s.size())));

    constexpr double kWindow = 0.01;
    const auto envelope = loudnessEnvelope(clip, kWindow);
    const double top = *std::max_element(envelope.begin(), envelope.end());
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(kWindow * clip.sampleRate));
    std::size_t firstAudible = envelope.size();
    std::size_t lastAudible = 0;
    for (std::size_t w = 0; w < envelope.size(); ++w) {
        if (envelope[w] >= top * 0.9 && stats.attackSeconds == 0.0 && w > 0) stats.attackSeconds = w * kWindow;
        if (envelope[w] >= top * 0.05) {  // within 26 dB of the loudest moment
            firstAudible = std::min(firstAudible, w);
            lastAudible = w;
        }
    }
    // The last tenth of the windows, but at least one: 250 windows give a tail that starts at
    // window 225.
    const std::size_t tailStart = envelope.size() - std::max<std::size_t>(1, envelope.size() / 10);
    double tail = 0.0;
    for (std::size_t w = tailStart; w < envelope.size(); ++w) tail = std::max(tail, envelope[w]);
    stats.endLevelDb = toDb(top > 0.0 ? tail / top : 0.0);

    if (firstAudible <= lastAudible) {
        // Turns window numbers back into samples: at 44100 Hz a window holds 441, so windows 3 to
        // 9 cover samples 1323 up to 4410. The end is capped because the last window may be
        // partial.
        const std::size_t from = firstAudible * window;
        const std::size_t to = std::min(s.size(), (lastAudible + 1) * window);
        const std::size_t quarter = (to - from) / 4;
        stats.crossingsPerSecond = crossingRate(s, from, to, clip.sampleRate);
        stats.earlyCrossingsPerSecond = crossingRate(s, from, from + quarter, clip.sampleRate);
        stats.lateCrossingsPerSecond = crossingRate(s, to - quarter, to, clip.sampleRate);
        stats.tonality = periodicity(s, from, to, clip.sampleRate);
    }

    stats.seamJump = std::abs(s.back() - s.front()) / kFullScale;
    // Looks at up to 10 ms on each side of the seam, and at no more than half the clip, so the
    // indices stay in range. The result is a yardstick for seamJump: a jump no larger than the
    // neighbouring steps blends in.
    const std::size_t near = std::min<std::size_t>(s.size() / 2, static_cast<std::size_t>(clip.sampleRate / 100));
    for (std::size_t i = 1; i < near; ++i) {
        stats.seamNeighbourStep = std::max(stats.seamNeighbourStep, std::abs(s[i] - s[i - 1]) / kFullScale);
        const std::size_t j = s.size() - i;
        stats.seamNeighbourStep = std::max(stats.seamNeighbourStep, std::abs(s[j] - s[j - 1]) / kFullScale);
    }
    return stats;
}

}  // namespace sfxgen
