// The autopilot through the executable on the vehicle and boss stages of worlds 2 and 3, each
// won from a fresh save (a direct start plays any stage), the summary naming the kind of
// character the stage was played with.
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/game_process.h"

namespace {

struct LaterStage {
    int world, stage;
    const char* playerComponent;
};

void PrintTo(const LaterStage& s, std::ostream* os) { *os << s.world << "-" << s.stage; }

class AutopilotLaterStageTest : public GameProcessTest, public ::testing::WithParamInterface<LaterStage> {};

TEST_P(AutopilotLaterStageTest, WinsTheStageFromAFreshSave) {
    const LaterStage& s = GetParam();
    const Run run = game("--world " + std::to_string(s.world) + " --stage " + std::to_string(s.stage) +
                             " --autoplay --summary --frames 36000",
                         "fresh");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    const nlohmann::json summary = this->summary(run);
    EXPECT_EQ(summary.value("world", 0), s.world);
    EXPECT_EQ(summary.value("stage", 0), s.stage);
    EXPECT_EQ(summary.value("result", ""), "success") << run.lastLine;
    EXPECT_EQ(summary.value("playerComponent", ""), s.playerComponent);
    EXPECT_GE(summary.value("stars", 0), 1);
    EXPECT_LT(summary.value("frames", 0), 36000) << "the run ends with the stage";
}

INSTANTIATE_TEST_SUITE_P(WorldsTwoAndThree, AutopilotLaterStageTest,
                         ::testing::Values(LaterStage{2, 4, "PlayerChopperComponent"}, LaterStage{2, 5, "PlayerComponent"},
                                           LaterStage{3, 4, "PlayerSubmarineComponent"}, LaterStage{3, 5, "PlayerComponent"}),
                         [](const auto& info) {
                             return "Stage" + std::to_string(info.param.world) + "_" + std::to_string(info.param.stage);
                         });

}  // namespace
