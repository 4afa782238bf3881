#include "game/stage/stage_components.h"

#include "engine/scene/component_registry.h"
#include "game/stage/game_over_component.h"
#include "game/stage/gold_component.h"
#include "game/stage/mission_success_collider_component.h"
#include "game/stage/powerup_component.h"
#include "game/stage/powerup_equip_component.h"
#include "game/stage/powerup_storage_component.h"
#include "game/stage/stage_star_component.h"
#include "game/stage/title_letters_component.h"

void RegisterStageComponents() {
    engine::ComponentRegistry::add<GameOverComponent>("GameOverComponent");
    engine::ComponentRegistry::add<GoldComponent>("GoldComponent");
    engine::ComponentRegistry::add<MissionFailComponent>("MissionFailComponent");
    engine::ComponentRegistry::add<MissionSuccessColliderComponent>("MissionSuccessColliderComponent");
    engine::ComponentRegistry::add<MissionSuccessComponent>("MissionSuccessComponent");
    engine::ComponentRegistry::add<PowerupComponent>("PowerupComponent");
    engine::ComponentRegistry::add<PowerupEquipComponent>("PowerupEquipComponent");
    engine::ComponentRegistry::add<PowerupStorageComponent>("PowerupStorageComponent");
    engine::ComponentRegistry::add<StageStarComponent>("StageStarComponent");
}
