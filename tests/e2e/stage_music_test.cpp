// Each stage plays its music from the moment it starts, looped, and starts it only once.
#include "tests/e2e/game_session_fixture.h"

namespace {

// Launches a stage, lets it run on for three seconds of frames and counts how often its clip was
// started. Each case pairs a world and stage with the clip expected there.
struct StageMusic {
    int world;
    int stage;
    const char* clip;
};

// GoogleTest finds this by its name and prints a failing case as "1-4 BgmBoss" instead of raw
// bytes.
void PrintTo(const StageMusic& c, std::ostream* os) { *os << c.world << "-" << c.stage << " " << c.clip; }

class StageMusicTest : public GameSessionTest, public ::testing::WithParamInterface<StageMusic> {};

TEST_P(StageMusicTest, TheStageStartsItsMusicLoopedOnce) {
    const StageMusic& c = GetParam();
    GameSession& game = Launch(c.world, c.stage, false);
    ASSERT_TRUE(game.RunUntilPlaying());
    game.StepFrames(3 * FramesPerSecond);
    // The suffix is part of the entry counted, so a start without looping gives 0 and a restart
    // gives 2.
    EXPECT_EQ(Starts(std::string(c.clip) + " looped"), 1);
}

// Within world 1 the clip changes between stages 3 and 4.
INSTANTIATE_TEST_SUITE_P(WorldOne, StageMusicTest,
                         ::testing::Values(StageMusic{1, 1, "BgmWorld1"}, StageMusic{1, 3, "BgmWorld1"},
                                           StageMusic{1, 4, "BgmBoss"}, StageMusic{1, 5, "BgmBoss"}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.world) + "_" + std::to_string(info.param.stage); });

INSTANTIATE_TEST_SUITE_P(WorldsTwoAndThree, StageMusicTest,
                         ::testing::Values(StageMusic{2, 1, "BgmWorld2"}, StageMusic{2, 3, "BgmWorld2"},
                                           StageMusic{3, 1, "BgmWorld3"}, StageMusic{3, 3, "BgmWorld3"}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.world) + "_" + std::to_string(info.param.stage); });

}  // namespace
