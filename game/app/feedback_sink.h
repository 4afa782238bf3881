#pragma once
#include "game/app/enum_effects.h"
#include "game/app/enum_sound.h"

namespace engine {
class Entity;
}

// Everything play sends to the player's ears and eyes, by identifier: sounds (plain and
// positional), music, visual effects and camera shakes.
class IFeedbackSink {
public:
    virtual ~IFeedbackSink() = default;
    virtual void PlaySfx(EnumSound sound) = 0;
    virtual void PlayBgm(EnumSound sound, bool isLoop) = 0;
    virtual void Play3DSfx(EnumSound sound, engine::Entity* target) = 0;
    virtual void StopBgm() = 0;
    virtual void ShowEffect(EnumEffects effect, engine::Entity* target) = 0;
    virtual void Shake(float duration) = 0;
};

// The one place where the feedback of SoundManager and EffectsManager can be taken elsewhere.
// While a sink is plugged in, every sound, music, effect and shake request goes to it instead
// of the sound player, the effects pools and the camera (a recorder in tests, a tool); the
// mute switches still go to the sound player.
class FeedbackSink {
public:
    // Not owned; nullptr gives the requests back to the game's player, pools and camera.
    static void Set(IFeedbackSink* sink);
    static IFeedbackSink* Get();
};
