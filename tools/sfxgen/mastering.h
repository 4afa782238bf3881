#pragma once
#include <cstddef>
#include <vector>

#include "tools/sfxgen/wav_file.h"

namespace sfxgen {

// Blocks DC. With `circular` the filter is first run once round the clip so it
// starts in the state the end leaves it in, which keeps a loop seamless.
void removeDc(std::vector<float>& samples, bool circular);

// Scales so the loudest sample sits at peakDb dBFS. Returns false (and leaves the
// samples alone) when the clip is silent.
bool normalisePeak(std::vector<float>& samples, double peakDb);

// Linear ramps over the first and last samples, so a one-shot starts and ends at rest.
void fadeEdges(std::vector<float>& samples, std::size_t fadeIn, std::size_t fadeOut);

// Drops the near-silent end (below `threshold` of full scale), keeping `keep` samples after it.
void trimSilentEnd(std::vector<float>& samples, float threshold, std::size_t keep);

PcmClip toPcm(const std::vector<float>& samples, int sampleRate);

}  // namespace sfxgen
