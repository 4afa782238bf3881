#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace engine {

// The game's sound output: the backend, the clip cache, the listener and the music channel.
class Audio {
public:
    // Opens the sound device through SDL_mixer. Uses the silent backend instead when
    // headless, when SDL_AUDIODRIVER is "dummy", or when the device cannot be opened.
    static void init(bool headless);
    static void shutdown();
    // The silent backend until init (or after shutdown).
    static AudioBackend& backend();
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static bool isSilent() { return backend().silent(); }

    // A clip by name (from <assets>/audio/clips.json, or audio/sfx/<name>.wav or
    // audio/music/<name>.wav), by path below the assets, or by absolute path. Cached;
    // nullptr (reported once) when there is no such readable sound.
    static std::shared_ptr<const AudioClip> clip(const std::string& nameOrPath);
    static void clearClips();

    // Starts a voice of `clip` on the current backend (preparing the clip for it first).
    static VoiceId play(const AudioClip& clip, bool loop, VoiceMix mix);

    // The ear of positional sounds: the camera's position.
    static void setListenerPosition(Vec2 position);
    static Vec2 listenerPosition();
    // Full volume within minDistance, fading to silence at maxDistance; panned by the
    // horizontal offset (fully to one side at maxDistance).
    static VoiceMix spatialMix(Vec2 source, float volume, float minDistance, float maxDistance);

    // One looping music track at a time. Playing the clip already playing keeps it going;
    // another clip replaces it.
    static void playMusic(const std::string& clipName, float volume = 1.0f);
    static void stopMusic();
    static bool isMusicPlaying();
    static const std::string& musicClipName();
    static void setMusicVolume(float volume);
    static void setMusicMuted(bool muted);
    static bool musicMuted();
};

}  // namespace engine
