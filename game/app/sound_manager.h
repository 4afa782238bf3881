#pragma once
#include "engine/core/object.h"
#include "game/app/enum_sound.h"
#include "game/app/sound_component.h"

namespace engine {
class Entity;
}

// Plays sounds by identifier through the registered sound player, with clips from the
// resource registry, and keeps the music and effects mute switches in the preferences.
// With no live sound player a request is dropped (reported once until one registers).
// While a FeedbackSink is plugged in, the play and stop requests go to it instead.
class SoundManager {
public:
    static void SetSoundComponent(engine::Ref<ISoundComponent> component);
    static bool HasSoundComponent();

    static void PlaySfx(EnumSound sound);
    static void PlayBgm(EnumSound sound, bool isLoop);
    // Heard from the target's position; dropped when every positional player is busy.
    static void Play3DSfx(EnumSound sound, engine::Entity* target);
    static void StopBgm();

    static bool IsBgmMuted();
    static bool IsSfxMuted();
    static void ToggleBgmMute();
    static void ToggleSfxMute();
};
