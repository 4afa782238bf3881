// The autopilot through the executable, as `quillfire --autoplay --summary` runs it: each
// stage of world 1 and each hand-built stage of worlds 2 and 3 won from a fresh save with all
// three stars, and the whole of world 1 won in a row on one save, each win opening the next
// stage and the boss's opening world 2.
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/game_process.h"

namespace {

// The parameter is the stage number within world 1.
class AutopilotStageTest : public GameProcessTest, public ::testing::WithParamInterface<int> {};

// The parameter is a world and stage pair. A fixture has one parameter type, so these stages need
// a class apart from the one above.
class AutopilotWorldStageTest : public GameProcessTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AutopilotWorldStageTest, WinsTheStageWithEveryStarFromAFreshSave) {
    const auto [world, stage] = GetParam();
    const Run run = game("--world " + std::to_string(world) + " --stage " + std::to_string(stage) +
                             " --autoplay --summary --frames 36000",
                         "fresh");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    const nlohmann::json s = summary(run);
    // The fallbacks passed to value() differ from what is expected, so a key absent from the
    // summary fails the check instead of passing unnoticed.
    EXPECT_EQ(s.value("world", 0), world);
    EXPECT_EQ(s.value("stage", 0), stage);
    EXPECT_EQ(s.value("result", ""), "success") << run.lastLine;
    EXPECT_EQ(s.value("resultsStored", false), true);
    EXPECT_EQ(s.value("stars", 0), 3) << "the enemies killed and the prisoners freed on the way earn both targets";
    // 36000 is also the limit given to the run, so reaching it would mean the game was cut off
    // instead of finishing.
    EXPECT_LT(s.value("frames", 0), 36000) << "the run ends with the stage";
}

INSTANTIATE_TEST_SUITE_P(WorldsTwoAndThree, AutopilotWorldStageTest,
                         ::testing::Values(std::pair{2, 1}, std::pair{2, 2}, std::pair{2, 3}, std::pair{3, 1},
                                           std::pair{3, 2}, std::pair{3, 3}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the pair 2 and 1 becomes Stage2_1.
                             return "Stage" + std::to_string(info.param.first) + "_" + std::to_string(info.param.second);
                         });

TEST_P(AutopilotStageTest, WinsTheStageFromAFreshSave) {
    const int stage = GetParam();
    const Run run = game("--world 1 --stage " + std::to_string(stage) + " --autoplay --summary --frames 36000", "fresh");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    const nlohmann::json s = summary(run);
    EXPECT_EQ(s.value("stage", 0), stage);
    EXPECT_EQ(s.value("result", ""), "success") << run.lastLine;
    EXPECT_EQ(s.value("resultsStored", false), true);
    // One star is enough for this test, but the win must also leave more gold than the save began
    // with.
    EXPECT_GE(s.value("stars", 0), 1);
    EXPECT_GT(s.value("goldAfter", 0), s.value("goldBefore", 0));
    EXPECT_LT(s.value("frames", 0), 36000) << "the run ends with the stage";
}

INSTANTIATE_TEST_SUITE_P(WorldOne, AutopilotStageTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage1_" + std::to_string(info.param); });

TEST_F(GameProcessTest, TheAutopilotWinsWorldOneInARowOnOneSaveAndOpensWorldTwo) {
    int gold = 0;
    for (int stage = 1; stage <= 5; ++stage) {
        // Every pass uses the same save name, so each stage starts from what the last one stored.
        // That is why the loop stops at the first stage not won.
        const Run run = game("--world 1 --stage " + std::to_string(stage) + " --autoplay --summary --frames 36000", "campaign");
        ASSERT_EQ(run.status, 0);
        const nlohmann::json s = summary(run);
        ASSERT_EQ(s.value("result", ""), "success") << "stage 1-" << stage << ": " << run.lastLine;
        // The first pass expects 0 gold, so the fallback is -1; with 0 a missing key would go
        // unnoticed there.
        EXPECT_EQ(s.value("goldBefore", -1), gold) << "the gold of the stage before is kept";
        gold = s.value("goldAfter", 0);

        // A separate run prints the save, so this checks what was stored and not only what the
        // finished game reported.
        const nlohmann::json saved = nlohmann::json::parse(game("save show", "campaign").output);
        const bool last = stage == 5;
        // The save names the next stage to play, as text: after stage 3 it holds world "1" and
        // stage "4", after stage 5 world "2" and stage "1".
        EXPECT_EQ(saved.value("World", ""), last ? "2" : "1");
        EXPECT_EQ(saved.value("Stage", ""), last ? "1" : std::to_string(stage + 1)) << "winning 1-" << stage << " opens the next";
        EXPECT_EQ(saved.value("Gold", ""), std::to_string(gold));
    }
}

}  // namespace
