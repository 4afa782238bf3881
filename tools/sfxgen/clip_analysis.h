#pragma once
#include <cstddef>
#include <vector>

#include "tools/sfxgen/wav_file.h"

namespace sfxgen {

// What a clip sounds like, measured: levels in dBFS, times in seconds.
struct ClipStats {
    double durationSeconds = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;
    std::size_t fullScaleSamples = 0;  // samples at the 16-bit limit: a sign of clipping
    double attackSeconds = 0.0;        // until the loudness envelope first reaches 90% of its top
    double endLevelDb = -200.0;        // loudness of the last 10% relative to the loudest moment
    double crossingsPerSecond = 0.0;   // over the audible part: high for noise, near 2x pitch for tones
    double earlyCrossingsPerSecond = 0.0;  // first and last quarters of the audible part,
    double lateCrossingsPerSecond = 0.0;   // a rough pitch direction for tonal clips
    double tonality = 0.0;  // 0..1: how periodic the audible part is (tones near 1, noise low)
    double seamJump = 0.0;         // |last sample - first sample| / full scale
    double seamNeighbourStep = 0.0;  // largest sample-to-sample step near the seam, / full scale
};

ClipStats analyseClip(const PcmClip& clip);

// Loudness (RMS, full scale = 1) of consecutive windows.
std::vector<double> loudnessEnvelope(const PcmClip& clip, double windowSeconds);

}  // namespace sfxgen
