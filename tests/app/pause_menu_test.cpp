// The in-stage pause: the button and the devices' pause stop time and show the panel, Resume
// and Quit give time back, and no pause is taken once the stage has ended.
#include "engine/ui/ui_button.h"
#include "game/app/enum_game_state.h"
#include "game/menus/pause_component.h"
#include "game/player/device_controls.h"
#include "scene_flow_fixture.h"

namespace {

// Runs the pause menu in a small game scene that holds just the overlay and the menu, with no
// stage. The state is set to Playing because a pause is refused once the stage has ended.
class PauseMenuTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        writeScene(ConstantsManager::GameScene, R"({ "entities": [
            { "template": "UI/LoadingOverlay", "name": "Loading Overlay" },
            { "template": "UI/PauseMenu", "name": "Pause" } ] })");
        startIn(ConstantsManager::GameScene);
        GameManager::SetEnumGameState(EnumGameState::Playing);
        pause = runtime->find("Pause")->getComponent<PauseComponent>();
        ASSERT_NE(pause, nullptr);
    }

    // The path is relative to the pause entity, as in "InGameMenu/ResumeButton". The button is
    // submitted directly, so this works for a hidden one too.
    void press(const std::string& path) {
        engine::Entity* button = pause->entity().find(path);
        ASSERT_NE(button, nullptr) << path;
        button->getComponent<engine::UIButton>()->submit();
    }
    bool menuShown() const { return pause->entity().find("InGameMenu")->activeSelf(); }

    PauseComponent* pause = nullptr;
};

TEST_F(PauseMenuTest, StartsHiddenAndThePauseButtonStopsTimeAndShowsTheMenu) {
    EXPECT_FALSE(menuShown());
    press("PauseButton");
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Counts the sound effects since the test began, so opening the menu must play exactly one.
    EXPECT_EQ(feedback.countOf(FeedbackRecorder::Kind::Sfx), 1) << "one click";
}

TEST_F(PauseMenuTest, ResumeHidesTheMenuAndGivesTimeBack) {
    press("PauseButton");
    press("InGameMenu/ResumeButton");
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, TheDevicesPauseTogglesTheSameMenu) {
    // No frame is run between the request and the checks, so the toggle has to take effect within
    // the call.
    DeviceControls::RequestPause();
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    DeviceControls::RequestPause();
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, NoPauseOnceTheStageHasEnded) {
    GameManager::SetEnumGameState(EnumGameState::GameOver);
    // Both ways into the pause are tried, since the button and the devices each have to respect
    // the ended stage.
    press("PauseButton");
    DeviceControls::RequestPause();
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, QuitRestoresTimeBeforeTheMenuLoads) {
    press("PauseButton");
    press("InGameMenu/QuitButton");
    // Checked before the transition is finished: time must already be running while the menu
    // loads.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(TransitionManager::IsLoading());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
}

TEST_F(PauseMenuTest, LeavingTheScenePausedDoesNotFreezeTheNextOne) {
    press("PauseButton");
    // The scene is replaced without Resume or Quit being pressed, so time has to be given back by
    // the scene change itself. The time scale is global and would otherwise stay at zero in the
    // menu.
    ASSERT_TRUE(runtime->scenes().loadScene(ConstantsManager::MenuScene));
    runtime->runFrames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
