#pragma once
#include "game/app/boot/game_components.h"
#include "game/app/game_manager.h"
#include "game/app/stage_scope_manager.h"

// The game's state as at application start, for a test: every manager that keeps stage
// state registers its reset, and all of them run, with the top-level game state.
inline void ResetGameForTests() {
    RegisterGameSteps();
    GameManager::Reset();
    StageScopeManager::ResetForTests();
}
