/*
 * Records the chosen stage and prepares its gold and star bookkeeping before it loads.
 */
#include "game/stage/stage_choice.h"

#include <exception>
#include <string>

#include "engine/platform/log.h"
#include "game/app/game_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"

void ChooseStage(int world, int stage) {
    GameManager::SetCurrentWorld(world);
    GameManager::SetCurrentStage(stage);
    try {
        // Stored before the star conditions, which may throw, so the gold mark survives a stage
        // without them.
        GameManager::SetOldGold(GoldManager::GetGold());
        LevelRewardManager::SetRewardConditionForStage(world, stage);
    } catch (const std::exception& e) {
        engine::Log::error("Stage " + std::to_string(world) + "-" + std::to_string(stage) +
                           " cannot be prepared: " + e.what());
    }
    // Outside the try block, so a stage that failed to prepare still ends the tutorial.
    if (PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)) {
        PlayerDataManager::SetBool(EnumPlayerDetails::IsTutorial, false);
    }
}
