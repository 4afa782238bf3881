#pragma once
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"

// A new player's record, as on a first start, with nothing remembered from an earlier test.
inline void StartWithNewPlayerData() {
    PlayerDataManager::ResetForTests();
    SaveLoadDataManager::ResetForTests();
    PlayerDataManager::CreateNewPlayerData();
}
