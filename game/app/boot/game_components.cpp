#include "game/app/boot/game_components.h"

#include <memory>

#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "game/app/boot/game_start_up_services.h"
#include "game/app/boot/physics_layers.h"
#include "game/arena/multiplayer_manager.h"
#include "game/menus/menu_manager.h"
#include "game/app/service_components.h"
#include "game/app/start_up_services.h"
#include "game/armory/armory_catalogue_lists.h"
#include "game/arena/arena_components.h"
#include "game/armory/boxes/armory_box_registration.h"
#include "game/armory/screens/armory_screen_components.h"
#include "game/combat/health_components.h"
#include "game/combat/weapon_components.h"
#include "game/enemies/enemy_components.h"
#include "game/menus/menu_components.h"
#include "game/online/online_components.h"
#include "game/online/online_steps.h"
#include "game/player/player_components.h"
#include "game/stage/pickup_components.h"
#include "game/stage/stage_components.h"
#include "game/stage/tutorial_components.h"

void RegisterGameComponents() {
    // Stage props and stages name their physics layers, so the layers come before the types.
    try {
        LoadPhysicsLayers();
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("Physics layers not loaded: ") + e.what());
    }
    RegisterGameSteps();
    RegisterServiceComponents();
    RegisterPlayerComponents();
    RegisterStageComponents();
    RegisterTutorialComponents();
    RegisterPickupComponents();
    RegisterHealthComponents();
    RegisterWeaponComponents();
    RegisterEnemyComponents();
    RegisterMenuComponents();
    RegisterOnlineComponents();
    RegisterArenaComponents();
    RegisterArmoryScreenComponents();
    RegisterArmoryBoxComponents();
    RegisterStageMapComponents();
}

void RegisterGameSteps() {
    SetDefaultStartUpServices(std::make_shared<GameStartUpServices>());
    RegisterArmoryCatalogue();
    RegisterOnlineSteps();
    RegisterPlayerSteps();
    RegisterStageSteps();
    RegisterHealthSteps();
    RegisterWeaponSteps();
    RegisterEnemySteps();
    RegisterMenuSteps();
    RegisterArenaSteps();
    // A full arena room sends the player to the menu's settings tab.
    MultiplayerManager::SetShowSettingsStep([] { MenuManager::ShowSettings(); });
    RegisterArmoryScreenSteps();
    RegisterArmoryBoxSteps();
}
