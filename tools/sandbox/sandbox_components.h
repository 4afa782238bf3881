#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace sandbox {

// Small components for the Sandbox scene: they show the engine's core at work (triggers,
// routines, tweens). They are no part of the engine library.

// Counts what enters and leaves its trigger and logs it.
class SandboxTriggerZone : public engine::Component {
public:
    int entered = 0;
    int exited = 0;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onTriggerExit(const engine::Contact2D& contact) override;
};

// Drops a template every `interval` seconds from a routine, `count` times.
class SandboxSpawner : public engine::Component {
public:
    std::string templateName = "SandboxCrate";
    float interval = 0.5f;
    int count = 5;
    int spawned = 0;
    void read(engine::FieldReader& reader) override;
    void onStart() override;

private:
    engine::Routine spawn();
};

// Pulses its entity's scale with a looping tween.
class SandboxPulse : public engine::Component {
public:
    float toScale = 1.25f;
    float period = 0.6f;
    void read(engine::FieldReader& reader) override;
    void onStart() override;
};

// Makes the components above known to scene data by their type names.
void registerSandboxComponents();

}  // namespace sandbox
