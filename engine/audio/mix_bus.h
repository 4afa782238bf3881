#pragma once

namespace engine {

// The last stage of every mix, the same on the sound device and in the silent backend's mixer:
// each voice at its volume times the master level, panned by the device's pan law, and the sum
// through a soft limiter. The master level leaves room for several loud sounds at once; the
// limiter only catches what still piles up beyond it, bending it below full scale instead of
// cutting it off.
class MixBus {
public:
    static constexpr int SampleRate = 44100;
    // About -7 dB: two clips at full level, each peaking at -1 dBFS, still fit.
    static constexpr float MasterLevel = 0.45f;
    // Below the knee the limiter leaves the sound as it is.
    static constexpr float LimiterKnee = 0.8f;

    // A voice's volume (0..1) as it reaches the mix.
    static float VoiceGain(float volume);
    // The left and right levels of a voice panned to `pan` (-1 left .. 1 right): full on the
    // side it leans to, fading on the other, as the device pans.
    static void PanGains(float pan, float& left, float& right);
    // A sample of the summed mix (1 is full scale) after the limiter: never reaches full scale.
    static float Limit(float sample);
};

}  // namespace engine
