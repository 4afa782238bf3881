/*
 * Plays clips on SDL_mixer channels, one voice to a channel. The factory starts SDL audio and
 * opens the device before it builds the backend, and the destructor undoes both. Each channel has
 * a slot at the same index, which ties it to a voice id and holds a reference to the decoded
 * sound. Playing picks a channel, sets its mix and starts it; later calls find the channel again
 * by id. The sum of all channels goes through the limiter in a post-mix callback.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mix_bus.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;

Uint8 panLevel(float side) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(side, 0.0f, 1.0f))); }

// The finished mix (signed 16-bit, the format the device is opened with) through the limiter.
void LimitMix(void*, Uint8* stream, int bytes) {
    // SDL runs this on its audio thread, so it works on the given buffer alone. Left and right
    // samples alternate, and each is limited by itself.
    auto* samples = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i < bytes / 2; ++i) {
        // Dividing by 32768 maps the lowest sample to -1; multiplying by 32767 keeps the result
        // within 16 bits at both ends.
        samples[i] = static_cast<Sint16>(std::lround(MixBus::Limit(samples[i] / 32768.0f) * 32767.0f));
    }
}

class MixerBackend final : public AudioBackend {
public:
    MixerBackend() {
        // Sized by the number of channels SDL_mixer reports, since a slot's index is its channel
        // number.
        slots_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kStartChannels)));
        Mix_SetPostMix(LimitMix, nullptr);
    }

    ~MixerBackend() override {
        // The order matters: the callback goes first, then the channels are halted before the
        // slots let go of the sounds they were playing, and the device is closed before the
        // subsystem.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        slots_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL_mixer"; }
    bool silent() const override { return false; }

    bool prepare(const AudioClip& clip) override {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
        if (!chunk) {
            Log::error("Audio clip '" + clip.name + "' cannot be decoded: " + Mix_GetError());
            clip.data.reset();
            return false;
        }
        // The chunk is freed with its last reference. Preparing a clip again therefore does not
        // pull the old sound from under a channel still playing it.
        clip.data = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
        return true;
    }

    VoiceId play(const AudioClip& clip, bool loop, VoiceMix mix) override {
        if (!clip.data) return 0;
        const int channel = freeChannel();
        if (channel < 0) {
            if (!warnedFull_) Log::warning("Audio: every voice is busy; a sound was dropped");
            warnedFull_ = true;
            return 0;
        }
        // Set before the start, so the sound does not begin at the level left by the channel's
        // previous voice.
        applyMix(channel, mix);
        // A loop count of -1 repeats without end; 0 plays the sound once.
        if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.data.get()), loop ? -1 : 0) < 0) {
            Log::warning(std::string("Audio: cannot play '") + clip.name + "': " + Mix_GetError());
            return 0;
        }
        Slot& slot = slots_[static_cast<std::size_t>(channel)];
        // An id is taken only after the channel has started, so a failed start leaves the slot
        // free.
        slot.id = ++lastId_;
        slot.sound = clip.data;  // keeps the sound alive while the channel plays it
        return slot.id;
    }

    void setMix(VoiceId voice, VoiceMix mix) override {
        if (const int channel = channelOf(voice); channel >= 0) applyMix(channel, mix);
    }

    void stop(VoiceId voice) override {
        if (const int channel = channelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            release(channel);
        }
    }

    bool isPlaying(VoiceId voice) const override { return channelOf(voice) >= 0; }

    void stopAll() override {
        Mix_HaltChannel(-1);
        for (std::size_t i = 0; i < slots_.size(); ++i) release(static_cast<int>(i));
    }

private:
    struct Slot {
        VoiceId id = 0;
        std::shared_ptr<void> sound;
    };

    // The channel still playing this voice, or -1.
    int channelOf(VoiceId voice) const {
        if (voice == 0) return -1;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            // A voice that ended by itself keeps its id in the slot until the channel is reused,
            // so the channel's state decides whether it still plays.
            if (slots_[i].id == voice) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
        }
        return -1;
    }

    // Takes the first idle channel and clears what its last voice left. When all are busy the
    // channel count doubles, 32, 64, 128, 256, and the first new channel is used; at the limit the
    // answer is -1.
    int freeChannel() {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!Mix_Playing(static_cast<int>(i))) {
                release(static_cast<int>(i));
                return static_cast<int>(i);
            }
        }
        const int now = static_cast<int>(slots_.size());
        if (now >= kMaxChannels) return -1;
        slots_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(now * 2, kMaxChannels))));
        return static_cast<int>(slots_.size()) > now ? now : -1;
    }

    // Does not halt the channel: it must be silent already, because dropping the last reference
    // frees the chunk.
    void release(int channel) {
        Slot& slot = slots_[static_cast<std::size_t>(channel)];
        slot.id = 0;
        slot.sound.reset();
    }

    static void applyMix(int channel, VoiceMix mix) {
        // Full volume comes out as 128 * 0.45 = 57.6, rounded to 58 of SDL_mixer's 128 steps.
        Mix_Volume(channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * MixBus::VoiceGain(mix.volume))));
        float left = 0.0f, right = 0.0f;
        MixBus::PanGains(mix.pan, left, right);
        Mix_SetPanning(channel, panLevel(left), panLevel(right));
    }

    std::vector<Slot> slots_;
    VoiceId lastId_ = 0;
    bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudioBackend(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The sample format has to stay signed 16-bit, as LimitMix reads the stream that way.
    if (Mix_OpenAudio(MixBus::SampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Takes back the successful subsystem start, since no backend will exist to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerBackend>();
}

}  // namespace engine
