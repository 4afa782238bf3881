// Rewarded adverts through the real game and the local advert network: a lost stage revived
// by an advert watched to the end, a skipped advert that revives nobody, and a won stage whose
// gold an advert doubles. While the advert covers the game it stands still.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/time/time.h"
#include "game/online/ads_manager.h"
#include "game/online/advert_overlay_component.h"
#include "game/stage/game_over_manager.h"
#include "game/stage/gold_manager.h"
#include "tests/e2e/game_session_fixture.h"

namespace {

class AdvertSessionTest : public GameSessionTest {
protected:
    // The entity may not exist, so a null result counts as no advert on screen.
    bool AdvertOnScreen() {
        engine::Entity* screen = session_->Runtime().find(std::string(AdvertOverlayComponent::EntityName) + "/Screen");
        return screen && screen->activeInHierarchy();
    }
    bool AdvertReady(GameSession& game) {
        return game.RunUntil(AdsManager::IsRewardedVideoAdsAvailable, 30 * FramesPerSecond);
    }
    bool DialogShown(const std::string& text) {
        // The summary is copied once because the begin and end iterators must come from the same
        // JSON object. The match is on the whole dialog text.
        const nlohmann::json dialogs = Summary()["dialogs"];
        return std::find(dialogs.begin(), dialogs.end(), text) != dialogs.end();
    }
};

TEST_F(AdvertSessionTest, AWatchedAdvertRevivesTheLostStageWhileTheGameStandsStill) {
    adsOutcome = "watch";
    GameSession& game = Launch(1, 1, true);
    ASSERT_TRUE(game.RunUntilPlaying());
    // From here on the test itself causes the loss and presses the buttons.
    StopAutopilot();
    ASSERT_TRUE(AdvertReady(game));
    // Read before the loss, as the count the revival has to restore.
    const int lives = LivesManager::GetLife();

    ASSERT_TRUE(LoseEveryLife());
    ASSERT_TRUE(Shown("MissionFail/ReviveButton"));
    ASSERT_TRUE(Press("MissionFail/ReviveButton"));
    ASSERT_TRUE(game.RunUntil([this] { return AdvertOnScreen(); }, 10));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game stands still under the advert";
    // Frames go on being stepped while the time scale is 0, so ten of them must leave the game
    // clock exactly where it was.
    const double gameTime = engine::Time::time();
    game.StepFrames(10);
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_FALSE(EndScreen()->hasRevived) << "not before the advert has ended";

    // The revival is tied to the end of the advert, so the overlay must be gone and the time scale
    // back at 1 by the time this flag is seen.
    ASSERT_TRUE(game.RunUntil([this] { return EndScreen()->hasRevived; }, 5 * FramesPerSecond));
    EXPECT_FALSE(AdvertOnScreen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_FALSE(Shown("MissionFail"));
    // The soldier may return some frames after the flag is set, hence a wait with a null check
    // instead of a direct look.
    ASSERT_TRUE(game.RunUntil([] { return Soldier() && Soldier()->activeInHierarchy(); }, 2 * FramesPerSecond));
    EXPECT_EQ(LivesManager::GetLife(), lives);
    EXPECT_FALSE(DialogShown(AdsManager::AdsSkipped));
    EXPECT_FALSE(DialogShown(AdsManager::AdsFailed));

    // A new advert loads for later, but a second loss offers no second revival.
    ASSERT_TRUE(AdvertReady(game));
    // An advert is ready at this point, so the absent button comes from the revival already used
    // and not from a lack of adverts.
    ASSERT_TRUE(LoseEveryLife());
    EXPECT_FALSE(Shown("MissionFail/ReviveButton"));
}

TEST_F(AdvertSessionTest, ASkippedAdvertShowsAdsSkippedAndRevivesNobody) {
    adsOutcome = "skip";
    GameSession& game = Launch(1, 1, true);
    ASSERT_TRUE(game.RunUntilPlaying());
    StopAutopilot();
    ASSERT_TRUE(AdvertReady(game));
    ASSERT_TRUE(LoseEveryLife());

    ASSERT_TRUE(Press("MissionFail/ReviveButton"));
    // The dialog is the sign that the skip has been handled. After it the game must run at normal
    // speed again with the loss still standing.
    ASSERT_TRUE(game.RunUntil([this] { return DialogShown(AdsManager::AdsSkipped); }, 2 * FramesPerSecond));
    EXPECT_FALSE(AdvertOnScreen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(EndScreen()->hasRevived);
    EXPECT_TRUE(Shown("MissionFail"));
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
    // Two more seconds of frames give a repeated answer the chance to show up as a second dialog.
    game.StepFrames(2 * FramesPerSecond);
    EXPECT_EQ(Summary()["dialogs"].size(), 1u) << "answered once";
}

TEST_F(AdvertSessionTest, AWatchedAdvertDoublesTheGoldOfAWonStage) {
    adsOutcome = "watch";
    GameSession& game = Launch(1, 1, true);
    // The autopilot is not stopped in this test, since it has to win the stage; the limit is 240
    // seconds' worth of frames.
    ASSERT_TRUE(game.RunUntil(GameOverManager::IsResultsStored, 240 * FramesPerSecond)) << game.SummaryJson();
    const int award = EndScreen()->GetGoldCount();
    // Read once the results are stored, so the gold already contains the award. Doubling adds the
    // award one more time: an award of 120 on 500 gold must end at 620, with 240 on the end
    // screen.
    const int gold = GoldManager::GetGold();
    ASSERT_GT(award, 0);
    ASSERT_TRUE(game.RunUntil([this] { return Shown("MissionSuccess/DoubleRewardsButton"); }, 5 * FramesPerSecond));

    ASSERT_TRUE(Press("MissionSuccess/DoubleRewardsButton"));
    ASSERT_TRUE(game.RunUntil([this] { return AdvertOnScreen(); }, 10));
    ASSERT_TRUE(game.RunUntil([] { return !AdsManager::IsShowingRewardedVideo(); }, 5 * FramesPerSecond));
    // Two frames are allowed between the end of the advert and the reading of the totals.
    game.StepFrames(2);
    EXPECT_EQ(GoldManager::GetGold(), gold + award);
    EXPECT_EQ(EndScreen()->GetGoldCount(), 2 * award);
    EXPECT_FALSE(Shown("MissionSuccess/DoubleRewardsButton"));
    // The way back to the menu is awaited separately, as the button may appear later than the
    // reward.
    ASSERT_TRUE(game.RunUntil([this] { return Shown("MissionSuccess/MainMenuButton"); }, 2 * FramesPerSecond));
    EXPECT_TRUE(Summary()["dialogs"].empty());
}

}  // namespace
