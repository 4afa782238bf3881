/*
 * Takes a player out of play and brings them back at the chosen respawn position after a delay. On
 * start the component registers itself with RespawnPointManager, through which deaths and
 * checkpoints reach it. Outside multiplayer the stage start runs the same hide, wait and show path
 * as a respawn. Checkpoints move the current index, which the delay routine reads when it places
 * the player.
 */
#include "game/combat/respawn_point_component.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/player/player_manager.h"

void RespawnPointComponent::read(engine::FieldReader& reader) {
    reader.field("respawnPoints", respawnPoints);
    reader.field("warpLight", warpLight);
}

void RespawnPointComponent::onStart() {
    RespawnPointManager::SetRespawnPointComponent(this);
    if (GameManager::GetEnumGameState() == EnumGameState::Multiplayer) return;
    PlayerManager::ShowPlayer(false, ConstantsManager::LocalPlayerId);
    startRoutine(RespawnDelayRoutine(ConstantsManager::LocalPlayerId));
}

void RespawnPointComponent::DeathPlayer(const std::string& id) {
    if (PlayerManager::IsRegistered(id)) PlayerManager::StopMovement(id);
    PlayerManager::ShowPlayer(false, id);
}

void RespawnPointComponent::RespawnPlayer(const std::string& id) {
    DeathPlayer(id);
    startRoutine(RespawnDelayRoutine(id));
}

// Neither range nor duplicates are checked here; a checkpoint asks HasRespawnPoint and
// IsSavepointRegistered first. The initial index 0 is current without being in the used list.
void RespawnPointComponent::SetRespawnPointIndex(int index) {
    _respawnPointIndex = index;
    _usedRespawnIndexes.push_back(index);
}

bool RespawnPointComponent::IsSavepointRegistered(int index) {
    return std::find(_usedRespawnIndexes.begin(), _usedRespawnIndexes.end(), index) != _usedRespawnIndexes.end();
}

bool RespawnPointComponent::HasRespawnPoint(int index) {
    return index >= 0 && index < static_cast<int>(respawnPoints.size());
}

engine::Entity* RespawnPointComponent::warpLightEntity() const {
    if (warpLight.empty()) return nullptr;
    if (engine::Entity* child = entity().find(warpLight)) return child;
    // A stage places its light as a marker of its own, beside the respawn point.
    const engine::Entity* top = &entity();
    while (top->parent()) top = top->parent();
    return top->findInDescendants(warpLight);
}

// The id is taken by value because the routine outlives the call that started it, and a reference
// could dangle after the wait.
engine::Routine RespawnPointComponent::RespawnDelayRoutine(std::string id) {
    if (engine::Entity* light = warpLightEntity()) light->setActive(false);
    co_await engine::WaitSeconds{RespawnDelay};

    engine::Vec2 point = entity().position();
    // The index is read after the wait, so a checkpoint reached in the meantime already counts.
    if (HasRespawnPoint(_respawnPointIndex)) {
        point = respawnPoints[static_cast<std::size_t>(_respawnPointIndex)];
    } else {
        engine::Log::error(entity().path() + ": no respawn position " + std::to_string(_respawnPointIndex) +
                           ", the player appears at the respawn point itself");
    }
    // The player may have left during the wait, so registration is tested only now.
    if (!PlayerManager::IsRegistered(id)) {
        engine::Log::warning("No player \"" + id + "\" to respawn");
        co_return;
    }
    PlayerManager::SetPlayerPosition(point, id);
    if (engine::Entity* light = warpLightEntity()) {
        // A point at (3, 2) puts the light at (3, 2.5).
        light->setPosition({point.x, point.y + WarpLightHeight});
        light->setActive(true);
    }
    PlayerManager::ShowPlayer(true, id);
}
