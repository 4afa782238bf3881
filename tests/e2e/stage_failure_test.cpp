// A stage lost through the real game: every life gone, one revival for gold, a second loss
// with nothing to revive, and trying again from zero with the same power-ups.
#include <nlohmann/json.hpp>

#include "engine/scene/scene_manager.h"
#include "game/combat/health_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/world_stage_manager.h"
#include "tests/e2e/game_session_fixture.h"

namespace {

// Takes one attempt through play, defeat, a paid revival, a second defeat and a retry, checking
// managers, end screen and music on the way. The power-up stock, full health, lives and gold are
// noted before the first defeat, and later checks compare against them. The steps build on each
// other: the second defeat shows that the revival is used up, and the retry must clear that again.
TEST_F(GameSessionTest, LostLivesOfferOneGoldRevivalAndTryingAgainStartsOverWithTheSamePowerUps) {
    // The briefing's start: one extra-health power-up slotted and taken from the stock.
    int stockAtStart = -1;
    GameSession& game = Launch(1, 1, true, [&](GameSession& session) {
        session.Runtime().scenes().addLoadedListener([&](const std::string& name) {
            // The -1 in stockAtStart means not yet done. Once a count is stored, later loads of
            // the title scene return here, so the power-up is slotted and taken only once.
            if (name != ConstantsManager::TitleScene || stockAtStart >= 0) return;
            PowerupManager::ClearEquippedPowerUps();
            PowerupManager::EquipPowerup(EnumPowerup::PlusHealth, 0);
            PowerupManager::ConsumeEquippedPowerups();
            // Read after the power-up is consumed, so a retry that took another would show as a
            // lower count.
            stockAtStart = PowerupManager::GetCount(EnumPowerup::PlusHealth);
        });
    });
    ASSERT_TRUE(game.RunUntilPlaying());
    // The slotted power-up raises health above the base, so this total also shows that it took
    // effect.
    const int fullHealth = HealthManager::BaseHealth + PowerupManager::GetValue(EnumPowerup::PlusHealth);
    EXPECT_EQ(HealthManager::GetHealth(), fullHealth);
    const int lives = LivesManager::GetLife();

    // Some play first, so the attempt has something to forget.
    game.RunUntil([] { return LevelRewardManager::GetGoldCount() + LevelRewardManager::GetEnemyCount() >= 3; },
                  60 * FramesPerSecond);
    // The wait above may run out of time without failing the test, so the count is checked here.
    // Gold and enemies add up: two gold and one enemy are enough.
    ASSERT_GE(LevelRewardManager::GetGoldCount() + LevelRewardManager::GetEnemyCount(), 3);
    StopAutopilot();
    GoldManager::AddGold(1500);
    // Read after the 1500 is added, so the price of the revival is the only difference expected
    // later.
    const int gold = GoldManager::GetGold();

    ASSERT_TRUE(LoseEveryLife());
    EXPECT_EQ(Summary()["result"], "fail");
    EXPECT_TRUE(Shown("MissionFail"));
    EXPECT_FALSE(Shown("MissionSuccess"));
    EXPECT_TRUE(Shown("MissionFail/GoldReviveButton"));
    EXPECT_FALSE(Shown("MissionFail/ReviveButton")) << "no advert in this build";
    EXPECT_EQ(Starts("BgmLose"), 1);

    ASSERT_TRUE(Press("MissionFail/GoldReviveButton"));
    EXPECT_EQ(GoldManager::GetGold(), gold - GameOverComponent::GoldReviveCost);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_FALSE(Shown("MissionFail"));
    // The state is already Playing right after the button, but the soldier may take up to two
    // seconds of frames to become active.
    ASSERT_TRUE(game.RunUntil([] { return Soldier() && Soldier()->activeInHierarchy(); }, 2 * FramesPerSecond));
    EXPECT_EQ(LivesManager::GetLife(), lives);
    EXPECT_EQ(HealthManager::GetHealth(), fullHealth);

    ASSERT_TRUE(LoseEveryLife());
    EXPECT_TRUE(Shown("MissionFail"));
    EXPECT_FALSE(Shown("MissionFail/GoldReviveButton")) << "one revival per attempt";
    EXPECT_FALSE(Shown("MissionFail/ReviveButton"));
    // The count runs on from the first defeat, so 2 means one start of the losing music for each
    // defeat.
    EXPECT_EQ(Starts("BgmLose"), 2);
    // A lost stage stores nothing.
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 1), 0);
    // Still stage 1 with no kills stored, although the attempt may have had some.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Stage), "1");
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::TotalEnemyKills), 0);

    ASSERT_TRUE(Press("MissionFail/TryAgainButton"));
    ASSERT_TRUE(game.RunUntil([] { return GameManager::GetEnumGameState() == EnumGameState::Playing; }, 5 * FramesPerSecond));
    ASSERT_TRUE(game.RunUntilPlaying());
    // Gold and enemies together stood at 3 or more before the first defeat, so these zeros show a
    // real reset.
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 0);
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), 0);
    EXPECT_EQ(LevelRewardManager::GetPrisonerCount(), 0);
    EXPECT_EQ(LivesManager::GetLife(), lives);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), stockAtStart) << "a retry takes no power-up again";
    EXPECT_EQ(HealthManager::GetHealth(), fullHealth) << "the slotted power-up still applies";
    ASSERT_NE(EndScreen(), nullptr);
    // Cleared by the retry, as the flag belongs to one attempt.
    EXPECT_FALSE(EndScreen()->hasRevived);
    EXPECT_FALSE(Shown("MissionFail"));
}

}  // namespace
