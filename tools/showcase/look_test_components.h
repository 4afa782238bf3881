#pragma once
#include <string>
#include <vector>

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

// Plays a figure's animations in turn (the look-test scene): standing, running, each of
// `floats` at 1 and back to 0, then each of `triggers` once, `interval` seconds apiece, over
// and over. Every animator on the entity and below it that knows a parameter receives it, so
// a weapon's muzzle flashes with "Fire".
// Scene fields: "runParameter" (a float set to 1 while running), "floats", "triggers",
// "interval".
class AnimatorShowcaseComponent : public engine::Component {
public:
    std::string runParameter = "Run";
    std::vector<std::string> floats;
    std::vector<std::string> triggers;
    float interval = 1.0f;

    void read(engine::FieldReader& reader) override;
    void onEnable() override;

private:
    engine::Routine playInTurn();
    void setFloat(const std::string& name, float value);
    void setTrigger(const std::string& name);
};

// Makes the look-test scene's showcase components known to scene data.
void RegisterLookTestComponents();
