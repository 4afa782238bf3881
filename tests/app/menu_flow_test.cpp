// The way into a stage until the world map comes: title, play, the menu's stage list, a stage.
#include <string>
#include <vector>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/app/popup_manager.h"
#include "game/app/start_up.h"
#include "game/menus/stage_list_component.h"
#include "game/persistence/player_data_manager.h"
#include "scene_flow_fixture.h"

namespace {

// An earlier world is open in full and the furthest world is open up to its furthest stage. With
// 2-1 unlocked, 1-5 is open although 5 is greater than 1, while 2-4 is closed with 2-3 unlocked.
// Numbers off the list stay closed whatever is unlocked, such as 1-6, 0-1 and 1-0.
TEST(StageList, AStageIsOpenUpToTheFurthestUnlockedOne) {
    struct Case {
        int world, stage, unlockedWorld, unlockedStage;
        bool open;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 1, true},  {1, 2, 1, 1, false}, {2, 1, 1, 5, false}, {1, 5, 2, 1, true},  {2, 3, 2, 3, true},
        {2, 4, 2, 3, false}, {3, 1, 2, 3, false}, {1, 4, 3, 1, true},  {3, 5, 3, 5, true},  {1, 6, 3, 5, false},
        {0, 1, 3, 5, false}, {1, 0, 3, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.stage) + " with " + std::to_string(c.unlockedWorld) +
                     "-" + std::to_string(c.unlockedStage));
        EXPECT_EQ(StageListComponent::IsStageUnlocked(c.world, c.stage, c.unlockedWorld, c.unlockedStage), c.open);
    }
}

// The shipped title, menu and game scenes with start-up, save and database in the test's
// folders.
class MenuFlowTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        // Start-up state outlives a single test, so it is reset on both sides: here for a fresh
        // start and in TearDown for whatever test comes next.
        ResetStartUpForTests();
        const std::filesystem::path packagedScenes = std::filesystem::path(QUILLFIRE_TEST_ASSETS_DIR) / "scenes";
        for (const auto& entry : std::filesystem::directory_iterator(packagedScenes)) {
            const auto target = assets / "scenes" / entry.path().filename();
            // Takes away a scene the base fixture may have put there, because create_symlink fails
            // on an existing path. Removing a file that does not exist is not an error.
            std::filesystem::remove(target);
            std::filesystem::create_symlink(entry.path(), target);
        }
    }
    void TearDown() override {
        ResetStartUpForTests();
        SceneFlowTest::TearDown();
    }

    // Gives null both for a missing entity and for one without a button, so callers check the
    // result before using it.
    engine::UIButton* button(const std::string& path) const {
        engine::Entity* entity = runtime->find(path);
        return entity ? entity->getComponent<engine::UIButton>() : nullptr;
    }
    // A tap at the centre of the entity, through the widget system.
    void tap(const std::string& path) {
        engine::Entity* entity = runtime->find(path);
        ASSERT_NE(entity, nullptr) << path;
        // The centre is the corner plus half the size: x 100 with width 40 gives 120. Press and
        // release use the same pointer and the same point, so that they count as one tap. Unlike
        // submit(), this goes through the widget system, where something lying on top can take the
        // tap.
        const engine::Rect r = engine::uiRectOf(*entity);
        const engine::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        engine::UISystem::pointerDown(engine::UISystem::kMousePointer, centre);
        engine::UISystem::pointerUp(engine::UISystem::kMousePointer, centre);
    }
    // Walks two levels, the world rows and then their children, and collects the names in that
    // order. Children without a button are skipped, and a missing list gives an empty result.
    std::vector<std::string> stageButtons() const {
        std::vector<std::string> names;
        engine::Entity* list = runtime->find("Menu/Stage Select/Stages");
        if (!list) return names;
        for (const auto& row : list->children()) {
            for (const auto& child : row->children()) {
                if (child->getComponent<engine::UIButton>()) names.push_back(child->name());
            }
        }
        return names;
    }
};

TEST_F(MenuFlowTest, FromTheTitleThroughTheMenuIntoTheFirstStage) {
    startIn(ConstantsManager::TitleScene);
    // The title's tap opens the menu once the tutorial stage has been played.
    PlayerDataManager::SetBool(EnumPlayerDetails::IsTutorial, false);
    engine::UIButton* play = button("Title/TitleButton");
    ASSERT_NE(play, nullptr);
    play->submit();
    // The button has only started the transition at this point. The menu becomes the current scene
    // once finishTransition has run.
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::MenuScene);
    finishTransition();
    ASSERT_EQ(currentScene(), ConstantsManager::MenuScene);
    runtime->runFrames(1);

    // A new player has the first stage only; one who came from the tutorial's end screen is
    // still in the tutorial until a stage is chosen.
    EXPECT_EQ(stageButtons(), std::vector<std::string>{"Stage 1-1"});
    PlayerDataManager::SetBool(EnumPlayerDetails::IsTutorial, true);
    engine::UIButton* first = button("Menu/Stage Select/Stages/World 1/Stage 1-1");
    ASSERT_NE(first, nullptr);
    // Set to a different world beforehand, so that the 1 read below must have been written by the
    // button.
    GameManager::SetCurrentWorld(3);
    first->submit();
    first->submit();  // a double tap starts one load
    EXPECT_EQ(GameManager::GetCurrentWorld(), 1);
    EXPECT_EQ(GameManager::GetCurrentStage(), 1);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_FALSE(PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial));
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);
    // The stage's star conditions come from its reward row (11).
    const LevelRewardModel row = LevelRewardManager::GetLevelRewardModel(1, 1);
    // The expected counts are read from the reward row instead of being written here, so changing
    // the reward data does not break the test.
    EXPECT_EQ(LevelRewardManager::GetEnemyMaxCount(), row.EnemyCount);
    EXPECT_EQ(LevelRewardManager::GetPrisonerMaxCount(), row.PrisonerCount);

    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::GameScene);
    // The stage gets a few frames to run before the local player is looked up.
    runtime->runFrames(5);
    EXPECT_TRUE(PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId));
    EXPECT_TRUE(shownOverlays().empty());
    // Each logged error becomes a failure of its own with its text, which tells more than a failed
    // count.
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(MenuFlowTest, TheListFollowsTheFurthestUnlockedStage) {
    startIn(ConstantsManager::TitleScene);
    // The progress is stored before the menu loads, so the list finds it when it is built.
    PlayerDataManager::SetInt(EnumPlayerDetails::World, 2);
    PlayerDataManager::SetInt(EnumPlayerDetails::Stage, 3);
    ASSERT_TRUE(TransitionManager::LoadMenu());
    finishTransition();
    runtime->runFrames(1);
    // World 1 is listed in full and world 2 up to stage 3, which makes 5 + 3 = 8 buttons.
    EXPECT_EQ(stageButtons(), (std::vector<std::string>{"Stage 1-1", "Stage 1-2", "Stage 1-3", "Stage 1-4", "Stage 1-5",
                                                        "Stage 2-1", "Stage 2-2", "Stage 2-3"}));
    engine::UIButton* chosen = button("Menu/Stage Select/Stages/World 2/Stage 2-3");
    ASSERT_NE(chosen, nullptr);
    chosen->submit();
    EXPECT_EQ(GameManager::GetCurrentWorld(), 2);
    EXPECT_EQ(GameManager::GetCurrentStage(), 3);
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);
}

TEST_F(MenuFlowTest, ADialogKeepsTapsFromTheMenuBelowIt) {
    startIn(ConstantsManager::TitleScene);
    ASSERT_TRUE(TransitionManager::LoadMenu());
    finishTransition();
    runtime->runFrames(1);
    const std::string stage = "Menu/Stage Select/Stages/World 1/Stage 1-1";

    int oks = 0;
    PopUpManager::ShowPopUpOk([&] { ++oks; }, "Logged in", true);
    runtime->runFrames(1);
    // The dialog lies over the list, so this tap must not reach the stage button: no load starts
    // and the game state stays as it was.
    tap(stage);
    EXPECT_FALSE(TransitionManager::IsLoading());
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::MainMenu);

    tap("Pop Ups/Holder/PopUpOk/OkButton");
    EXPECT_EQ(oks, 1);
    // A frame passes between the dialog's OK and the next tap, so that the closed dialog is out of
    // the way.
    runtime->runFrames(1);
    // The same tap now starts the load. That also shows the first one was aimed at the button and
    // was held back by the dialog.
    tap(stage);
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);
}

}  // namespace
