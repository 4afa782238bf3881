#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/online/ads_manager.h"

// An advertising service under the test's control: its adverts are loaded while `available`
// is set, and a rewarded video shown ends only when the test answers for it. Every advert
// shown is kept, so that a late second answer can be sent too.
class FakeAdsProvider : public IAdsProvider {
public:
    class Ad : public IRewardedVideoAd, public IInterstitialAd {
    public:
        Ad(FakeAdsProvider& service, RewardedVideoAdEvents events) : events(std::move(events)), service_(service) {}
        void Load(const AdRequest&) override {}
        bool IsLoaded() const override { return service_.available && !shown_; }
        void Show() override {
            shown_ = true;
            if (events.onOpening) events.onOpening();
        }
        void Destroy() override {}
        bool shown() const { return shown_; }
        RewardedVideoAdEvents events;

    private:
        FakeAdsProvider& service_;
        bool shown_ = false;
    };

    void SetiOSAppPauseOnBackground(bool) override {}
    void Initialize(const std::string&) override {}
    std::shared_ptr<IRewardedVideoAd> CreateRewardedVideoAd(const std::string&, RewardedVideoAdEvents events) override {
        rewarded.push_back(std::make_shared<Ad>(*this, std::move(events)));
        return rewarded.back();
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string&) override {
        interstitials.push_back(std::make_shared<Ad>(*this, RewardedVideoAdEvents{}));
        return interstitials.back();
    }

    // The latest rewarded video shown (or an earlier one by index) ends as the service would
    // end it for this answer: a reward and the close, a close, or a failure to show.
    void answer(bool finished, const std::string& error, int request = -1) {
        std::vector<std::shared_ptr<Ad>> shownVideos;
        for (const auto& ad : rewarded) {
            if (ad->shown()) shownVideos.push_back(ad);
        }
        ASSERT_FALSE(shownVideos.empty()) << "no rewarded video was shown";
        const RewardedVideoAdEvents& events =
            shownVideos[request < 0 ? shownVideos.size() - 1 : static_cast<std::size_t>(request)]->events;
        ++answers;
        if (finished) {
            events.onUserEarnedReward(1);
            events.onClosed();
        } else if (error == AdsManager::AdsSkipped) {
            events.onClosed();
        } else {
            events.onFailedToShow(error);
        }
    }

    // Rewarded videos shown and not answered yet (a later answer to the same one counts too).
    int unanswered() const { return rewardedShown() - answers; }
    int rewardedShown() const {
        int shown = 0;
        for (const auto& ad : rewarded) shown += ad->shown() ? 1 : 0;
        return shown;
    }
    int interstitialsShown() const {
        int shown = 0;
        for (const auto& ad : interstitials) shown += ad->shown() ? 1 : 0;
        return shown;
    }

    bool available = false;
    int answers = 0;
    std::vector<std::shared_ptr<Ad>> rewarded;
    std::vector<std::shared_ptr<Ad>> interstitials;
};
