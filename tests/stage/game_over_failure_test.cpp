/*
 * Loses a stage attempt and checks what the end screen then offers and what stays in the save.
 * `loseLastLife` drains the lives through LivesManager, after which button clicks and the fake
 * advert's answers drive the revivals. Gold and advert availability are set before the lives run
 * out, since the offers are checked straight after. Some tests lose a second time on the same
 * screen, because a revival leaves state behind that the next failure must respect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/constants_manager.h"
#include "game/app/transition_manager.h"
#include "stage/game_over_fixture.h"

namespace {

class GameOverFailureTest : public GameOverTest {
protected:
    // The last life lost: the count is at 0 when the end screen shows.
    void loseLastLife() {
        // Recomputing first gives the loop below a full count to drain, also when the helper runs
        // a second time after a revival.
        LivesManager::ComputeLife();
        // Must be read before the loop brings the count to 0; the revival tests compare the
        // restored lives with it.
        fullLives = LivesManager::GetLife();
        while (LivesManager::HasLife()) LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
    }

    int fullLives = 0;

    // True if either button shows, so a false result means that both are hidden.
    bool revivalsShown() const { return shown("MissionFail/ReviveButton") || shown("MissionFail/GoldReviveButton"); }
};

TEST_F(GameOverFailureTest, AFailedAttemptStoresNothing) {
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 700);
    PlayerDataManager::SetInt(EnumPlayerDetails::TotalEnemyKills, 10);
    score(5, 2, 9);
    loseLastLife();
    // The end state is already reached, so this late win must not change the screen, the music,
    // the analytics or the save.
    GameOverManager::MissionSuccess();  // the goal after the end

    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
    EXPECT_TRUE(shown("MissionFail"));
    EXPECT_FALSE(shown("MissionSuccess"));
    EXPECT_EQ(count(EnumSound::BgmLose), 1);
    EXPECT_EQ(count(EnumSound::BgmWin), 0);
    EXPECT_EQ(feedback.count("music BgmLose once"), 1);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_FALSE(GameOverManager::IsResultsStored());

    reloadSave();
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), 700);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::TotalEnemyKills), 10);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::TotalRescues), 0);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Stage), 1);
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 1), 0);
}

TEST_F(GameOverFailureTest, RevivalsAreOfferedByAdvertAndByGold) {
    struct Case {
        const char* name;
        bool advertReady;
        int gold;
        bool advertRevival, goldRevival;
    };
    // A gold revival costs 1000, so 999 and 1000 test the two sides of the limit.
    const Case cases[] = {
        {"neither", false, 999, false, false},
        {"advert only", true, 999, true, false},
        {"gold only", false, 1000, false, true},
        {"both", true, 5000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new screen, so nothing from the previous failure carries over.
        // `playStage` then puts the game back to Playing, as the previous case left it at
        // GameOver.
        runtime->destroy(&screen->entity());
        screen = addEndScreen();
        playStage(1, 1);
        ads->available = c.advertReady;
        PlayerDataManager::SetInt(EnumPlayerDetails::Gold, c.gold);
        loseLastLife();
        EXPECT_EQ(shown("MissionFail/ReviveButton"), c.advertRevival);
        EXPECT_EQ(shown("MissionFail/GoldReviveButton"), c.goldRevival);
        EXPECT_TRUE(shown("MissionFail/TryAgainButton"));
        EXPECT_TRUE(shown("MissionFail/MainMenuButton"));
    }
}

TEST_F(GameOverFailureTest, AGoldRevivalCostsAThousandAndASecondFailureOffersNoRevival) {
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 1500);
    loseLastLife();
    feedback.clear();

    click("MissionFail/GoldReviveButton");
    // 1500 held minus the price of 1000 leaves 500.
    EXPECT_EQ(GoldManager::GetGold(), 500);
    EXPECT_TRUE(screen->hasRevived);
    EXPECT_FALSE(shown("MissionFail"));
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_EQ(LivesManager::GetLife(), fullLives);
    EXPECT_EQ(count(EnumSound::SfxClick), 0) << "the gold revival plays no click";
    EXPECT_EQ(feedback.soundTexts().back(), "music BgmWorld1 looped")
        << "the stage music starts again";

    // An advert is ready and 5000 gold would pay for five revivals, so the earlier revival is the
    // one reason left for hiding both buttons.
    ads->available = true;
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 5000);
    loseLastLife();
    EXPECT_TRUE(shown("MissionFail"));
    EXPECT_FALSE(revivalsShown());
    EXPECT_TRUE(shown("MissionFail/TryAgainButton"));
    EXPECT_TRUE(shown("MissionFail/MainMenuButton"));
}

TEST_F(GameOverFailureTest, AnAdvertRevivalNeedsTheWholeVideo) {
    ads->available = true;
    loseLastLife();

    click("MissionFail/ReviveButton");
    EXPECT_EQ(count(EnumSound::SfxClick), 1);
    // A failed video uses nothing up: the fail screen stays, and the same button is clicked again
    // below.
    ads->answer(false, AdsManager::AdsFailed);
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "\"Ads Failed\""));
    EXPECT_FALSE(screen->hasRevived);
    EXPECT_TRUE(shown("MissionFail"));
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);

    click("MissionFail/ReviveButton");
    ads->answer(true, "");
    EXPECT_TRUE(screen->hasRevived);
    EXPECT_FALSE(shown("MissionFail"));
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_EQ(LivesManager::GetLife(), fullLives);

    // An answer arriving again after the next failure revives nobody.
    loseLastLife();
    ads->answer(true, "");
    // The index picks an earlier request, whereas the call above repeats the answer to the latest
    // one.
    ads->answer(true, "", 0);
    EXPECT_TRUE(shown("MissionFail"));
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
}

TEST_F(GameOverFailureTest, TryingAgainReloadsTheStageFromZero) {
    score(4, 1, 6);
    loseLastLife();
    feedback.clear();
    click("MissionFail/TryAgainButton");
    // Comparing the whole list shows that the click is the sole sound, with no stage music started
    // before the reload.
    EXPECT_EQ(feedback.soundTexts(), (std::vector<std::string>{"sfx SfxClick"}));
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 0);
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), 0);
}

TEST_F(GameOverFailureTest, TheTutorialOffersOnlyTryingAgain) {
    PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, "true");
    // With an advert ready and enough gold, it is the tutorial flag that has to hide the revivals.
    ads->available = true;
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 5000);
    loseLastLife();
    EXPECT_FALSE(revivalsShown());
    EXPECT_FALSE(shown("MissionFail/MainMenuButton"));
    click("MissionFail/TryAgainButton");
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::TutorialScene);
}

TEST_F(GameOverFailureTest, TheTitleLettersOpenAgainInFullAfterARevivalCutThemShort) {
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 5000);
    engine::Entity* letters = widget("MissionFail/Letters");
    // Read before the failure, because the opening animation changes the scale. The final check
    // holds all letters to this first one, so they need to share one laid-out width.
    const float laidOut = letters->child(0)->localScale().x;
    loseLastLife();
    advance(0.3);  // the first letters are still opening
    click("MissionFail/GoldReviveButton");
    advance(0.1);

    loseLastLife();
    // No frame has run since the loss, so the letters must be closed at once and not continue from
    // where the revival stopped them.
    EXPECT_FLOAT_EQ(letters->child(0)->localScale().x, 0.0f);
    // Allows 0.1 s per letter plus 1.1 s for the last to finish: 11 letters would get 2.2 s, or
    // 132 frames.
    advance(0.1 * static_cast<double>(letters->childCount()) + 1.1);
    for (const auto& letter : letters->children()) EXPECT_FLOAT_EQ(letter->localScale().x, laidOut);
}

}  // namespace
