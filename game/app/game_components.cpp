/*
 * Ties each component class to the text name it is registered under, filling the engine's
 * ComponentRegistry in one pass. Classes listed by hand are added first; the stage, pickup,
 * health, weapon, enemy, stage map and sandbox groups then add their own through one function
 * apiece. Nothing is returned or kept here, so the whole effect is in the registry. The call has
 * to come before anything looks these components up by name, since an earlier lookup could not
 * find them.
 */
#include "game/app/game_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/app_launcher.h"
#include "game/app/effect_animation_component.h"
#include "game/app/effects_component.h"
#include "game/app/game_resource_component.h"
#include "game/app/loading_component.h"
#include "game/app/loading_spinner_component.h"
#include "game/app/look_test_components.h"
#include "game/app/play_sound_component.h"
#include "game/app/popup_component.h"
#include "game/app/popup_ok_component.h"
#include "game/app/popup_yes_no_component.h"
#include "game/app/sound_component.h"
#include "game/combat/health_components.h"
#include "game/combat/weapon_components.h"
#include "game/enemies/enemy_components.h"
#include "game/menus/simple_title_component.h"
#include "game/menus/stage_list_component.h"
#include "game/menus/pause_component.h"
#include "game/player/device_controls.h"
#include "game/player/network_receiver.h"
#include "game/player/on_screen_controls.h"
#include "game/player/player_component.h"
#include "game/player/player_feet_component.h"
#include "game/player/player_input_component.h"
#include "game/player/virtual_camera_component.h"
#include "game/stage/pickup_components.h"
#include "game/stage/stage_components.h"
#include "game/stage/stage_host_component.h"
#include "game/stage/stage_loader.h"
#include "tools/sandbox/sandbox_components.h"

// No line depends on a condition, so the showcase and sandbox components are registered in the
// same call as those of the game.
void RegisterGameComponents() {
    // The class is a template argument and the name a separate literal: renaming a class leaves
    // its registered name as it was, and a new component needs both its header above and a line
    // here or in one of the group functions.
    engine::ComponentRegistry::add<AppLauncher>("AppLauncher");
    engine::ComponentRegistry::add<GameResourceComponent>("GameResourceComponent");
    engine::ComponentRegistry::add<NetworkReceiver>("NetworkReceiver");
    engine::ComponentRegistry::add<PlayerInputComponent>("PlayerInputComponent");
    engine::ComponentRegistry::add<SoundComponent>("SoundComponent");
    engine::ComponentRegistry::add<LoadingComponent>("LoadingComponent");
    engine::ComponentRegistry::add<LoadingSpinnerComponent>("LoadingSpinnerComponent");
    engine::ComponentRegistry::add<PopUpComponent>("PopUpComponent");
    engine::ComponentRegistry::add<PopUpOkComponent>("PopUpOkComponent");
    engine::ComponentRegistry::add<PopUpYesNoComponent>("PopUpYesNoComponent");
    engine::ComponentRegistry::add<SimpleTitleComponent>("SimpleTitleComponent");
    engine::ComponentRegistry::add<StageListComponent>("StageListComponent");
    engine::ComponentRegistry::add<PauseComponent>("PauseComponent");
    engine::ComponentRegistry::add<PlaySoundComponent>("PlaySoundComponent");
    engine::ComponentRegistry::add<EffectsComponent>("EffectsComponent");
    engine::ComponentRegistry::add<EffectAnimationComponent>("EffectAnimationComponent");
    engine::ComponentRegistry::add<EffectShowcaseComponent>("EffectShowcaseComponent");
    engine::ComponentRegistry::add<SoundShowcaseComponent>("SoundShowcaseComponent");
    engine::ComponentRegistry::add<AnimatorShowcaseComponent>("AnimatorShowcaseComponent");
    engine::ComponentRegistry::add<VirtualCameraComponent>("VirtualCameraComponent");
    engine::ComponentRegistry::add<PlayerComponent>("PlayerComponent");
    engine::ComponentRegistry::add<PlayerFeetComponent>("PlayerFeetComponent");
    engine::ComponentRegistry::add<DeviceControlsComponent>("DeviceControlsComponent");
    engine::ComponentRegistry::add<ControlButtonComponent>("ControlButtonComponent");
    engine::ComponentRegistry::add<OnScreenControlsComponent>("OnScreenControlsComponent");
    engine::ComponentRegistry::add<StageHostComponent>("StageHostComponent");
    // From here on the names are chosen inside the group functions, so a name missing from the
    // list above may still be taken.
    RegisterStageComponents();
    RegisterPickupComponents();
    RegisterHealthComponents();
    RegisterWeaponComponents();
    RegisterEnemyComponents();
    RegisterStageMapComponents();
    sandbox::registerSandboxComponents();
}
