/*
 * Lets a test play the advertising service for the advert manager. A Create call builds an advert,
 * keeps it in a list and returns the same shared object, so the manager's calls and the test's
 * look at one state. Load only counts; the advert becomes ready when the test calls FinishLoad,
 * and Show makes it unready again. Events the manager gave at creation are raised through the
 * advert.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/online/ads_manager.h"

// An advertising service the test drives: it keeps every advert made, answers loads only
// when told to, and raises the events the test asks for.
class ScriptedAdsService : public IAdsProvider {
public:
    struct Advert : IRewardedVideoAd, IInterstitialAd {
        RewardedVideoAdEvents events;
        std::string unitId;
        int loads = 0;
        int shows = 0;
        bool loaded = false;
        bool destroyed = false;

        void Load(const AdRequest&) override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++shows;
            loaded = false;  // on screen, no longer ready
            // Interstitials are made without events, so an event is tested before it is called.
            if (events.onOpening) events.onOpening();
        }
        void Destroy() override { destroyed = true; }

        void FinishLoad() {
            // The flag is set before the event, so a manager that asks IsLoaded inside onLoaded
            // gets yes.
            loaded = true;
            if (events.onLoaded) events.onLoaded();
        }
        void FailLoad() {
            if (events.onFailedToLoad) events.onFailedToLoad("No fill");
        }
    };

    void SetiOSAppPauseOnBackground(bool pause) override { pausesWhileCovered = pause; }
    void Initialize(const std::string& id) override { appId = id; }
    std::shared_ptr<IRewardedVideoAd> CreateRewardedVideoAd(const std::string& unitId, RewardedVideoAdEvents events) override {
        auto advert = std::make_shared<Advert>();
        advert->unitId = unitId;
        advert->events = std::move(events);
        rewarded.push_back(advert);
        return advert;
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& unitId) override {
        auto advert = std::make_shared<Advert>();
        advert->unitId = unitId;
        interstitials.push_back(advert);
        return advert;
    }

    // Needs at least one rewarded video to have been made, as back() on an empty list is
    // undefined.
    Advert& LatestRewarded() { return *rewarded.back(); }
    int RewardedLoads() const {
        int loads = 0;
        for (const auto& advert : rewarded) loads += advert->loads;
        return loads;
    }

    bool pausesWhileCovered = false;
    std::string appId;
    std::vector<std::shared_ptr<Advert>> rewarded;
    std::vector<std::shared_ptr<Advert>> interstitials;
};
