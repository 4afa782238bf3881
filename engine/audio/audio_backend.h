#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// One playing sound. 0 is no voice; an id is never reused, so a stale id reads as stopped.
using VoiceId = std::uint64_t;

// Loudness (0..1) and stereo position (-1 left .. 1 right) of a voice.
struct VoiceMix {
    float volume = 1.0f;
    float pan = 0.0f;
    bool operator==(const VoiceMix&) const = default;
};

// Where sounds go: the sound device, or nowhere (headless, no device). Every call works
// in both, including whether a voice is still playing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool silent() const = 0;
    // Decodes the clip's sound for this backend; false when the file cannot be used.
    virtual bool prepare(const AudioClip& clip) = 0;
    // A new voice, or 0 when the sound cannot be played (nothing prepared, no free voice).
    virtual VoiceId play(const AudioClip& clip, bool loop, VoiceMix mix) = 0;
    virtual void setMix(VoiceId voice, VoiceMix mix) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void stopAll() = 0;
};

// Plays nothing; a voice lasts its clip's duration in game time, a looped one until stopped
// (a SilentAudioBackend, which can also mix what it would have played).
std::unique_ptr<AudioBackend> makeSilentAudioBackend();
// The sound device through SDL_mixer; nullptr (and `error` filled) when it cannot be opened.
std::unique_ptr<AudioBackend> makeMixerAudioBackend(std::string* error);

}  // namespace engine
