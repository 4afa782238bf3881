#pragma once
#include "game/app/enum_sound.h"

namespace engine {
class Entity;
}

// Where the stage screens send the sounds they play. The game's sound player plugs itself in
// with SetSink; until one is set, each request is written to the log.
class IStageSoundSink {
public:
    virtual ~IStageSoundSink() = default;
    virtual void PlaySfx(EnumSound sound) = 0;
    virtual void PlayBgm(EnumSound sound, bool isLoop) = 0;
    // Heard from the target's position; a sink without positional sound plays it plainly.
    virtual void Play3DSfx(EnumSound sound, engine::Entity* /*target*/) { PlaySfx(sound); }
};

class StageSound {
public:
    // The sink is not owned; nullptr goes back to logging.
    static void SetSink(IStageSoundSink* sink);
    static IStageSoundSink* GetSink();

    static void PlaySfx(EnumSound sound);
    static void PlayBgm(EnumSound sound, bool isLoop);
    static void Play3DSfx(EnumSound sound, engine::Entity* target);
};
