/*
 * Ends stages with a win and follows the award from the attempt's counts to the player's gold, the
 * save and the end screen. LevelRewardManager holds the targets and counts, and MissionSuccess
 * turns them into stars and gold. The gold is credited during that call, while the stars, the gold
 * line and the buttons appear over game time; balances can therefore be checked at once, but the
 * final screen only after frames have been advanced. Scores must be added after `playStage`, which
 * resets the rewards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/physics/contact.h"
#include "game/app/constants_manager.h"
#include "game/app/transition_manager.h"
#include "game/stage/mission_success_collider_component.h"
#include "stage/game_over_fixture.h"

namespace {

using GameOverSuccessTest = GameOverTest;

TEST_F(GameOverSuccessTest, TheGoalEndsTheStageOnceHoweverOftenItIsReached) {
    // Differs from the fixture's world 1, stage 1, so the analytics text below proves that the
    // current numbers are sent.
    playStage(2, 3);
    engine::Entity* goal = runtime->instantiate("Goal");
    auto* collider = goal->getComponent<MissionSuccessColliderComponent>();
    ASSERT_NE(collider, nullptr);
    engine::Entity* player = entity("Soldier");
    player->setTag(ConstantsManager::PlayerTag);
    engine::Entity* bullet = entity("Bullet");
    bullet->setTag(ConstantsManager::PlayerBulletTag);

    // The handlers are called by hand, so `other` is the one field this test fills in.
    engine::Contact2D contact;
    contact.other = bullet;
    collider->onTriggerEnter(contact);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing) << "only the player reaches the goal";

    contact.other = player;
    collider->onTriggerEnter(contact);
    // From here on the stage has already ended: the second touch, the repeated win and the late
    // failure must all leave the first result standing.
    collider->onCollisionEnter(contact);
    GameOverManager::MissionSuccess();  // a boss dying after the goal
    GameOverManager::MissionFail();     // a late last life

    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"mission_Success World=2 Stage=3"}));
    EXPECT_EQ(analytics->flushes, 1);
    EXPECT_EQ(count(EnumSound::SfxSave), 1);
    EXPECT_EQ(count(EnumSound::BgmWin), 1);
    EXPECT_EQ(count(EnumSound::BgmLose), 0);
    EXPECT_EQ(feedback.count("music BgmWin once"), 1) << "the win music plays once, not looped";
    // The fixture starts with no gold, so the balance equals the award; crediting it twice would
    // show here.
    EXPECT_EQ(GoldManager::GetGold(), screen->GetGoldCount());
    EXPECT_TRUE(shown("MissionSuccess"));
    EXPECT_FALSE(shown("MissionFail"));
    EXPECT_TRUE(GameOverManager::IsResultsStored());
}

TEST_F(GameOverSuccessTest, TheAwardIsTheCoinsPlusTheGoldPerStarForEachStarShown) {
    struct Case {
        const char* name;
        int goldPerStar, enemyTarget, prisonerTarget;
        int kills, rescues, coins;
        bool advertReady;
        // In the order finish, enemies, prisoners. The finish star is earned by any win.
        std::vector<bool> stars;
        int gold;
    };
    // The award is coins + gold per star x stars: 7 + 50 x 3 = 157, 3 + 50 x 2 = 103, 10 + 30 x 2
    // = 70 and 0 + 40 x 1 = 40. The second case shows the third star without the second, and in
    // the third case an enemy target of 0 is met with no kills.
    const Case cases[] = {
        {"every target met", 50, 2, 1, 2, 1, 7, true, {true, true, true}, 157},
        {"enemies missed, prisoners met", 50, 5, 1, 4, 1, 3, true, {true, false, true}, 103},
        {"prisoners missed", 30, 0, 2, 0, 1, 10, false, {true, true, false}, 70},
        {"only the finish", 40, 5, 5, 0, 0, 0, true, {true, false, false}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->destroy(&screen->entity());
        screen = addEndScreen();
        // The sound counts at the end of the loop are per case, so those of the previous case have
        // to go first.
        feedback.clear();
        // Starting from 0 lets the balance be compared with this case's award alone.
        PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 0);
        playStage(1, 1);
        LevelRewardManager::SetRewardCondition(c.goldPerStar, c.enemyTarget, c.prisonerTarget);
        score(c.kills, c.rescues, c.coins);
        ads->available = c.advertReady;

        GameOverManager::MissionSuccess();
        EXPECT_EQ(screen->GetGoldCount(), c.gold);
        // The full award is already credited although no frame has run, so leaving during the
        // animation could not lose it.
        EXPECT_EQ(GoldManager::GetGold(), c.gold);
        EXPECT_EQ(starsShown(), (std::vector<bool>{true, false, false})) << "the first star drops in first";
        EXPECT_FLOAT_EQ(widget("MissionSuccess/Stars/Star1")->localScale().x, GameOverComponent::StarStartScale);
        EXPECT_FALSE(shown("MissionSuccess/MainMenuButton"));
        EXPECT_FALSE(shown("MissionSuccess/DoubleRewardsButton"));

        // Runs 2.5 s, or 150 frames, which covers the star drops and the count-up; the buttons
        // hidden above may show after that.
        finishAnimations();
        EXPECT_EQ(starsShown(), c.stars);
        EXPECT_FLOAT_EQ(widget("MissionSuccess/Stars/Star1")->localScale().x, 1.0f);
        EXPECT_EQ(goldLine(), "Gold: " + std::to_string(c.gold));
        EXPECT_TRUE(shown("MissionSuccess/MainMenuButton"));
        EXPECT_EQ(shown("MissionSuccess/DoubleRewardsButton"), c.advertReady);
        const int extraStars = (c.stars[1] ? 1 : 0) + (c.stars[2] ? 1 : 0);
        // One explosion for each star that lands: {true, false, true} gives 1 + 1 = 2.
        EXPECT_EQ(count(EnumSound::SfxExplosion), 1 + extraStars);
        EXPECT_EQ(count(EnumSound::SfxGainCoin), 1);
    }
}

TEST_F(GameOverSuccessTest, TheGoldCountsUpFromZero) {
    // Targets of 0 are met without any score, so three stars at 100 give 300 gold with no coins.
    LevelRewardManager::SetRewardCondition(100, 0, 0);
    GameOverManager::MissionSuccess();
    advance(1.5);  // the three stars
    EXPECT_EQ(goldLine(), "Gold: 0");
    // A quarter of a second into the count-up, the number must lie strictly between 0 and 300.
    advance(0.25);
    // Skips the six characters of "Gold: ", so "Gold: 120" would read as 120.
    const int shownGold = std::stoi(goldLine().substr(6));
    EXPECT_GT(shownGold, 0);
    EXPECT_LT(shownGold, 300);
    EXPECT_FALSE(shown("MissionSuccess/MainMenuButton"));
    advance(0.5);
    EXPECT_EQ(goldLine(), "Gold: 300");
    EXPECT_TRUE(shown("MissionSuccess/MainMenuButton"));
}

TEST_F(GameOverSuccessTest, AWinStoresStarsTheNextStageGoldAndTheTotals) {
    // The starting values are not zero, so adding to them can be told from overwriting them: 10 +
    // 3 kills gives 13 in total and 2 + 3 gives 5 currently, while rescues go from 4 to 6 and from
    // 1 to 3.
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 100);
    PlayerDataManager::SetInt(EnumPlayerDetails::TotalEnemyKills, 10);
    PlayerDataManager::SetInt(EnumPlayerDetails::CurrentEnemyKills, 2);
    PlayerDataManager::SetInt(EnumPlayerDetails::TotalRescues, 4);
    PlayerDataManager::SetInt(EnumPlayerDetails::CurrentRescues, 1);
    score(3, 2, 5);

    GameOverManager::MissionSuccess();
    EXPECT_TRUE(GameOverManager::IsResultsStored());
    // The checks below read the reloaded save, so they cover what the win stored and not just what
    // was in memory.
    reloadSave();
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 1), 3);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::World), 1);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Stage), 2);
    // Three kills and two rescues pass the fixture's targets of 2 and 1, so all three stars pay:
    // 100 + 5 + 150 = 255.
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), 100 + 5 + 3 * 50);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::TotalEnemyKills), 13);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::CurrentEnemyKills), 5);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::TotalRescues), 6);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::CurrentRescues), 3);

    // Winning the same stage again with one star keeps its three and unlocks nothing more.
    runtime->destroy(&screen->entity());
    screen = addEndScreen();
    EXPECT_FALSE(GameOverManager::IsResultsStored()) << "a new stage's screen starts unstored";
    playStage(1, 1);
    // `playStage` has cleared the kills and rescues, so targets of 9 are missed and this win earns
    // the finish star alone.
    LevelRewardManager::SetRewardCondition(50, 9, 9);
    GameOverManager::MissionSuccess();
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 1), 3);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Stage), 2);
}

TEST_F(GameOverSuccessTest, DoublingCreditsTheAwardOnceMore) {
    ads->available = true;
    LevelRewardManager::SetRewardCondition(30, 0, 0);
    score(0, 0, 10);
    GameOverManager::MissionSuccess();
    finishAnimations();
    // 10 coins + 3 x 30 = 100. Asserted because the doubled amounts below build on it.
    ASSERT_EQ(GoldManager::GetGold(), 100);

    // A video that was not watched to the end: the award stays, the choices come back.
    click("MissionSuccess/DoubleRewardsButton");
    EXPECT_FALSE(shown("MissionSuccess/MainMenuButton")) << "no leaving while the advert shows";
    ads->answer(false, AdsManager::AdsSkipped);
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "\"Ads Skipped\""));
    EXPECT_EQ(GoldManager::GetGold(), 100);
    EXPECT_TRUE(shown("MissionSuccess/MainMenuButton"));
    EXPECT_TRUE(shown("MissionSuccess/DoubleRewardsButton"));

    // Leaves just the sounds of the second, completed video for the list compared below.
    feedback.clear();
    click("MissionSuccess/DoubleRewardsButton");
    ads->answer(true, "");
    EXPECT_EQ(GoldManager::GetGold(), 200);
    EXPECT_EQ(screen->GetGoldCount(), 200);
    EXPECT_FALSE(shown("MissionSuccess/DoubleRewardsButton"));
    EXPECT_EQ(feedback.soundTexts(), (std::vector<std::string>{"sfx SfxClick", "sfx SfxGainCoin"}));
    // The balance is 200 already, but the line still shows the old award and takes up to 0.6 s to
    // count up to the new one.
    EXPECT_EQ(goldLine(), "Gold: 100");
    advance(0.6);
    EXPECT_EQ(goldLine(), "Gold: 200");
    EXPECT_TRUE(shown("MissionSuccess/MainMenuButton"));

    // The service repeating an answer, to this request or an earlier one, pays nothing more.
    ads->answer(true, "");
    // The index addresses an earlier request, here one whose answer has already been dealt with.
    ads->answer(true, "", 0);
    EXPECT_EQ(GoldManager::GetGold(), 200);

    click("MissionSuccess/MainMenuButton");
    EXPECT_TRUE(GameManager::GetIsUpdateGoldWithAnimation());
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::MenuScene);
    EXPECT_EQ(ads->interstitialsShown, 1);
}

TEST_F(GameOverSuccessTest, AZeroAwardStillLeadsBackToTheMenuWithoutDoubling) {
    ads->available = true;
    // Three stars at 0 gold and no coins make 0, so the double button must stay hidden even with
    // an advert ready.
    LevelRewardManager::SetRewardCondition(0, 0, 0);
    GameOverManager::MissionSuccess();
    finishAnimations();
    EXPECT_EQ(screen->GetGoldCount(), 0);
    EXPECT_EQ(goldLine(), "Gold: 0");
    EXPECT_FALSE(shown("MissionSuccess/DoubleRewardsButton"));
    click("MissionSuccess/MainMenuButton");
    EXPECT_FALSE(GameManager::GetIsUpdateGoldWithAnimation()) << "no gold to count up in the menu";
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::MenuScene);
}

// A balance row gone wrong must never take the player's gold away at the end of a stage.
TEST_F(GameOverSuccessTest, ANegativeAwardAddsNothingAndTakesNothing) {
    struct Case {
        const char* name;
        int goldPerStar;
        int coins;
    };
    // The second case is 29 - 3 x 50 = -121, a small loss that coins nearly cover. In the last,
    // three times INT_MIN lies far outside the range of int, so a wrapped result could pass for a
    // gain.
    const Case cases[] = {
        {"negative gold per star", -1000000, 0},
        {"negative gold per star outweighs the coins", -50, 29},
        {"lowest gold per star", INT_MIN, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->destroy(&screen->entity());
        screen = addEndScreen();
        // Large enough for a wrongly applied award to show: taking off 121 would leave 1078.
        PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 1199);
        playStage(1, 1);
        LevelRewardManager::SetRewardCondition(c.goldPerStar, 0, 0);
        score(0, 0, c.coins);

        GameOverManager::MissionSuccess();
        finishAnimations();
        EXPECT_EQ(screen->GetGoldCount(), 0);
        EXPECT_EQ(GoldManager::GetGold(), 1199);
        EXPECT_EQ(goldLine(), "Gold: 0");
        EXPECT_TRUE(shown("MissionSuccess/MainMenuButton"));
        EXPECT_FALSE(shown("MissionSuccess/DoubleRewardsButton"));
    }
}

TEST_F(GameOverSuccessTest, TheTutorialAwardsThreeStarsAtTenGoldAndStoresNoProgress) {
    // Set before the win, as it changes both the award and what is stored.
    PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, "true");
    ads->available = true;
    // No kills or rescues against the fixture's targets of 2 and 1, yet all three stars are
    // expected.
    score(0, 0, 4);
    GameOverManager::MissionSuccess();
    finishAnimations();

    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(starsShown(), (std::vector<bool>{true, true, true}));
    // 4 + 30 = 34; the fixture's 50 gold per star would have given 154, so the tutorial uses its
    // own rate.
    EXPECT_EQ(GoldManager::GetGold(), 4 + 3 * 10);
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 1), 0);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Stage), 1);
    EXPECT_FALSE(shown("MissionSuccess/DoubleRewardsButton"));
    EXPECT_TRUE(shown("MissionSuccess/MainMenuButton"));
    EXPECT_TRUE(GameOverManager::IsResultsStored());
}

TEST_F(GameOverSuccessTest, TheTitleLettersOpenOneAfterAnother) {
    engine::Entity* letters = widget("MissionSuccess/Letters");
    // The third letter is read below, so the test stops here if there are fewer.
    ASSERT_GT(letters->childCount(), 2u);
    const engine::Vec2 laidOut = letters->child(0)->localScale();
    GameOverManager::MissionSuccess();
    for (const auto& letter : letters->children()) {
        EXPECT_FLOAT_EQ(letter->localScale().x, 0.0f);
        // Letters open in width while their height stays. The height is compared with the laid-out
        // width, so this relies on letters having equal scale on both axes.
        EXPECT_FLOAT_EQ(letter->localScale().y, laidOut.x);
    }
    // Nine frames: enough for the first letter to have begun opening, but too early for the third.
    advance(0.15);
    EXPECT_GT(letters->child(0)->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(letters->child(2)->localScale().x, 0.0f);
    // The wait grows with the number of letters, so a longer title still has time to finish.
    advance(0.1 * static_cast<double>(letters->childCount()) + 1.1);
    for (const auto& letter : letters->children()) EXPECT_FLOAT_EQ(letter->localScale().x, laidOut.x);
}

}  // namespace
