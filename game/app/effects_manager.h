#pragma once
#include "engine/core/object.h"
#include "game/app/effects_component.h"

// Shows pooled visual effects through the scene's registered effects component. With no
// live component a request is dropped (reported once until one registers).
class EffectsManager {
public:
    static void SetEffectComponent(engine::Ref<IEffectsComponent> component);
    static bool HasEffectComponent();
    static void ShowEffect(EnumEffects effect, engine::Entity* target);
};
