#pragma once
#include "engine/core/object.h"
#include "game/app/effects_component.h"

// What EffectsManager calls to shake the scene's camera.
class ICameraShake {
public:
    virtual ~ICameraShake() = default;
    virtual void Shake(float duration) = 0;
};

// Shows pooled visual effects through the scene's registered effects component and shakes
// the camera through the shake the camera's side plugs in. With no live effects component or
// no shake, a request is dropped (reported once until one registers). While a FeedbackSink is
// plugged in, every effect and shake goes to it instead.
class EffectsManager {
public:
    // How long a blast shakes the camera.
    static constexpr float ExplosionShake = 0.3f;

    static void SetEffectComponent(engine::Ref<IEffectsComponent> component);
    static bool HasEffectComponent();
    static void ShowEffect(EnumEffects effect, engine::Entity* target);

    // Not owned: the shake lives as long as the program.
    static void SetCameraShake(ICameraShake* shake);
    static void Shake(float duration);
};
