/*
 * Exercises the daily-reward panel's payments for sharing, watching an advert, rating and
 * inviting, with the backend's clock under the test's control. A test notes the gold, presses a
 * button on the panel, and lets paidSince run frames until the gold moves and a little longer.
 * Repeated presses and an advert that reports its end twice must still pay a single reward. The
 * times of the last rewards live in the player data, and the panel's check methods decide from
 * them which groups can be used again.
 */
#include <chrono>

#include "engine/platform/application_info.h"
#include "game/menus/daily_reward_component.h"
#include "game/online/ads_manager.h"
#include "game/stage/gold_manager.h"
#include "online/online_flow_fixture.h"

namespace {
using namespace std::chrono_literals;

// An advert service whose video always plays to the end and reports it twice.
class TwiceFinishingAds : public IAdsProvider {
public:
    bool IsRewardedVideoAdsAvailable() override { return true; }
    // Both reports come before this call returns, with no frame between them, so the receiver has
    // to tell the second from the first by itself.
    void ShowRewardedVideoAd(RewardedVideoCallback callback) override {
        callback(true, "");
        callback(true, "");
    }
    bool IsInterstitialAdsAvailable() override { return false; }
    void ShowInterstitialAd() override {}
};

// The daily-reward panel in the menu, logged in to the social network as ann (whose friends
// are the other three test users), against the backend's clock.
class DailyRewardFlowTest : public OnlineFlowTest {
protected:
    // The clock, the advert provider and the login are in place before the menu scene starts, so
    // the panel meets them from its first frame. The scene holds only the loading overlay, the
    // pop-ups and the panel. The panel pointer belongs to the runtime's scene and is valid only
    // while that scene is loaded.
    void SetUp() override {
        OnlineFlowTest::SetUp();
        engine::ApplicationInfo::setHeadless(true);  // the rating's store page is only logged
        // One minute before midnight UTC, so advancing the clock by 60 s lands exactly on the next
        // date.
        clock->Set(services::FromUnixSeconds(1'750'031'940));  // 2025-06-15T23:59:00Z
        AdsManager::SetProvider(std::make_shared<TwiceFinishingAds>());
        logInAs("ann");
        ASSERT_TRUE(LoginManager::IsLoggedIn());
        writeScene(ConstantsManager::MenuScene, R"({ "entities": [
            { "template": "UI/LoadingOverlay", "name": "Loading Overlay" },
            { "template": "UI/PopUps", "name": "Pop Ups" },
            { "name": "Canvas", "components": [ { "type": "UICanvas" } ], "children": [
              { "template": "UI/DailyReward", "name": "DailyReward" } ] } ] })");
        startIn(ConstantsManager::MenuScene);
        panel = runtime->find("Canvas/DailyReward")->getComponent<DailyRewardComponent>();
        ASSERT_NE(panel, nullptr);
        runtime->runFrames(2);
    }
    // The provider and the headless flag are static, so they are put back before the fixture's own
    // tear-down or they would carry over into other tests.
    void TearDown() override {
        AdsManager::SetProvider(nullptr);
        engine::ApplicationInfo::setHeadless(false);
        OnlineFlowTest::TearDown();
    }
    // Frames until the gold has moved by `amount` from `before`, then a few more for any
    // second payment to show.
    int paidSince(int before) {
        // The result of the wait is not checked: if the gold never moves, the difference below is
        // simply 0, which is what the tests of refused payments expect.
        runUntil([&] { return GoldManager::GetGold() != before; });
        for (int i = 0; i < 20; ++i) {
            runtime->runFrames(1);
            // Yielding between frames lets other threads run, so a second payment still on its way
            // has a chance to arrive and be counted.
            std::this_thread::yield();
        }
        return GoldManager::GetGold() - before;
    }
    bool available(const std::string& group) { return panel->IsGroupAvailable(group); }

    DailyRewardComponent* panel = nullptr;
};

TEST_F(DailyRewardFlowTest, AFreshSaveOffersTheDailyGroups) {
    EXPECT_TRUE(available(panel->facebookShareCanvasGroup));
    EXPECT_TRUE(available(panel->dailyWatchAdCanvasGroup));
    // The rating group is waited for, while the other two are expected to be usable already after
    // the frames in SetUp.
    EXPECT_TRUE(runUntil([&] { return available(panel->rateGameCanvasGroup); }));
}

TEST_F(DailyRewardFlowTest, AShareAt2359PaysOnceAndAgainAtMidnightUtc) {
    int gold = GoldManager::GetGold();
    panel->OnClickFacebookShareButton();
    panel->OnClickFacebookShareButton();  // a second tap while the first is under way
    // An exact amount: if both taps had paid, the difference would be twice the reward.
    EXPECT_EQ(paidSince(gold), DailyRewardComponent::ShareReward);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::DailyFacebookShareTime), "2025-06-15T23:59:00Z");
    EXPECT_FALSE(available(panel->facebookShareCanvasGroup));

    // The group left touchable by hand: the backend's day is the same, so nothing is paid.
    gold = GoldManager::GetGold();
    panel->OnClickFacebookShareButton();
    EXPECT_EQ(paidSince(gold), 0);

    clock->Advance(60s);
    // Moving the clock does not free the group by itself here; the check is run again, and its
    // result is waited for because it does not come at once.
    panel->CheckDailyFacebookShare();
    EXPECT_TRUE(runUntil([&] { return available(panel->facebookShareCanvasGroup); }));
    gold = GoldManager::GetGold();
    panel->OnClickFacebookShareButton();
    EXPECT_EQ(paidSince(gold), DailyRewardComponent::ShareReward);
}

TEST_F(DailyRewardFlowTest, AnAdvertReportingTheEndTwicePaysOnce) {
    const int gold = GoldManager::GetGold();
    panel->OnClickDailyWatchAdButton();
    EXPECT_EQ(paidSince(gold), DailyRewardComponent::WatchAdReward);
    EXPECT_FALSE(available(panel->dailyWatchAdCanvasGroup));
}

TEST_F(DailyRewardFlowTest, RatingTappedTwicePaysOnceEver) {
    int gold = GoldManager::GetGold();
    panel->OnClickRateGameButton();
    panel->OnClickRateGameButton();
    EXPECT_EQ(paidSince(gold), DailyRewardComponent::RateReward);
    EXPECT_TRUE(PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame));
    // Two days later a daily reward would be due again. Rating is remembered by a flag instead of
    // a time, so it still pays nothing.
    clock->Advance(48h);
    gold = GoldManager::GetGold();
    panel->OnClickRateGameButton();
    EXPECT_EQ(paidSince(gold), 0);
}

TEST_F(DailyRewardFlowTest, InvitingThreeFriendsPays3000) {
    const int gold = GoldManager::GetGold();
    panel->OnClickFacebookInviteButton();
    // Ann has three friends among the test users, and the dialog's 3000 is the total for them
    // together.
    EXPECT_EQ(paidSince(gold), 3 * DailyRewardComponent::InviteRewardPerFriend);
    EXPECT_EQ(dialogText(), "Successfully Received 3000 Gold");
}

TEST_F(DailyRewardFlowTest, AnUnreadableStoredTimeCountsAsNever) {
    PlayerDataManager::SetValue(EnumPlayerDetails::DailyWatchAdTime, "yesterday-ish");
    panel->CheckDailyWatchAd();
    // The warning shows that the bad value has really been read, so the group is not found
    // available merely because the check had yet to happen.
    ASSERT_TRUE(runUntil([&] { return logged(warnings, "unreadable"); }));
    EXPECT_TRUE(available(panel->dailyWatchAdCanvasGroup));
    const int gold = GoldManager::GetGold();
    panel->OnClickDailyWatchAdButton();
    EXPECT_EQ(paidSince(gold), DailyRewardComponent::WatchAdReward);
}

}  // namespace
