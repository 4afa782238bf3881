/*
 * Connects the stage code to the engine's component registry and to the stage scope. One function
 * names component types for scene data, one hands the managers' resets to StageScopeManager, and
 * one adds the map component and the stage map templates. The resets and map conversions
 * registered here run later, when something calls for them.
 */
#include "game/stage/stage_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/stage_scope_manager.h"
#include "game/stage/coin_manager.h"
#include "game/stage/game_over_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/mystery_box_manager.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/game_over_component.h"
#include "game/stage/gold_component.h"
#include "game/stage/mission_success_collider_component.h"
#include "game/stage/powerup_component.h"
#include "game/stage/powerup_equip_component.h"
#include "game/stage/powerup_storage_component.h"
#include "game/stage/stage_loader.h"
#include "game/stage/tiled_stage_map.h"
#include "game/stage/stage_host_component.h"
#include "game/stage/stage_star_component.h"
#include "game/stage/title_letters_component.h"

void RegisterStageComponents() {
    // The string is the type name that scene data uses, so changing one here breaks the scenes
    // that carry the old name.
    engine::ComponentRegistry::add<GameOverComponent>("GameOverComponent");
    engine::ComponentRegistry::add<GoldComponent>("GoldComponent");
    engine::ComponentRegistry::add<MissionFailComponent>("MissionFailComponent");
    engine::ComponentRegistry::add<MissionSuccessColliderComponent>("MissionSuccessColliderComponent");
    engine::ComponentRegistry::add<MissionSuccessComponent>("MissionSuccessComponent");
    engine::ComponentRegistry::add<PowerupComponent>("PowerupComponent");
    engine::ComponentRegistry::add<PowerupEquipComponent>("PowerupEquipComponent");
    engine::ComponentRegistry::add<PowerupStorageComponent>("PowerupStorageComponent");
    engine::ComponentRegistry::add<StageStarComponent>("StageStarComponent");
    engine::ComponentRegistry::add<StageHostComponent>("StageHostComponent");
}

void RegisterStageSteps() {
    // This manager alone passes a first callback; the others leave it empty and hand over just the
    // second.
    StageScopeManager::Add("LevelRewardManager", [] { LevelRewardManager::ResetRewards(); },
                           [] { LevelRewardManager::ResetForTests(); });
    StageScopeManager::Add("GameOverManager", {}, [] { GameOverManager::Reset(); });
    StageScopeManager::Add("PowerupManager", {}, [] { PowerupManager::ResetForTests(); });
    StageScopeManager::Add("GoldManager", {}, [] { GoldManager::ResetForTests(); });
    StageScopeManager::Add("CoinManager", {}, [] { CoinManager::ResetForTests(); });
    StageScopeManager::Add("MysteryBoxManager", {}, [] { MysteryBoxManager::ResetForTests(); });
}

void RegisterStageMapComponents() {
    // The definitions made by StageLoader carry this type name in their root components, so the
    // two strings must stay equal.
    engine::ComponentRegistry::add<StageMapComponent>("StageMapComponent");
    StageLoader::RegisterStages();
}
