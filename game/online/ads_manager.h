#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/online/ads_provider.h"

// What a rewarded video reports when it ends: whether the reward was earned, and the error
// text otherwise ("Ads Skipped" when closed early, "Ads Failed" when nothing could be shown).
using RewardedVideoCallback = std::function<void(bool finished, const std::string& error)>;

// Rewarded videos (revives, doubled rewards) and interstitials between screens. One rewarded
// video and one interstitial are kept loading or loaded; a rewarded video that closes or fails
// is replaced by a new one at once, and one that fails to load is loaded again after 1 second,
// then 2, 4... up to 60 seconds of the engine's unscaled clock, back to 1 second after a load
// that succeeds.
//
// Every ShowRewardedVideoAd is answered exactly once: (true, "") once the reward was earned
// before the close, (false, "Ads Skipped") for a close before it, (false, "Ads Failed") when
// nothing is ready, the show fails, or another rewarded video is on screen. Events of adverts
// that were replaced, and any event after the answer, are ignored.
//
// Until a provider is set (and with nullptr) no advert ever loads.
class AdsManager {
public:
    static constexpr const char* AdsSkipped = "Ads Skipped";
    static constexpr const char* AdsFailed = "Ads Failed";
    static constexpr double FirstRetrySeconds = 1.0;
    static constexpr double LastRetrySeconds = 60.0;

    // The pause-while-covered setting, the service with the application identifier, then the
    // first rewarded video.
    static void Init();
    // Whether a rewarded video is loaded; with none yet, starts loading one and answers false.
    static bool IsRewardedVideoAdsAvailable();
    // An empty callback is ignored (logged).
    static void ShowRewardedVideoAd(RewardedVideoCallback callback);
    // Whether an interstitial is loaded; with none yet, starts loading one and answers false.
    static bool IsInterstitialAdsAvailable();
    // Shows a loaded interstitial, or else starts loading a new one and shows nothing.
    static void ShowInterstitialAd();

    // The service's identifiers: the test set while GameManager's debug flag is set, else the
    // release set.
    static std::string AppId();
    static std::string RewardedVideoUnitId();
    static std::string InterstitialUnitId();

    // nullptr goes back to a service that never fills an advert. Forgets the adverts held.
    static void SetProvider(std::shared_ptr<IAdsProvider> provider);
    static IAdsProvider& GetProvider();

    // Whether a rewarded video shown by this manager is on screen.
    static bool IsShowingRewardedVideo();

    // Forgets the adverts, the waiting callback and the retries (the provider stays).
    static void ResetForTests();

private:
    static void LoadRewardedVideoAd();
    static void LoadInterstitialAd();
    static AdRequest CreateAdRequest();

    // The rewarded video's events, each with the number of the advert it came from.
    static void OnAdsLoaded(unsigned advert);
    static void OnAdsOpen(unsigned advert);
    static void OnAdsFailedToLoad(unsigned advert, const std::string& error);
    static void OnAdsFailedToShow(unsigned advert, const std::string& error);
    static void OnFinishRewardedAds(unsigned advert, int amount);
    static void OnAdsClosed(unsigned advert);
};
