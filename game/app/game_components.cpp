#include "game/app/game_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/app_launcher.h"
#include "game/stage/stage_components.h"

void RegisterGameComponents() {
    engine::ComponentRegistry::add<AppLauncher>("AppLauncher");
    RegisterStageComponents();
}
