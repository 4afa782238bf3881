/*
 * Spawns this device's character once the arena scene has run for a while, and ties the scene's
 * life to the network views and the room. Starting marks the views ready; destruction withdraws
 * that and leaves the room.
 */
#include "game/arena/arena_component.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_view_manager.h"

void ArenaComponent::read(engine::FieldReader& reader) {
    reader.field("spawnPoint", spawnPoint);
    reader.field("spawnTime", spawnTime);
}

void ArenaComponent::onStart() { NetworkViewManager::SetReady(true); }

void ArenaComponent::onUpdate() {
    _timer += engine::Time::deltaTime();
    if (_timer < spawnTime) return;
    // Restarted before the room test, so a spawn that finds no room is tried again after another
    // spawnTime: with 1 s, at about 1 s, 2 s and so on.
    _timer = 0.0f;
    if (_hasPlayerSpawned) return;
    IMultiplayerService& service = MultiplayerServiceManager::Service();
    if (!service.InRoom()) return;  // nothing to spawn into; a character outside a room is no one's
    const engine::Entity* point = entity().findHereOrInScene(spawnPoint);
    if (!point) engine::Log::warning("Arena spawn point '" + spawnPoint + "' not found; spawning at the spawner");
    service.Instantiate(CharacterTemplate, point ? point->position() : entity().position(), 0.0f, 0);
    _hasPlayerSpawned = true;
}

void ArenaComponent::onDestroy() {
    NetworkViewManager::SetReady(false);
    MultiplayerServiceManager::LeaveRoom();
}
