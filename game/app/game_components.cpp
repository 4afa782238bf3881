#include "game/app/game_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/app_launcher.h"
#include "game/app/game_resource_component.h"
#include "game/player/network_receiver.h"
#include "game/player/player_input_component.h"
#include "game/stage/stage_components.h"

void RegisterGameComponents() {
    engine::ComponentRegistry::add<AppLauncher>("AppLauncher");
    engine::ComponentRegistry::add<GameResourceComponent>("GameResourceComponent");
    engine::ComponentRegistry::add<NetworkReceiver>("NetworkReceiver");
    engine::ComponentRegistry::add<PlayerInputComponent>("PlayerInputComponent");
    RegisterStageComponents();
}
