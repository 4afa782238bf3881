/*
 * Drives scene changes through TransitionManager on a running scene and checks what the player
 * sees and what the game state holds. A load call prepares the state at once and returns whether
 * it was accepted; the scene itself comes in over later frames, which finishTransition steps
 * through. The tests therefore look twice, right after the call and again after the transition.
 * They cover the overlay, refused requests, broken or missing scenes, a paused clock and the
 * preparation for each target scene.
 */
#include <functional>
#include <string>

#include "scene_flow_fixture.h"

namespace {

using TransitionTest = SceneFlowTest;

TEST_F(TransitionTest, TheOverlayCoversTheLoadAndGoesOnceTheSceneIsIn) {
    startIn(ConstantsManager::TitleScene);
    ASSERT_TRUE(TransitionManager::LoadMenu());
    EXPECT_TRUE(TransitionManager::IsLoading());
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::MenuScene);
    EXPECT_EQ(feedback.count("music stopped"), 1);
    EXPECT_EQ(shownOverlays(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_TRUE(overlayBackdropShown());

    // The overlay of the old scene is the one that stays; the new scene's copy removes itself.
    LoadingComponent* overlay = LoadingComponent::Instance();
    // One frame on, the old scene is still current, so the overlay has to hold while the load is
    // under way.
    runtime->runFrames(1);
    EXPECT_EQ(currentScene(), ConstantsManager::TitleScene);
    EXPECT_EQ(shownOverlays(), std::vector<std::string>{"LoadingScreen"});
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
    EXPECT_NE(runtime->find("MenuScene Marker"), nullptr);
    EXPECT_EQ(runtime->find("TitleScene Marker"), nullptr);
    // The same pointer before and after the change proves that the overlay object survived it and
    // was not replaced by the new scene's copy.
    EXPECT_EQ(LoadingComponent::Instance(), overlay);
    EXPECT_TRUE(shownOverlays().empty());
    EXPECT_FALSE(overlayBackdropShown());
    EXPECT_TRUE(TransitionManager::LoadingSceneName().empty());
    runtime->runFrames(2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TransitionTest, ARequestWhileOneIsLoadingIsIgnoredAndLogged) {
    startIn(ConstantsManager::MenuScene);
    // An accepted LoadWorldStage would unregister the player, set Playing and zero the enemy
    // count. Setting all three to something else first makes it visible if a refused request still
    // prepares.
    registerLocalPlayer();
    GameManager::SetEnumGameState(EnumGameState::GameOver);
    LevelRewardManager::AddEnemy();

    ASSERT_TRUE(TransitionManager::LoadTitle());
    // A double tap on a stage button: neither the preparation nor the load happens.
    EXPECT_FALSE(TransitionManager::LoadWorldStage());
    EXPECT_FALSE(TransitionManager::LoadMenu());
    EXPECT_TRUE(logged(warnings, "Scene change to GameScene ignored: TitleScene is still loading"));
    EXPECT_TRUE(PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId));
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    // The one stop belongs to LoadTitle; the two refused requests add none.
    EXPECT_EQ(feedback.count("music stopped"), 1);

    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::TitleScene);
    // Extra frames show that a refused request is dropped and not queued to run after the current
    // one.
    runtime->runFrames(3);
    EXPECT_EQ(currentScene(), ConstantsManager::TitleScene);

    // Once it is in, the next request is taken.
    EXPECT_TRUE(TransitionManager::LoadWorldStage());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::GameScene);
}

TEST_F(TransitionTest, AFailedLoadClearsTheOverlayAndKeepsTheScene) {
    startIn(ConstantsManager::MenuScene);
    // The JSON breaks off in the middle of an entity, so the file exists but cannot be parsed.
    writeScene(ConstantsManager::GameScene, "{ \"entities\": [ { \"name\": ");

    // The call still returns true: the broken file only shows while loading, so the caller learns
    // of it through the log and the unchanged scene, not through the result.
    ASSERT_TRUE(TransitionManager::LoadWorldStage());
    EXPECT_EQ(shownOverlays(), std::vector<std::string>{"LoadingScreen"});
    const int frames = finishTransition();
    EXPECT_LT(frames, 30) << "the transition never ended";
    EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
    EXPECT_NE(runtime->find("MenuScene Marker"), nullptr);
    EXPECT_TRUE(shownOverlays().empty());
    EXPECT_FALSE(overlayBackdropShown());
    EXPECT_TRUE(logged(errors, "Scene GameScene could not be loaded"));
    EXPECT_TRUE(logged(errors, "staying in MenuScene"));

    // The game goes on: the next transition works.
    writeStandInScene(ConstantsManager::GameScene);
    EXPECT_TRUE(TransitionManager::LoadWorldStage());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::GameScene);
}

TEST_F(TransitionTest, AMissingSceneEndsTheTransitionToo) {
    startIn(ConstantsManager::MenuScene);
    // Here the file is gone altogether. The outcome has to match that of a broken file, or the
    // overlay would stay up for good.
    std::filesystem::remove(assets / "scenes" / "TutorialScene.json");
    ASSERT_TRUE(TransitionManager::LoadTutorial());
    EXPECT_LT(finishTransition(), 30);
    EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
    EXPECT_TRUE(shownOverlays().empty());
    EXPECT_TRUE(logged(errors, "Scene TutorialScene could not be loaded"));
}

TEST_F(TransitionTest, ALoadWaitsOnThroughAPause) {
    startIn(ConstantsManager::GameScene);
    // With a time scale of 0 scaled time stands still, so a load or overlay waiting on it would
    // never finish. Leaving a paused game depends on this.
    engine::Time::setTimeScale(0.0f);
    ASSERT_TRUE(TransitionManager::LoadMenu());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
    EXPECT_TRUE(shownOverlays().empty());
}

// One load call with what it must do to the state before its scene arrives. The flags say whether
// the registered players are removed and whether the state becomes Playing; a false flag means the
// old value has to stay.
struct PreparationCase {
    const char* label;
    std::function<bool()> load;
    const char* scene;
    bool clearsPlayers;
    bool setsPlaying;
};

// GoogleTest finds this overload by argument type and prints the label in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const PreparationCase& c, std::ostream* os) { *os << c.label; }

class TransitionPreparationTest : public SceneFlowTest, public ::testing::WithParamInterface<PreparationCase> {};

TEST_P(TransitionPreparationTest, EachLoadPreparesTheStateForItsScene) {
    const PreparationCase& c = GetParam();
    startIn(ConstantsManager::MenuScene);
    registerLocalPlayer();
    GameManager::SetEnumGameState(EnumGameState::GameOver);
    // The limits 10 and 2 are read back after the load, while the counts added next are each 1, so
    // a reset to 0 can be told from a count left alone.
    LevelRewardManager::SetRewardCondition(50, 10, 2);
    LevelRewardManager::AddEnemy();
    LevelRewardManager::AddPrisoner();
    LevelRewardManager::AddGold();

    ASSERT_TRUE(c.load());
    // The preparation is done before the scene comes in.
    EXPECT_EQ(PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId), !c.clearsPlayers);
    EXPECT_EQ(GameManager::GetEnumGameState(), c.setsPlaying ? EnumGameState::Playing : EnumGameState::GameOver);
    // The names are turned into std::string so that their text is compared and not their
    // addresses. Title and menu keep the counts, the other scenes zero them. Multiplayer is the
    // mixed case: its counts go to 0, yet the player stays registered and the state stays
    // GameOver.
    const bool resets = std::string(c.scene) != ConstantsManager::TitleScene && std::string(c.scene) != ConstantsManager::MenuScene;
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), resets ? 0 : 1);
    EXPECT_EQ(LevelRewardManager::GetPrisonerCount(), resets ? 0 : 1);
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), resets ? 0 : 1);
    // The stage's conditions stay for the retry.
    EXPECT_EQ(LevelRewardManager::GetEnemyMaxCount(), 10);
    EXPECT_EQ(LevelRewardManager::GetPrisonerMaxCount(), 2);

    finishTransition();
    EXPECT_EQ(currentScene(), c.scene);
}

// The label becomes the last part of the test name, as in
// EachLoadPreparesTheStateForItsScene/Title, so labels must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Loads, TransitionPreparationTest,
    ::testing::Values(PreparationCase{"Title", TransitionManager::LoadTitle, ConstantsManager::TitleScene, false, false},
                      PreparationCase{"Menu", TransitionManager::LoadMenu, ConstantsManager::MenuScene, false, false},
                      PreparationCase{"WorldStage", TransitionManager::LoadWorldStage, ConstantsManager::GameScene, true, true},
                      PreparationCase{"Tutorial", TransitionManager::LoadTutorial, ConstantsManager::TutorialScene, true, true},
                      PreparationCase{"Multiplayer", TransitionManager::LoadMultiplayer, ConstantsManager::MultiplayerScene, false, false}),
    [](const ::testing::TestParamInfo<PreparationCase>& info) { return std::string(info.param.label); });

}  // namespace
