#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/time/time.h"

namespace engine {
namespace {

class SilentBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }
    bool prepare(const AudioClip&) override { return true; }

    VoiceId play(const AudioClip& clip, bool loop, VoiceMix) override {
        prune();
        const VoiceId id = ++lastId_;
        voices_[id] = Voice{Time::time(), static_cast<double>(clip.duration), loop};
        return id;
    }

    void setMix(VoiceId, VoiceMix) override {}
    void stop(VoiceId voice) override { voices_.erase(voice); }

    bool isPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && playing(it->second);
    }

    void stopAll() override { voices_.clear(); }

private:
    struct Voice {
        double start = 0.0;
        double duration = 0.0;
        bool loop = false;
    };

    static bool playing(const Voice& v) { return v.loop || Time::time() - v.start < v.duration; }

    void prune() {
        std::erase_if(voices_, [](const auto& entry) { return !playing(entry.second); });
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId lastId_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudioBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine
