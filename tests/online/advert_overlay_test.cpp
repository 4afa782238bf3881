// The game's local adverts as a person watches them in a window: the advert network's load,
// the full-screen overlay with its countdown, "Skip" and "Close", the game paused under it,
// and the answer that reaches the advert manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/app/boot/game_components.h"
#include "game/app/boot/local_adverts.h"
#include "game/app/game_manager.h"
#include "game/online/ads_manager.h"
#include "game/online/advert_overlay_component.h"
#include "support/world_setup.h"

namespace {

// The defaulted comparison lets a test compare the whole list of answers at once, so a missing
// answer, a second one or a wrong error text all fail the same check.
struct Answer {
    bool finished = false;
    std::string error;
    bool operator==(const Answer&) const = default;
};

class AdvertOverlayTest : public ::testing::Test {
protected:
    // The local adverts are chosen before the manager is initialised, and the runtime exists
    // before frames are stepped. The second of frames at the end gives the rewarded video time to
    // load, which ShowRewarded relies on.
    void SetUp() override {
        engine::Log::setQuiet(true);
        UsePackagedAssets();
        ResetTimeAndLayers(PhysicsLayers::EngineDefaults);
        RegisterComponents(RegisterGameComponents);
        GameManager::Reset();
        runtime = std::make_unique<engine::Runtime>();
        UseLocalAdverts("", false);
        AdsManager::Init();
        Run(1.0);  // the first load
    }
    // The provider and the clock are static state that would outlive the test. The time scale
    // matters most here, as the adverts and one of the tests change it.
    void TearDown() override {
        AdsManager::SetProvider(nullptr);
        runtime.reset();
        engine::Time::reset();
    }

    void Run(double seconds) {
        // Steps frames of 0.1 s. Ten additions of 0.1 come to slightly less than 1.0 in a double,
        // so without the small tolerance Run(1.0) would step an eleventh frame.
        for (double run = 0.0; run + 1e-9 < seconds; run += 0.1) runtime->stepFrame(0.1f);
    }
    // An empty path gives the overlay's Screen itself, which is how the tests ask whether an
    // advert is up at all.
    engine::Entity* Part(const std::string& path) {
        return runtime->find(std::string(AdvertOverlayComponent::EntityName) + "/Screen" + (path.empty() ? "" : "/" + path));
    }
    // A part that does not exist counts as not shown, so this can be asked before any overlay has
    // been made.
    bool Shown(const std::string& path) {
        engine::Entity* part = Part(path);
        return part && part->activeInHierarchy();
    }
    std::string Countdown() { return Part("Countdown")->getComponent<engine::UIText>()->text; }
    void Press(const std::string& path) {
        ASSERT_TRUE(Shown(path)) << path;
        Part(path)->getComponent<engine::UIButton>()->submit();
    }
    void ShowRewarded() {
        ASSERT_TRUE(AdsManager::IsRewardedVideoAdsAvailable());
        AdsManager::ShowRewardedVideoAd([this](bool finished, const std::string& error) {
            answers.push_back({finished, error});
        });
        ASSERT_TRUE(Shown(""));
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::vector<Answer> answers;
};

TEST_F(AdvertOverlayTest, ARewardedVideoCountsDownOverAStillGameAndPaysOnceClosedAfterTheEnd) {
    // A scale other than 1 tells restoring the earlier value apart from simply setting normal
    // speed again.
    engine::Time::setTimeScale(0.5f);
    ShowRewarded();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Countdown(), "Reward in 5");
    EXPECT_TRUE(Shown("SkipButton"));
    EXPECT_FALSE(Shown("CloseButton"));

    Run(2.0);
    EXPECT_EQ(Countdown(), "Reward in 3") << "counted on real time while the game stands still";
    // 2.0 s and 3.1 s make 5.1 s, just past the five seconds of the countdown.
    Run(3.1);
    EXPECT_EQ(Countdown(), "Reward earned");
    EXPECT_FALSE(Shown("SkipButton"));
    EXPECT_TRUE(Shown("CloseButton"));
    EXPECT_TRUE(answers.empty()) << "nothing before the close";

    Press("CloseButton");
    EXPECT_FALSE(Shown(""));
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the time scale from before the advert";
    // The answer is looked for one frame after the close, and the exact list shows that it came
    // once.
    Run(0.1);
    EXPECT_EQ(answers, (std::vector<Answer>{{true, ""}}));
    Run(1.0);
    EXPECT_TRUE(AdsManager::IsRewardedVideoAdsAvailable()) << "the next video has loaded";
}

TEST_F(AdvertOverlayTest, SkippingARewardedVideoPaysNothing) {
    ShowRewarded();
    Run(1.0);
    Press("SkipButton");
    EXPECT_FALSE(Shown(""));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Run(0.1);
    EXPECT_EQ(answers, (std::vector<Answer>{{false, AdsManager::AdsSkipped}}));
}

TEST_F(AdvertOverlayTest, AnInterstitialCannotBeSkippedAndClosesAfterItsCountdown) {
    EXPECT_FALSE(AdsManager::IsInterstitialAdsAvailable());
    // The second of frames in SetUp leaves no interstitial ready; one more second is enough for it
    // to be shown.
    Run(1.0);
    AdsManager::ShowInterstitialAd();
    ASSERT_TRUE(Shown(""));
    EXPECT_FALSE(Shown("SkipButton"));
    EXPECT_EQ(Countdown(), "Closes in 3");
    Run(3.1);
    Press("CloseButton");
    EXPECT_FALSE(Shown(""));
    EXPECT_FALSE(AdsManager::IsInterstitialAdsAvailable()) << "a shown interstitial is used up";
}

}  // namespace
