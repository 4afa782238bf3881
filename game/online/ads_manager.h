#pragma once
#include <functional>
#include <memory>
#include <string>

// What a rewarded video reports when it ends: whether the reward was earned, and the error
// text otherwise ("Ads Skipped" when closed early, "Ads Failed" when nothing could be shown).
using RewardedVideoCallback = std::function<void(bool finished, const std::string& error)>;

// The advertising service as the game uses it. Answers arrive on the main thread.
class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;
    virtual bool IsRewardedVideoAdsAvailable() = 0;
    virtual void ShowRewardedVideoAd(RewardedVideoCallback callback) = 0;
    virtual bool IsInterstitialAdsAvailable() = 0;
    virtual void ShowInterstitialAd() = 0;
};

// Rewarded videos (revives, doubled rewards) and interstitials between screens. Until an
// advertising service is plugged in, no advert is ever available: a rewarded video answers
// (false, "Ads Failed") at once and an interstitial shows nothing.
class AdsManager {
public:
    static constexpr const char* AdsSkipped = "Ads Skipped";
    static constexpr const char* AdsFailed = "Ads Failed";

    static bool IsRewardedVideoAdsAvailable();
    // The callback is called exactly as the provider answers; an empty callback is ignored.
    static void ShowRewardedVideoAd(RewardedVideoCallback callback);
    static bool IsInterstitialAdsAvailable();
    static void ShowInterstitialAd();

    // nullptr goes back to the provider that has no adverts.
    static void SetProvider(std::shared_ptr<IAdsProvider> provider);
    static IAdsProvider& GetProvider();
};
