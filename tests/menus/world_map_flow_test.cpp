// The way into a stage: the menu's world map, the stage's briefing, the stage.
#include <string>
#include <vector>

#include "game/app/popup_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/menus/world_component.h"
#include "game/stage/powerup_manager.h"
#include "menus/menu_scene_fixture.h"

namespace {

using WorldMapFlowTest = MenuSceneTest;

// A stage is open when its world lies before the unlocked one, whatever the stage, or when it is
// in the same world and not past the unlocked stage. So 1-5 is open at 2-1, while 2-1 stays shut
// at 1-5: stage numbers are compared only within one world.
TEST_F(WorldMapFlowTest, AStageIsOpenUpToTheFurthestUnlockedOne) {
    struct Case {
        int world, stage, unlockedWorld, unlockedStage;
        bool open;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 1, true}, {1, 2, 1, 1, false}, {2, 1, 1, 5, false}, {1, 5, 2, 1, true}, {2, 3, 2, 3, true},
        {2, 4, 2, 3, false}, {3, 1, 2, 3, false}, {1, 4, 3, 1, true}, {3, 5, 3, 5, true},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.stage) + " with " + std::to_string(c.unlockedWorld) +
                     "-" + std::to_string(c.unlockedStage));
        PlayerDataManager::SetInt(EnumPlayerDetails::World, c.unlockedWorld);
        PlayerDataManager::SetInt(EnumPlayerDetails::Stage, c.unlockedStage);
        auto* page = widget<WorldComponent>("Canvas/Map/Worlds/World" + std::to_string(c.world));
        ASSERT_NE(page, nullptr);
        // The menu is opened once for all cases, so storing new progress is not enough:
        // CheckStages reads it again and sets the buttons of this page.
        page->CheckStages();
        EXPECT_EQ(button(stagePath(c.world, c.stage))->interactable, c.open);
    }
}

TEST_F(WorldMapFlowTest, FromTheMapThroughTheBriefingIntoTheFirstStage) {
    openMenu();
    ASSERT_TRUE(PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial));
    // World 3 is set first so that the 1 expected below can only come from pressing the stage, not
    // from a value left by opening the menu.
    GameManager::SetCurrentWorld(3);
    press(stagePath(1, 1));
    EXPECT_TRUE(shown(Briefing));
    EXPECT_EQ(text("Canvas/Briefing/Panel/Window/Title"), "Stage 1-1");
    EXPECT_EQ(GameManager::GetCurrentWorld(), 1);
    EXPECT_EQ(GameManager::GetCurrentStage(), 1);
    EXPECT_FALSE(PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial));
    // The stage's star conditions come from its reward row (11).
    const LevelRewardModel row = LevelRewardManager::GetLevelRewardModel(1, 1);
    EXPECT_EQ(LevelRewardManager::GetEnemyMaxCount(), row.EnemyCount);
    EXPECT_EQ(LevelRewardManager::GetPrisonerMaxCount(), row.PrisonerCount);

    press(StartButton);
    press(StartButton);  // a double press starts one load
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);

    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::GameScene);
    // The scene's objects get a few frames to start before the local player is looked up and the
    // overlays and logged errors are checked.
    runtime->runFrames(5);
    EXPECT_TRUE(PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId));
    EXPECT_TRUE(shownOverlays().empty());
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(WorldMapFlowTest, TheMapOpensOnTheFurthestWorldWithItsStagesOpen) {
    PlayerDataManager::SetInt(EnumPlayerDetails::World, 2);
    PlayerDataManager::SetInt(EnumPlayerDetails::Stage, 3);
    openMenu();
    EXPECT_TRUE(shown("Canvas/Map/Worlds/World2"));
    EXPECT_FALSE(shown("Canvas/Map/Worlds/World1"));
    // With 2-3 stored, stages 1 to 3 of world 2 take a press and 4 and 5 do not; the menu sets
    // this as it opens, without a call to CheckStages here.
    for (int stage = 1; stage <= 5; ++stage) EXPECT_EQ(interactable(stagePath(2, stage)), stage <= 3) << stage;
    press(stagePath(2, 3));
    EXPECT_EQ(GameManager::GetCurrentWorld(), 2);
    EXPECT_EQ(GameManager::GetCurrentStage(), 3);
    press(StartButton);
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);
}

TEST_F(WorldMapFlowTest, ADialogKeepsTapsFromTheMapBelowIt) {
    openMenu();
    int oks = 0;
    PopUpManager::ShowPopUpOk([&] { ++oks; }, "Logged in", true);
    runtime->runFrames(1);
    // With the dialog open this tap must not reach the stage; the same tap after OK opens the
    // briefing, which shows that the dialog alone held it back.
    tap(stagePath(1, 1));
    EXPECT_FALSE(shown(Briefing));

    tap("Pop Ups/Holder/PopUpOk/OkButton");
    EXPECT_EQ(oks, 1);
    runtime->runFrames(1);
    tap(stagePath(1, 1));
    EXPECT_TRUE(shown(Briefing));
    tap(StartButton);
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);
}

}  // namespace
