#pragma once
#include <functional>
#include <memory>
#include <string>

// A default advert request: no targeting.
struct AdRequest {};

// What a rewarded video tells its owner, on the main thread.
struct RewardedVideoAdEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void(int amount)> onUserEarnedReward;
    std::function<void()> onClosed;
};

// A rewarded video of the advertising service. It becomes loaded some time after Load, or
// tells failed-to-load; once shown it is no longer loaded.
class IRewardedVideoAd {
public:
    virtual ~IRewardedVideoAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// An interstitial of the advertising service; it tells nothing, and once shown it is no
// longer loaded.
class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// The advertising service as AdsManager uses it.
class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;
    // Whether the game is paused while an advert covers it.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<IRewardedVideoAd> CreateRewardedVideoAd(const std::string& unitId,
                                                                    RewardedVideoAdEvents events) = 0;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
};
