/*
 * Passes respawn requests to whichever component registered last, so callers need no pointer to
 * it. The commands go through require, which logs a warning when the slot is empty, while the
 * queries read the slot directly and answer false without logging.
 */
#include "game/combat/respawn_point_manager.h"

#include "engine/platform/log.h"

namespace {
// The function-local static is built on first use, so the slot does not depend on the
// initialization order of other globals.
engine::Ref<IRespawnPointComponent>& slot() {
    static engine::Ref<IRespawnPointComponent> component;
    return component;
}

IRespawnPointComponent* require(const char* operation) {
    IRespawnPointComponent* component = slot().get();
    if (!component) engine::Log::warning(std::string("No respawn point in the stage for ") + operation);
    return component;
}
}  // namespace

// A later registration replaces the earlier one; there is no list of respawn points.
void RespawnPointManager::SetRespawnPointComponent(engine::Ref<IRespawnPointComponent> respawnPointComponent) {
    slot() = respawnPointComponent;
}

bool RespawnPointManager::HasRespawnPointComponent() { return static_cast<bool>(slot()); }

void RespawnPointManager::DeathPlayer(const std::string& id) {
    if (auto* component = require("a death")) component->DeathPlayer(id);
}

void RespawnPointManager::RespawnPlayer(const std::string& id) {
    if (auto* component = require("a respawn")) component->RespawnPlayer(id);
}

void RespawnPointManager::SetRespawnPointIndex(int index) {
    if (auto* component = require("a checkpoint")) component->SetRespawnPointIndex(index);
}

bool RespawnPointManager::IsSavepointRegistered(int index) {
    auto* component = slot().get();
    return component && component->IsSavepointRegistered(index);
}

bool RespawnPointManager::HasRespawnPoint(int index) {
    auto* component = slot().get();
    return component && component->HasRespawnPoint(index);
}

void RespawnPointManager::Reset() { slot().reset(); }
