// The HUD names the campaign stage being played, whichever world it is in.
#include "engine/ui/ui_text.h"
#include "tests/e2e/game_session_fixture.h"

namespace {

// Launches the game at a campaign stage and reads the stage label from the HUD. One pair of world
// and stage drives both the launch and the expected text, so {2, 3} must show "World 2-3".
class StageLabelTest : public GameSessionTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StageLabelTest, TheHudNamesTheStage) {
    const auto [world, stage] = GetParam();
    GameSession& game = Launch(world, stage, false);
    ASSERT_TRUE(game.RunUntilPlaying());
    game.StepFrames(2);
    engine::Entity* label = game.Runtime().find("Hud/Stage Label");
    ASSERT_NE(label, nullptr);
    auto* text = label->getComponent<engine::UIText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "World " + std::to_string(world) + "-" + std::to_string(stage));
}

INSTANTIATE_TEST_SUITE_P(Campaign, StageLabelTest,
                         ::testing::Values(std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 2}),
                         [](const auto& info) {
                             // Test names may not contain a hyphen, so the pair is joined by an
                             // underscore, as in Stage2_3.
                             return "Stage" + std::to_string(info.param.first) + "_" + std::to_string(info.param.second);
                         });

}  // namespace
