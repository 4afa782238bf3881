#pragma once
#include "game/app/enum_effects.h"
#include "game/app/enum_sound.h"

namespace engine {
class Entity;
}

// What hits, deaths, breaking props and exploding bombs send out: positional sounds, visual
// effects and the camera shake. A sink (tests, tools) receives them instead of the game's
// sound, effects and camera services.
class IEnemyFeedbackSink {
public:
    virtual ~IEnemyFeedbackSink() = default;
    virtual void Play3DSfx(EnumSound sound, engine::Entity* target) = 0;
    virtual void ShowEffect(EnumEffects effect, engine::Entity* target) = 0;
    virtual void Shake(float duration) = 0;
};

class EnemyFeedback {
public:
    static void Play3DSfx(EnumSound sound, engine::Entity* target);
    static void ShowEffect(EnumEffects effect, engine::Entity* target);
    static void Shake(float duration);

    // Not owned; nullptr goes back to the game's services.
    static void SetSink(IEnemyFeedbackSink* sink);
};
