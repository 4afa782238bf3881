/*
 * Ties the player code to two engine-side tables: the component registry, which lets scene data
 * create components by name, and the stage-scope steps, which empty the player registry between
 * stages. Both functions only record entries; the work happens later, when a scene is built or a
 * scope is reset.
 */
#include "game/player/player_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/stage_scope_manager.h"
#include "game/player/background_gradient_component.h"
#include "game/player/device_controls.h"
#include "game/player/disable_object_component.h"
#include "game/player/network_receiver.h"
#include "game/player/on_screen_controls.h"
#include "game/player/parallax_component.h"
#include "game/player/player_chopper_component.h"
#include "game/player/player_component.h"
#include "game/player/player_feet_component.h"
#include "game/player/player_input_component.h"
#include "game/player/player_manager.h"
#include "game/player/player_submarine_component.h"
#include "game/player/spring_component.h"
#include "game/player/virtual_camera_component.h"
#include "game/player/warper_component.h"

void RegisterPlayerComponents() {
    // The quoted name is what scene data refers to, so a class can be renamed in C++ while its
    // text here stays the same. PlayerVehicleComponent has no entry of its own: the chopper and
    // the submarine that build on it do.
    engine::ComponentRegistry::add<NetworkReceiver>("NetworkReceiver");
    engine::ComponentRegistry::add<PlayerInputComponent>("PlayerInputComponent");
    engine::ComponentRegistry::add<VirtualCameraComponent>("VirtualCameraComponent");
    engine::ComponentRegistry::add<PlayerComponent>("PlayerComponent");
    engine::ComponentRegistry::add<PlayerFeetComponent>("PlayerFeetComponent");
    engine::ComponentRegistry::add<PlayerChopperComponent>("PlayerChopperComponent");
    engine::ComponentRegistry::add<PlayerSubmarineComponent>("PlayerSubmarineComponent");
    engine::ComponentRegistry::add<DeviceControlsComponent>("DeviceControlsComponent");
    engine::ComponentRegistry::add<ControlButtonComponent>("ControlButtonComponent");
    engine::ComponentRegistry::add<OnScreenControlsComponent>("OnScreenControlsComponent");
    engine::ComponentRegistry::add<SpringComponent>("SpringComponent");
    engine::ComponentRegistry::add<WarperComponent>("WarperComponent");
    engine::ComponentRegistry::add<ParallaxComponent>("ParallaxComponent");
    engine::ComponentRegistry::add<BackgroundGradientComponent>("BackgroundGradientComponent");
    engine::ComponentRegistry::add<DisableObjectComponent>("DisableObjectComponent");
}

void RegisterPlayerSteps() {
    // Joining an arena room clears the registry itself, before the arena loads.
    StageScopeManager::Add(
        "PlayerManager", [] { PlayerManager::ClearPlayerComponents(); }, {}, /*inArena=*/false);
}
