#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/wav_info.h"

namespace engine {

// Plays nothing; a voice lasts its clip's duration in game time, a looped one until stopped.
// On request it mixes what its voices would sound like, through the same bus as the device
// (MixBus), so the loudness of the game can be measured without a sound card.
class SilentAudioBackend final : public AudioBackend {
public:
    // What a stretch of the mix looked like.
    struct MixStats {
        std::size_t samples = 0;  // left and right counted apart
        // Output samples at full scale: what the listener hears as clipping.
        std::size_t clipped = 0;
        // The largest sample of the sum after the master level, before the limiter (1 is
        // full scale): below 1 the mix has headroom and the limiter has nothing to do.
        float peak = 0.0f;
        // The largest sample of the voices summed at their own volumes, without the master
        // level and the limiter.
        float rawPeak = 0.0f;
        // Samples of that raw sum beyond full scale: what would clip without the master level.
        std::size_t rawClipped = 0;
    };

    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }
    bool prepare(const AudioClip&) override { return true; }
    VoiceId play(const AudioClip& clip, bool loop, VoiceMix mix) override;
    void setMix(VoiceId voice, VoiceMix mix) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void stopAll() override;

    // Mixes the voices sounding between game times `from` and `to` (seconds) into 16-bit
    // stereo at MixBus::SampleRate, appended to `out` when given. A voice's sound is read from
    // its file the first time it is mixed.
    MixStats mix(double from, double to, std::vector<std::int16_t>* out = nullptr);

private:
    struct Voice {
        VoiceId id = 0;  // 0: a free slot
        std::string path;
        double start = 0.0;
        double duration = 0.0;
        bool loop = false;
        VoiceMix mix;
    };

    static bool playing(const Voice& v);
    void prune();
    const WavSamples* sound(const std::string& path);

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    // Slots reused once their voice has ended, so a sound started in play allocates nothing.
    std::vector<Voice> voices_;
    VoiceId lastId_ = 0;
    std::unordered_map<std::string, std::unique_ptr<WavSamples>> sounds_;
};

}  // namespace engine
