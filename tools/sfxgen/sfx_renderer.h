#pragma once
#include <vector>

#include "tools/sfxgen/sfx_patch.h"

namespace sfxgen {

// Mixes every layer at its delay; the result is unscaled (mastering sets the level).
std::vector<float> renderSfx(const SfxPatch& patch, int sampleRate);

// One layer alone, starting at sample 0 (its delay is the caller's business).
std::vector<float> renderSfxLayer(const SfxLayer& layer, int sampleRate);

// Level of the layer's envelope at time t (seconds from its start).
double sfxEnvelope(const SfxLayer& layer, double t);

}  // namespace sfxgen
