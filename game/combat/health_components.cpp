/*
 * Connects the health and lives code to the engine and the stage flow: component types are
 * registered by name, the end screen's revival leads to LivesManager, and the stage scope gets a
 * reset for each manager.
 */
#include "game/combat/health_components.h"

#include "engine/scene/component_registry.h"
#include "game/combat/health_component.h"
#include "game/combat/lives_component.h"
#include "game/combat/player_killer_component.h"
#include "game/combat/respawn_point_component.h"
#include "game/combat/respawn_save_point_component.h"
#include "game/app/stage_scope_manager.h"
#include "game/combat/health_manager.h"
#include "game/combat/lives_manager.h"
#include "game/combat/respawn_point_manager.h"
#include "game/stage/game_over_manager.h"

void RegisterHealthComponents() {
    // These strings must match the component names used in the scene data, so renaming a class
    // does not call for changing them.
    engine::ComponentRegistry::add<HealthComponent>("HealthComponent");
    engine::ComponentRegistry::add<LivesComponent>("LivesComponent");
    engine::ComponentRegistry::add<PlayerKillerComponent>("PlayerKillerComponent");
    engine::ComponentRegistry::add<RespawnPointComponent>("RespawnPointComponent");
    engine::ComponentRegistry::add<RespawnSavePointComponent>("RespawnSavePointComponent");
}

void RegisterHealthSteps() {
    GameOverManager::SetReviveStep([](const std::string& id) { LivesManager::Revive(id); });
    // After these resets the bar and the lives display are no longer linked, so both must register
    // again before a count is shown.
    StageScopeManager::Add("HealthManager", {}, [] { HealthManager::Reset(); });
    StageScopeManager::Add("LivesManager", {}, [] { LivesManager::Reset(); });
    StageScopeManager::Add("RespawnPointManager", {}, [] { RespawnPointManager::Reset(); });
}
