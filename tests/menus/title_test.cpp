// The title screen: terms, the first-launch graphics choice, its two animations, the tap that
// starts the game, and the notice of a save recovered at start-up.
#include <fstream>

#include "engine/core/runtime.h"
#include "game/app/popup_manager.h"
#include "game/app/popup_ok_component.h"
#include "game/persistence/prefs_manager.h"
#include "game/stage/tutorial_manager.h"
#include "title_fixture.h"

namespace {

// Follows a new player from the two first-launch panels into the tutorial scene, and checks that
// the tap starts a transition only once nothing covers the title button.
TEST_F(TitleSceneTest, TheFirstTapOfANewPlayerLoadsTheTutorial) {
    useShippedScene(ConstantsManager::TutorialScene);
    openTitle();
    ASSERT_TRUE(shown("Terms"));
    ASSERT_TRUE(shown("Graphics"));
    tap("Title/TitleButton");  // covered by the terms: nothing happens yet
    EXPECT_FALSE(TransitionManager::IsLoading());

    passFirstLaunch();
    // Agreeing and choosing graphics have already clicked, so the title's tap is measured against
    // this count and not against zero.
    const int clicksBefore = clicks();
    tap("Title/TitleButton");
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::TutorialScene);
    EXPECT_EQ(clicks(), clicksBefore) << "the title's tap makes no click";
    finishTransition(120);
    ASSERT_EQ(currentScene(), ConstantsManager::TutorialScene);
    runtime->runFrames(2);

    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    // Entering the tutorial must not clear the flag, otherwise a player who quits halfway would be
    // sent to the menu next time.
    EXPECT_TRUE(PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)) << "the tutorial stays pending";
    EXPECT_TRUE(TutorialManager::HasInputTutorialComponent());
    EXPECT_TRUE(PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId));
    // Each captured error becomes its own failure carrying its text, so the report shows what was
    // logged and not just that something was.
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(TitleSceneTest, TheTapGoesToTheTutorialWhilePendingAndToTheMenuAfter) {
    struct Case {
        const char* isTutorial;
        const char* scene;
    };
    // The flag is written as text before the title opens, and each round goes through the whole
    // path again, from the opening title to the scene that follows.
    for (const Case& c : {Case{"true", ConstantsManager::TutorialScene}, Case{"false", ConstantsManager::MenuScene}}) {
        SCOPED_TRACE(c.isTutorial);
        PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, c.isTutorial);
        openTitle();
        passFirstLaunch();
        tap("Title/TitleButton");
        EXPECT_EQ(TransitionManager::LoadingSceneName(), c.scene);
        finishTransition();
        EXPECT_EQ(currentScene(), c.scene);
    }
}

TEST_F(TitleSceneTest, AgreeingHidesTheTermsForThisVisitOnly) {
    openTitle();
    tap("Title/Terms/AgreeButton");
    EXPECT_FALSE(shown("Terms"));
    // openTitle cleared the counted sounds, so the single click belongs to the agree button.
    EXPECT_EQ(clicks(), 1);

    // The second visit comes through a normal transition within the same run, which shows that
    // having agreed is not remembered between visits.
    ASSERT_TRUE(TransitionManager::LoadTitle());
    finishTransition();
    runtime->runFrames(1);
    EXPECT_TRUE(shown("Terms")) << "the terms are shown on every visit";
}

TEST_F(TitleSceneTest, TheGraphicsChoiceIsAskedUntilOneIsStored) {
    struct Case {
        const char* button;
        bool high;
    };
    for (const Case& c : {Case{"LowButton", false}, Case{"HighButton", true}}) {
        SCOPED_TRACE(c.button);
        // The first round stores a choice, so without clearing it the second round would never be
        // asked.
        PrefsManager::ClearPrefsData();
        openTitle();
        ASSERT_TRUE(shown("Graphics"));
        tap("Title/Terms/AgreeButton");
        tap(std::string("Title/Graphics/") + c.button);
        EXPECT_FALSE(shown("Graphics"));
        EXPECT_EQ(clicks(), 2);
        EXPECT_TRUE(PrefsManager::LoadBool(ConstantsManager::HasChoseGraphics, false));
        // The fallback is the opposite of the expected value, so a missing entry fails too. For
        // LowButton the expected value is false and the fallback true: had nothing been stored,
        // true would come back.
        EXPECT_EQ(PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, !c.high), c.high);

        ASSERT_TRUE(TransitionManager::LoadTitle());
        finishTransition();
        runtime->runFrames(1);
        EXPECT_FALSE(shown("Graphics")) << "a stored choice is not asked again";
    }
}

TEST_F(TitleSceneTest, ThePointerPulsesAndTheSightVisitsItsPositionsInTurn) {
    openTitle();
    engine::Entity* pointer = part("Pointer");
    engine::Entity* sight = part("Patrol/Target");
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(sight, nullptr);
    // Markers and sight are all children of Patrol, so their local positions can be compared
    // directly.
    auto at = [&](int i) { return part("Patrol/Sight " + std::to_string(i))->localPosition(); };
    // Within a frame's travel of the marker (the longest leg is 376 units a second).
    auto near = [](engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 8.0f && std::abs(a.y - b.y) < 8.0f; };

    // Started with the title (one frame ago); each frame is 1/60 s.
    runtime->runFrames(11);  // 0.2 s: the pulse at its top
    EXPECT_NEAR(pointer->localScale().x, 1.2f, 0.02f);
    runtime->runFrames(12);  // 0.4 s: back
    EXPECT_NEAR(pointer->localScale().x, 1.0f, 0.02f);

    std::vector<int> visited;
    for (int second = 1; second <= 5; ++second) {
        // The start frame plus 11 and 12 make 24 frames, and 37 more make 61. Each sample
        // therefore falls one frame after a full second: 61, 121, 181, 241 and 301.
        runtime->runFrames(second == 1 ? 37 : 60);
        for (int i = 0; i < 4; ++i) {
            // At 376 units a second the sight moves about 6.3 units a frame, so a tolerance of 8
            // covers that one extra frame.
            if (near(sight->localPosition(), at(i))) visited.push_back(i);
        }
    }
    // The patrol wraps from 3 to 0. A sample near no marker would shorten the list and one near
    // two would lengthen it, so equality also proves one match per second.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_GT(pointer->localScale().x, 0.99f) << "still pulsing after five seconds";
    EXPECT_LT(pointer->localScale().x, 1.21f);
}

// A damaged save that start-up set aside is told once, on the first title of the run.
TEST_F(TitleSceneTest, ARecoveredSaveIsToldOnceOnTheTitle) {
    // Both managers drop what they hold, so that start-up has to read the damaged file written
    // next.
    SaveLoadDataManager::ResetForTests();
    PlayerDataManager::ResetForTests();
    std::ofstream(SaveLoadDataManager::SavePath(), std::ios::binary) << "not a save at all";
    std::vector<std::string> shownTexts;
    // The listener captures a local vector by reference, so it has to be removed before the test
    // returns.
    PopUpManager::SetShownListener([&](EnumPopUp, const std::string& text) { shownTexts.push_back(text); });

    openTitle();
    ASSERT_EQ(shownTexts.size(), 1u);
    EXPECT_NE(shownTexts[0].find("could not be read"), std::string::npos) << shownTexts[0];
    // The pop-ups hang outside the Title entity, so the full path is used here and not part().
    engine::Entity* ok = runtime->find("Pop Ups/Holder/PopUpOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->activeInHierarchy());
    EXPECT_EQ(ok->getComponent<PopUpOkComponent>()->Content(), shownTexts[0]);
    tap("Pop Ups/Holder/PopUpOk/OkButton");
    EXPECT_FALSE(ok->activeInHierarchy());

    ASSERT_TRUE(TransitionManager::LoadTitle());
    finishTransition();
    runtime->runFrames(1);
    EXPECT_EQ(shownTexts.size(), 1u) << "told only once";
    PopUpManager::SetShownListener(nullptr);
    errors.clear();  // the damaged save is logged as an error by design
}

}  // namespace
