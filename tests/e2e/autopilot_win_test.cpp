// A stage won by the autopilot through the real game: the goal ends it once, the end screen
// tallies and stores the result, and nothing after the end changes the save.
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/combat/lives_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/game_over_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/tiled_stage_map.h"
#include "game/stage/world_stage_manager.h"
#include "tests/e2e/game_session_fixture.h"

namespace {

const StageMapComponent* StageMap(engine::Runtime& runtime) {
    for (const auto& root : runtime.roots()) {
        if (auto* map = root->getComponentInChildren<StageMapComponent>()) return map;
    }
    return nullptr;
}

engine::Entity* AKiller(engine::Runtime& runtime) {
    for (engine::Entity* e : runtime.findAllWithTag(ConstantsManager::KillerTag)) {
        if (e->name() == "KillZone" && e->activeInHierarchy()) return e;
    }
    return nullptr;
}

TEST_F(GameSessionTest, TheAutopilotWinsStageOneOneAndTheEndScreenStoresTheResultOnce) {
    GameSession& game = Launch(1, 1, true);
    ASSERT_TRUE(game.RunUntil(GameOverManager::IsResultsStored, 240 * FramesPerSecond)) << game.SummaryJson();

    const nlohmann::json s = Summary();
    EXPECT_EQ(s["result"], "success");
    EXPECT_EQ(s["state"], "GameOver");
    const StageMapComponent* map = StageMap(game.Runtime());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(s["player"].is_object());
    EXPECT_NEAR(s["player"]["x"].get<double>(), map->goalPosition.x, 1.5) << "ended away from the goal";

    // The tally: every kill counted, stars from the stage's targets, gold from coins and stars.
    const int kills = s["kills"], coins = s["coins"], stars = s["stars"];
    EXPECT_GT(kills, 0) << "the autopilot shoots the enemies in its way";
    EXPECT_EQ(kills, LevelRewardManager::GetEnemyCount());
    EXPECT_EQ(stars, 1 + (LevelRewardManager::IsEnemyStar() ? 1 : 0) + (LevelRewardManager::IsPrisonerStar() ? 1 : 0));
    EXPECT_EQ(s["goldAfter"].get<int>() - s["goldBefore"].get<int>(), coins + LevelRewardManager::GetGoldPerStar() * stars);
    EXPECT_EQ(EndScreen()->GetGoldCount(), coins + LevelRewardManager::GetGoldPerStar() * stars);

    // Stored: the stars, the next stage opened, the totals.
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 1), stars);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::World), "1");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Stage), "2");
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::TotalEnemyKills), kills);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::TotalRescues), s["rescues"].get<int>());
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), s["goldAfter"].get<int>());
    EXPECT_EQ(Starts("BgmWin"), 1);
    EXPECT_EQ(Starts("BgmWin looped"), 0);
    EXPECT_TRUE(Shown("MissionSuccess"));

    // The end screen finishes its count-up; then the goal touched again and a death change nothing.
    game.StepFrames(3 * FramesPerSecond);
    const std::string saved = PlayerDataManager::GetPlayerDataJson();
    engine::Entity* soldier = Soldier();
    ASSERT_NE(soldier, nullptr);
    soldier->setPosition({map->goalPosition.x - 1.0f, map->goalPosition.y + 0.5f});
    game.StepFrames(FramesPerSecond);
    GameOverManager::MissionSuccess();
    if (engine::Entity* killer = AKiller(game.Runtime())) {
        soldier->setPosition(killer->position());
        game.StepFrames(8 * FramesPerSecond);
    }
    LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
    GameOverManager::MissionFail();
    game.StepFrames(FramesPerSecond);

    EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), saved);
    EXPECT_EQ(Starts("BgmWin"), 1);
    EXPECT_EQ(Starts("BgmLose"), 0);
    EXPECT_TRUE(Shown("MissionSuccess"));
    EXPECT_FALSE(Shown("MissionFail"));
}

}  // namespace
