/*
 * Renders effect layers and patches in memory and checks the samples by measurement instead of
 * against stored audio. Pitch and brightness are judged by counting zero crossings in a time
 * window, loudness by the peak in a window. The mastering tests then cover the steps applied to
 * rendered samples: levelling, edge fades, trimming, conversion to 16-bit and removal of a
 * constant offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/tools/sfxgen_test_support.h"
#include "tools/sfxgen/mastering.h"
#include "tools/sfxgen/sfx_patch.h"
#include "tools/sfxgen/sfx_renderer.h"

using sfxgen::SfxLayer;
using sfxgen::Waveform;
using sfxgen_test::crossingsPerSecond;

namespace {

constexpr int kRate = 44100;

// The 1 ms attack and decay keep the level steady for nearly the whole tone, so the measuring
// windows below see the oscillator and not the envelope. The full length is seconds plus 0.002.
SfxLayer tone(Waveform wave, double frequency, double seconds) {
    SfxLayer layer;
    layer.wave = wave;
    layer.frequency = frequency;
    layer.attack = 0.001;
    layer.hold = seconds;
    layer.decay = 0.001;
    return layer;
}

// Turns a time into a sample index, dropping any fraction; 0.5 s becomes 22050.
std::size_t at(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

}  // namespace

TEST(SfxgenSfxRender, EnvelopeFollowsAttackHoldPunchAndDecay) {
    SfxLayer layer;
    layer.attack = 0.1;
    layer.hold = 0.2;
    layer.punch = 0.5;
    layer.decay = 0.4;
    layer.decayShape = 2.0;
    struct Case {
        double t;
        double level;
    };
    // The attack climbs to 1 at 0.1 s, where the punch adds 0.5, and that extra fades evenly over
    // the hold: 1.25 halfway, 1.0 at 0.3 s. The decay is the remaining fraction raised to
    // decayShape, so 0.5 s gives 0.5 squared, 0.25, and 0.69 s gives 0.025 squared, 0.000625.
    const Case cases[] = {{-0.01, 0.0}, {0.0, 0.0},  {0.05, 0.5},  {0.1, 1.5}, {0.2, 1.25},
                          {0.3, 1.0},   {0.5, 0.25}, {0.69, 0.000625}, {0.7, 0.0}, {2.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(sfxgen::sfxEnvelope(layer, c.t), c.level, 1e-9);
    }
    // Without a hold the punch lands at the top of the decay.
    layer.hold = 0.0;
    EXPECT_NEAR(sfxgen::sfxEnvelope(layer, 0.1), 1.5, 1e-9);
    EXPECT_EQ(sfxgen::renderSfxLayer(layer, kRate).size(), static_cast<std::size_t>(std::ceil(0.5 * kRate)));
}

TEST(SfxgenSfxRender, OscillatorsPlayTheAskedPitchFromZero) {
    for (const Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const auto samples = sfxgen::renderSfxLayer(tone(wave, 441.0, 0.5), kRate);
        // A wave crosses zero twice per cycle, so 441 Hz gives 882 crossings a second.
        EXPECT_NEAR(crossingsPerSecond(samples, at(0.05), at(0.45), kRate), 882.0, 10.0);
        // Even the square wave starts at zero, because the envelope is 0 at time 0.
        EXPECT_EQ(samples.front(), 0.0f);
        EXPECT_LE(sfxgen_test::peakOf(samples, 0, samples.size()), 1.2);
    }
}

TEST(SfxgenSfxRender, PitchMovesWithSlideArpeggioAndRepeat) {
    // Halves the crossing rate to get Hz. In a 0.05 s window one crossing more or less shifts the
    // result by 10 Hz, which is why the short measurements need wide tolerances.
    const auto measure = [](const SfxLayer& layer, double from, double to) {
        return crossingsPerSecond(sfxgen::renderSfxLayer(layer, kRate), at(from), at(to), kRate) / 2.0;
    };
    SfxLayer up = tone(Waveform::Sine, 400.0, 1.0);
    up.slide = 1.0;  // an octave a second
    // Midway through the window the pitch is 400 * 2^0.025, about 407 Hz; in the last window it is
    // about 786 Hz.
    EXPECT_NEAR(measure(up, 0.0, 0.05), 410.0, 15.0);
    EXPECT_NEAR(measure(up, 0.95, 1.0), 780.0, 30.0);

    SfxLayer down = tone(Waveform::Sine, 400.0, 1.0);
    // Falling 40 octaves a second, the pitch drops the two octaves from 400 to 100 Hz in 0.05 s,
    // long before the window opens.
    down.slide = -40.0;
    down.minFrequency = 100.0;  // a steep fall settles on the floor instead of stalling
    EXPECT_NEAR(measure(down, 0.5, 1.0), 100.0, 5.0);

    SfxLayer arp = tone(Waveform::Sine, 400.0, 0.6);
    arp.arpRatio = 1.5;
    arp.arpTime = 0.3;
    EXPECT_NEAR(measure(arp, 0.05, 0.29), 400.0, 10.0);
    EXPECT_NEAR(measure(arp, 0.31, 0.59), 600.0, 10.0);

    SfxLayer repeat = up;
    repeat.repeat = 0.25;
    // The sweep restarts every 0.25 s, so at 0.5 s it is back at its starting pitch. Without the
    // repeat it would be near 575 Hz.
    EXPECT_NEAR(measure(repeat, 0.5, 0.55), measure(repeat, 0.0, 0.05), 15.0);
}

TEST(SfxgenSfxRender, NoiseIsSeededAndFiltersShapeItsBrightness) {
    SfxLayer noise = tone(Waveform::Noise, 8000.0, 0.5);
    noise.seed = 3;
    const auto a = sfxgen::renderSfxLayer(noise, kRate);
    EXPECT_EQ(a, sfxgen::renderSfxLayer(noise, kRate));
    noise.seed = 4;
    EXPECT_NE(a, sfxgen::renderSfxLayer(noise, kRate));

    const double bright = crossingsPerSecond(a, 0, a.size(), kRate);
    EXPECT_GT(bright, 5000.0);
    // The filtered copies use seed 4 while the reference was rendered with seed 3, so only their
    // crossing rates can be compared, not their samples.
    SfxLayer dark = noise;
    dark.lowpass = 400.0;
    const auto darkSamples = sfxgen::renderSfxLayer(dark, kRate);
    EXPECT_LT(crossingsPerSecond(darkSamples, 0, darkSamples.size(), kRate), bright / 4.0);
    SfxLayer thin = noise;
    thin.highpass = 6000.0;
    const auto thinSamples = sfxgen::renderSfxLayer(thin, kRate);
    EXPECT_GT(crossingsPerSecond(thinSamples, 0, thinSamples.size(), kRate), bright);
}

TEST(SfxgenSfxRender, LayersMixAtTheirDelay) {
    sfxgen::SfxPatch patch;
    patch.layers.push_back(tone(Waveform::Sine, 300.0, 0.1));
    patch.layers.push_back(tone(Waveform::Square, 900.0, 0.1));
    patch.layers[1].delay = 0.5;
    const auto mix = sfxgen::renderSfx(patch, kRate);
    EXPECT_EQ(mix.size(), at(0.5) + sfxgen::renderSfxLayer(patch.layers[1], kRate).size());
    // The first layer ends at 0.102 s, so the gap before the second must be exactly silent.
    EXPECT_EQ(sfxgen_test::peakOf(mix, at(0.11), at(0.5)), 0.0);
    EXPECT_GT(sfxgen_test::peakOf(mix, at(0.5), at(0.52)), 0.5);
}

TEST(SfxgenMastering, PeakLevelEdgesAndConversion) {
    std::vector<float> samples = {0.1f, -0.5f, 0.25f, 0.0f};
    ASSERT_TRUE(sfxgen::normalisePeak(samples, -1.0));
    // The largest sample is the negative one, so the peak has to be found by magnitude. The ratio
    // check below shows that all samples share one gain and keep their signs.
    EXPECT_NEAR(std::abs(samples[1]), std::pow(10.0, -1.0 / 20.0), 1e-6);
    EXPECT_NEAR(samples[0] / samples[1], -0.2, 1e-6);

    std::vector<float> silent(100, 0.0f);
    // Silence has no peak to scale from; the call reports this by returning false and leaves the
    // samples untouched.
    EXPECT_FALSE(sfxgen::normalisePeak(silent, -1.0));
    EXPECT_EQ(silent, std::vector<float>(100, 0.0f));

    std::vector<float> ones(10, 1.0f);
    sfxgen::fadeEdges(ones, 4, 4);
    EXPECT_EQ(ones.front(), 0.0f);
    EXPECT_EQ(ones.back(), 0.0f);
    EXPECT_EQ(ones[4], 1.0f);
    // Two samples into a four-sample fade is 2/4, and index 4 is the first at full level.
    EXPECT_FLOAT_EQ(ones[2], 0.5f);

    std::vector<float> tail = {0.5f, 0.2f, 0.0001f, -0.0001f, 0.0f};
    sfxgen::trimSilentEnd(tail, 0.001f, 1);
    // The last sample above the threshold is 0.2, and one more is kept after it, which makes
    // three.
    EXPECT_EQ(tail.size(), 3u);

    // Values beyond full scale are clamped rather than wrapped round, and the negative limit is
    // -32767, matching the positive one.
    const auto pcm = sfxgen::toPcm({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -1.7f}, 22050);
    EXPECT_EQ(pcm.sampleRate, 22050);
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767}));
}

// A loop must come out of DC removal still periodic; a filter that starts cold leaves a
// bump in the first period that the listener hears as a click every time the track wraps.
TEST(SfxgenMastering, CircularDcRemovalKeepsALoopPeriodic) {
    constexpr std::size_t kPeriod = 100;
    std::vector<float> loop;
    for (int cycle = 0; cycle < 60; ++cycle)
        for (std::size_t i = 0; i < kPeriod; ++i) loop.push_back(i < 25 ? 1.0f : 0.0f);  // offset pulse wave

    // removeDc changes its argument in place, so each mode works on its own copy of the loop.
    auto circular = loop;
    sfxgen::removeDc(circular, true);
    auto cold = loop;
    sfxgen::removeDc(cold, false);
    // In a periodic signal the first and last periods match sample by sample, so the largest
    // difference between them measures the bump.
    const auto firstVsLastPeriod = [&](const std::vector<float>& s) {
        double worst = 0.0;
        for (std::size_t i = 0; i < kPeriod; ++i)
            worst = std::max(worst, static_cast<double>(std::abs(s[i] - s[s.size() - kPeriod + i])));
        return worst;
    };
    EXPECT_LT(firstVsLastPeriod(circular), 0.01);
    // Shows that the measurement really detects a cold start; otherwise the check above could pass
    // without proving anything.
    EXPECT_GT(firstVsLastPeriod(cold), 0.1);
    double mean = 0.0;
    for (const float s : circular) mean += s;
    // The pulse is high for 25 samples in 100, so its mean was 0.25 before the filter.
    EXPECT_NEAR(mean / static_cast<double>(circular.size()), 0.0, 0.02);
}
