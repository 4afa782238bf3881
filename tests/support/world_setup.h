#pragma once
#include "engine/app/engine_components.h"
#include "engine/physics/layers.h"
#include "engine/platform/paths.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/template_library.h"
#include "engine/time/time.h"
#include "game/app/boot/physics_layers.h"
#include "game/stage/stage_components.h"
#include "game/stage/stage_loader.h"

// The pieces of a fresh game world that test fixtures put together in their own order.

// The assets built with the game (templates, art, layers, balance database).
inline void UsePackagedAssets() { engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR); }

enum class PhysicsLayers {
    EngineDefaults,  // one layer that meets itself, as the engine starts
    Game,            // the game's physics_layers.json from the packaged assets
};

// Time from frame zero and the physics layers as asked.
inline void ResetTimeAndLayers(PhysicsLayers layers) {
    engine::Time::reset();
    engine::Layers::reset();
    if (layers == PhysicsLayers::Game) LoadPhysicsLayers();
}

// An empty template library that knows the engine's components and those each registration
// adds, in the order given (e.g. RegisterGameComponents, RegisterStageMapComponents).
template <class... Registration>
void RegisterComponents(Registration... registrations) {
    engine::TemplateLibrary::clear();
    engine::registerEngineComponents();
    (registrations(), ...);
}
