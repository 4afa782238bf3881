/*
 * Stateless arithmetic on single values; volume and pan are clamped to their ranges before use.
 */
#include "engine/audio/mix_bus.h"

#include <algorithm>
#include <cmath>

namespace engine {

float MixBus::VoiceGain(float volume) { return std::clamp(volume, 0.0f, 1.0f) * MasterLevel; }

void MixBus::PanGains(float pan, float& left, float& right) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    left = std::clamp(1.0f - p, 0.0f, 1.0f);
    right = std::clamp(1.0f + p, 0.0f, 1.0f);
}

float MixBus::Limit(float sample) {
    const float size = std::fabs(sample);
    if (size <= LimiterKnee) return sample;
    const float room = 1.0f - LimiterKnee;
    // Starts with slope 1 at the knee, so the curve joins without a corner: size 1.0 gives 0.8 +
    // 0.2 * tanh(1), about 0.95.
    const float bent = LimiterKnee + room * std::tanh((size - LimiterKnee) / room);
    return std::copysign(bent, sample);
}

}  // namespace engine
