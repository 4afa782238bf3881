// The advert manager over an advertising service the test drives: each rewarded video shown is
// answered exactly once, failed loads are retried with a growing pause on the engine's clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "tests/online/ads_test_service.h"

namespace {

using Advert = ScriptedAdsService::Advert;

// What one show was answered with. The defaulted comparison lets a test compare whole lists of
// answers, so that a missing, extra or wrong answer fails alike.
struct Answer {
    bool finished = false;
    std::string error;
    bool operator==(const Answer&) const = default;
};

class AdsManagerTest : public ::testing::Test {
protected:
    // The clock, the game state and the advert manager are static and outlive a test, so each test
    // resets them here and drops its service in TearDown.
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Time::reset();
        GameManager::Reset();
        AdsManager::SetProvider(service);
    }
    void TearDown() override { AdsManager::SetProvider(nullptr); }

    // Start-up, and the first rewarded video loaded.
    Advert& StartWithALoadedVideo() {
        // Init makes the first rewarded video and starts its load. The reference returned stays
        // good while the service is in use, as the service owns each advert through a shared
        // pointer and keeps it after the manager has replaced it.
        AdsManager::Init();
        service->LatestRewarded().FinishLoad();
        return service->LatestRewarded();
    }

    void Show() {
        AdsManager::ShowRewardedVideoAd([this](bool finished, const std::string& error) {
            answers.push_back({finished, error});
        });
    }

    // Engine time, unscaled, in steps of a quarter second.
    void Wait(double seconds) {
        // Wait(1.0) steps four frames. The small margin keeps a rounding error in a sum from
        // adding a frame too many.
        for (double waited = 0.0; waited + 1e-9 < seconds; waited += 0.25) runtime.stepFrame(0.25f);
    }

    engine::Runtime runtime;
    std::shared_ptr<ScriptedAdsService> service = std::make_shared<ScriptedAdsService>();
    std::vector<Answer> answers;
};

TEST_F(AdsManagerTest, EachShownVideoIsAnsweredOnceWhateverTheServiceRaisesAfterwards) {
    // What happens after the show: on the shown advert, or on the one loading after it.
    enum class Step { Reward, NoReward, Close, FailToShow, FailToLoad, NextFailsToLoad, NextCloses };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Answer answer;
    };
    const Answer watched{true, ""}, skipped{false, AdsManager::AdsSkipped}, failed{false, AdsManager::AdsFailed};
    const std::vector<Case> cases = {
        {"the reward, then the close", {Step::Reward, Step::Close}, watched},
        {"closed before the reward", {Step::Close}, skipped},
        {"a reward of nothing", {Step::NoReward, Step::Close}, skipped},
        {"failed to show", {Step::FailToShow}, failed},
        {"failed to show, then closed", {Step::FailToShow, Step::Close}, failed},
        {"closed twice", {Step::Reward, Step::Close, Step::Close}, watched},
        {"closed, then a late failure", {Step::Reward, Step::Close, Step::FailToShow, Step::FailToLoad}, watched},
        {"closed, then the next video fails to load", {Step::Close, Step::NextFailsToLoad}, skipped},
        {"closed, then the next video closes", {Step::Reward, Step::Close, Step::NextCloses}, watched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsManager::SetProvider(service = std::make_shared<ScriptedAdsService>());
        answers.clear();
        // This keeps hold of the video on screen. Once it closes or fails to show, the manager has
        // a new one made and LatestRewarded() names that one, which is why the late events go
        // through shown and the Next steps through the service.
        Advert& shown = StartWithALoadedVideo();
        Show();
        EXPECT_EQ(shown.shows, 1);
        EXPECT_TRUE(AdsManager::IsShowingRewardedVideo());
        for (Step step : c.steps) {
            switch (step) {
                case Step::Reward: shown.events.onUserEarnedReward(1); break;
                case Step::NoReward: shown.events.onUserEarnedReward(0); break;
                case Step::Close: shown.events.onClosed(); break;
                case Step::FailToShow: shown.events.onFailedToShow("could not show"); break;
                case Step::FailToLoad: shown.events.onFailedToLoad("No fill"); break;
                case Step::NextFailsToLoad: service->LatestRewarded().FailLoad(); break;
                case Step::NextCloses: service->LatestRewarded().events.onClosed(); break;
            }
        }
        EXPECT_EQ(answers, std::vector<Answer>{c.answer});
        EXPECT_FALSE(AdsManager::IsShowingRewardedVideo());
        EXPECT_GE(service->rewarded.size(), 2u) << "a new video is loading";
    }
}

// The video made by Init has not finished loading. The show does not wait for it: it answers
// failed, has a second video made and starts that one's load, so a close raised on the first must
// add no answer.
TEST_F(AdsManagerTest, AShowWithNothingLoadedAnswersFailedAtOnceAndStartsALoad) {
    AdsManager::Init();
    ASSERT_EQ(service->rewarded.size(), 1u);
    Show();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, AdsManager::AdsFailed}}));
    EXPECT_EQ(service->rewarded.size(), 2u);
    EXPECT_EQ(service->LatestRewarded().loads, 1);

    // A late event of the replaced video reaches nobody.
    service->rewarded.front()->events.onClosed();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdsManagerTest, ASecondShowWhileOneIsOnScreenAnswersFailedAtOnceAndLeavesTheFirstWaiting) {
    Advert& shown = StartWithALoadedVideo();
    // The first show answers into its own list, to tell which caller got which answer: the refusal
    // goes to the second one, and the reward and close still belong to the first.
    std::vector<Answer> first;
    AdsManager::ShowRewardedVideoAd([&](bool finished, const std::string& error) { first.push_back({finished, error}); });
    Show();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, AdsManager::AdsFailed}}));
    EXPECT_EQ(shown.shows, 1);
    EXPECT_TRUE(first.empty());

    shown.events.onUserEarnedReward(1);
    shown.events.onClosed();
    EXPECT_EQ(first, (std::vector<Answer>{{true, ""}}));
    EXPECT_EQ(answers.size(), 1u);
}

// Init is not called: each question makes and loads an advert of its own kind when there is none.
// It answers no until that advert's load is finished, and the two kinds do not affect each other.
TEST_F(AdsManagerTest, AskingBeforeAnyAdvertExistsStartsTheFirstLoads) {
    EXPECT_FALSE(AdsManager::IsRewardedVideoAdsAvailable());
    EXPECT_FALSE(AdsManager::IsInterstitialAdsAvailable());
    ASSERT_EQ(service->rewarded.size(), 1u);
    ASSERT_EQ(service->interstitials.size(), 1u);
    EXPECT_EQ(service->rewarded[0]->loads, 1);
    EXPECT_EQ(service->interstitials[0]->loads, 1);

    service->rewarded[0]->FinishLoad();
    EXPECT_TRUE(AdsManager::IsRewardedVideoAdsAvailable());
    EXPECT_FALSE(AdsManager::IsInterstitialAdsAvailable());
    EXPECT_EQ(service->interstitials.size(), 1u) << "asking never reloads an existing interstitial";
}

TEST_F(AdsManagerTest, AShownInterstitialIsReplacedByTheNextShowWhichShowsNothing) {
    EXPECT_FALSE(AdsManager::IsInterstitialAdsAvailable());
    service->interstitials[0]->FinishLoad();
    AdsManager::ShowInterstitialAd();
    EXPECT_EQ(service->interstitials[0]->shows, 1);

    // The advert shown is used up, so this show finds nothing ready: it destroys the old one and
    // loads another. Showing that takes a further call after its load.
    AdsManager::ShowInterstitialAd();
    ASSERT_EQ(service->interstitials.size(), 2u);
    EXPECT_TRUE(service->interstitials[0]->destroyed);
    EXPECT_EQ(service->interstitials[1]->shows, 0);
    EXPECT_EQ(service->interstitials[1]->loads, 1);

    service->interstitials[1]->FinishLoad();
    AdsManager::ShowInterstitialAd();
    EXPECT_EQ(service->interstitials[1]->shows, 1);
}

TEST_F(AdsManagerTest, TheDebugFlagPicksTheTestIdentifiers) {
    struct Case {
        bool debug;
        const char* app;
        const char* rewarded;
        const char* interstitial;
    };
    for (const Case& c : {Case{false, ConstantsManager::AdsAndroidAppId, ConstantsManager::AdsAndroidRewardedVideoId,
                               ConstantsManager::AdsAndroidInterstitialId},
                          Case{true, ConstantsManager::AdsTestAndroidAppId, ConstantsManager::AdsTestAndroidRewardedVideoId,
                               ConstantsManager::AdsTestAndroidInterstitialId}}) {
        SCOPED_TRACE(c.debug ? "debug" : "release");
        // The flag is set before Init and the first question, as the identifiers are handed over
        // there and when the adverts are made.
        GameManager::SetIsDebug(c.debug);
        AdsManager::SetProvider(service = std::make_shared<ScriptedAdsService>());
        AdsManager::Init();
        // The answer is not needed; asking makes the interstitial whose identifier is checked
        // below.
        AdsManager::IsInterstitialAdsAvailable();
        EXPECT_TRUE(service->pausesWhileCovered);
        EXPECT_EQ(service->appId, c.app);
        EXPECT_EQ(service->LatestRewarded().unitId, c.rewarded);
        EXPECT_EQ(service->interstitials.back()->unitId, c.interstitial);
    }
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedAfterADoublingPauseOfUnscaledTimeBackToOneSecondAfterALoad) {
    AdsManager::Init();
    engine::Time::setTimeScale(0.0f);  // paused: the pauses are real time all the same
    // The pause doubles after each failure, 1 to 32 seconds, and where 64 would follow it stays at
    // 60.
    const std::vector<double> pauses = {1, 2, 4, 8, 16, 32, 60, 60};
    for (double pause : pauses) {
        SCOPED_TRACE("a pause of " + std::to_string(pause) + " s");
        const int loads = service->RewardedLoads();
        service->LatestRewarded().FailLoad();
        EXPECT_FALSE(AdsManager::IsRewardedVideoAdsAvailable());
        Show();  // nothing loaded: answered, and the pause still holds
        // The load must come in the last quarter second: none after pause - 0.25, one more after
        // the full pause. For a pause of 4 that is 15 frames without a load and a load by the
        // 16th.
        Wait(pause - 0.25);
        EXPECT_EQ(service->RewardedLoads(), loads) << "loaded again before the pause was over";
        Wait(0.25);
        EXPECT_EQ(service->RewardedLoads(), loads + 1);
    }
    EXPECT_EQ(answers.size(), pauses.size());

    service->LatestRewarded().FinishLoad();
    Show();
    service->LatestRewarded().events.onClosed();
    const int loads = service->RewardedLoads();
    // Closing the shown video has started the next load, so the count is taken after it. The
    // failure here would wait 60 seconds if the earlier failures still counted.
    service->LatestRewarded().FailLoad();
    Wait(1.0);
    EXPECT_EQ(service->RewardedLoads(), loads + 1) << "a load that worked starts the pauses again at one second";
}

}  // namespace
