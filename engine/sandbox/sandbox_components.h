#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Small components for the engine's sandbox scene: they show the core at work.

// Counts what enters and leaves its trigger and logs it.
class SandboxTriggerZone : public Component {
public:
    int entered = 0;
    int exited = 0;
    void onTriggerEnter(const Contact2D& contact) override;
    void onTriggerExit(const Contact2D& contact) override;
};

// Drops a template every `interval` seconds from a routine, `count` times.
class SandboxSpawner : public Component {
public:
    std::string templateName = "SandboxCrate";
    float interval = 0.5f;
    int count = 5;
    int spawned = 0;
    void read(FieldReader& reader) override;
    void onStart() override;

private:
    Routine spawn();
};

// Pulses its entity's scale with a looping tween.
class SandboxPulse : public Component {
public:
    float toScale = 1.25f;
    float period = 0.6f;
    void read(FieldReader& reader) override;
    void onStart() override;
};

void registerSandboxComponents();

}  // namespace engine
