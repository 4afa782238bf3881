#pragma once
#include "engine/core/component.h"
#include "game/app/enum_effects.h"

// Shows one effect at its entity over and over through EffectsManager (the look-test scene).
// Scene fields: "effect" (an EnumEffects name), "delay" and "interval" in seconds.
class EffectShowcaseComponent : public engine::Component {
public:
    EnumEffects effect = EnumEffects::Explosion;
    float delay = 0.0f;
    float interval = 1.0f;

    void read(engine::FieldReader& reader) override;
    void onEnable() override;

private:
    engine::Routine showRepeatedly();
};

// Plays every sound of the game once, one after another, at its entity: effects through the
// effects channel or positionally, music for `musicSeconds` each (the look-test scene).
// Scene fields: "interval", "musicSeconds", "positional", "loop" (start over after the last).
class SoundShowcaseComponent : public engine::Component {
public:
    float interval = 1.0f;
    float musicSeconds = 4.0f;
    bool positional = false;
    bool loop = false;

    void read(engine::FieldReader& reader) override;
    void onEnable() override;

private:
    engine::Routine playAll();
};
