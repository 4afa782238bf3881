// The run's result is the stage's first end: a win stays a win when a shot still in flight
// takes the soldier's last life after the boss has fallen.
#include <nlohmann/json.hpp>

#include "game/combat/lives_manager.h"
#include "game/stage/game_over_manager.h"
#include "tests/e2e/game_session_fixture.h"

namespace {

TEST_F(GameSessionTest, AWinIsStillAWinWhenTheLastLifeGoesAfterIt) {
    GameSession& game = Launch(1, 5, false);
    ASSERT_TRUE(game.RunUntilPlaying());
    GameOverManager::MissionSuccess();
    ASSERT_TRUE(GameOverManager::IsResultsStored());
    for (int guard = 0; guard < 20 && LivesManager::HasLife(); ++guard) {
        LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
    }
    game.StepFrames(FramesPerSecond);

    const nlohmann::json s = Summary();
    EXPECT_EQ(s["lives"], 0);
    EXPECT_EQ(s["result"], "success");
    EXPECT_TRUE(Shown("MissionSuccess"));
    EXPECT_FALSE(Shown("MissionFail"));
}

}  // namespace
