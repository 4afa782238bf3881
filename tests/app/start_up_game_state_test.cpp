/*
 * Checks the static state kept by GameManager: the values it holds right after a reset, and the
 * single number it derives from a world and a stage.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/app/game_manager.h"

namespace {

TEST(GameState, StartsInTheMainMenuAtTheFirstStage) {
    GameManager::Reset();
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::MainMenu);
    EXPECT_EQ(GameManager::GetCurrentWorld(), 1);
    EXPECT_EQ(GameManager::GetCurrentStage(), 1);
    EXPECT_FALSE(GameManager::GetIsDebug());
    EXPECT_FALSE(GameManager::GetIsUpdateGoldWithAnimation());
    EXPECT_EQ(GameManager::GetOldGold(), 0);
}

TEST(GameState, TheRewardRowKeyIsTheWorldsDigitsFollowedByTheStages) {
    struct Case {
        int world;
        int stage;
        int32_t key;
    };
    // World 3 with stage 5 gives 35 and world 1 with stage 12 gives 112, so the world moves up by
    // as many digits as the stage has. A negative part gives -1, and so does a key past the
    // int32_t maximum: 214748364 with 7 is exactly 2147483647, with 8 it would be one more.
    const std::vector<Case> cases = {
        {1, 5, 15}, {3, 1, 31}, {2, 3, 23}, {3, 5, 35}, {1, 1, 11}, {1, 12, 112}, {12, 3, 123}, {2, 0, 20},
        {0, 4, 4},  {-1, 2, -1}, {2, -1, -1}, {std::numeric_limits<int>::max(), 1, -1}, {214748364, 7, 2147483647},
        {214748364, 8, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "," + std::to_string(c.stage));
        EXPECT_EQ(GameManager::WorldLevelKey(c.world, c.stage), c.key);
    }
    GameManager::SetCurrentWorld(2);
    GameManager::SetCurrentStage(4);
    EXPECT_EQ(GameManager::GetCurrentWorldLevelKey(), 24);
}

}  // namespace
