/*
 * Hands a mission failure to the installed handler or, without one, sets the game state to
 * GameOver and logs it.
 */
#include "game/combat/mission_hooks.h"

#include <utility>

#include "engine/platform/log.h"
#include "game/app/game_manager.h"

namespace {
std::function<void()>& onMissionFailHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void MissionHooks::SetOnMissionFail(std::function<void()> onMissionFail) {
    onMissionFailHandler() = std::move(onMissionFail);
}

void MissionHooks::MissionFail() {
    if (const auto& handler = onMissionFailHandler()) {
        handler();
        return;
    }
    // Repeated failures change and log nothing more; an installed handler has no such guard and
    // runs on every call.
    if (GameManager::GetEnumGameState() == EnumGameState::GameOver) return;
    GameManager::SetEnumGameState(EnumGameState::GameOver);
    engine::Log::info("Mission failed");
}

void MissionHooks::Reset() { onMissionFailHandler() = nullptr; }
