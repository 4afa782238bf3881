#pragma once
#include "game/app/enum_sound.h"

namespace engine {
class Entity;
}

// What hits, lost lives and checkpoints send out: sounds, the blood splat and the camera
// shake. A sink (tests, tools) receives them instead of the game's sound, effects and camera
// services.
class IHealthFeedbackSink {
public:
    virtual ~IHealthFeedbackSink() = default;
    virtual void PlaySfx(EnumSound sound) = 0;
    virtual void Play3DSfx(EnumSound sound, engine::Entity* target) = 0;
    virtual void ShowBloodSplat(engine::Entity* target) = 0;
    virtual void Shake(float duration) = 0;
};

class HealthFeedback {
public:
    static void PlaySfx(EnumSound sound);
    static void Play3DSfx(EnumSound sound, engine::Entity* target);
    static void ShowBloodSplat(engine::Entity* target);
    static void Shake(float duration);

    // Not owned; nullptr goes back to the game's services.
    static void SetSink(IHealthFeedbackSink* sink);
};
