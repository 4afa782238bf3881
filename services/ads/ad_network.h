#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/ads/ad_format.h"
#include "services/ads/ad_timer.h"
#include "services/ads/ad_viewing.h"

namespace services {

/// How the local network behaves.
struct AdNetworkSettings {
    std::chrono::milliseconds loadDelay{400};  // real time from a load to its answer
    bool fills = true;                         // false: every load fails with NoFill
    bool showFails = false;                    // true: every show fails
    double rewardedSeconds = 5.0;              // the countdown of a rewarded advert
    double interstitialSeconds = 3.0;          // and of an interstitial
    int rewardAmount = 1;
};

/// What one advert tells its owner. Loads answer on the network's timer; the show events on
/// the thread that shows and watches the advert.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnLoaded() = 0;
    virtual void OnFailedToLoad(const std::string& error) = 0;
    virtual void OnOpening() = 0;
    virtual void OnFailedToShow(const std::string& error) = 0;
    virtual void OnUserEarnedReward(int amount) = 0;
    virtual void OnClosed() = 0;
};

/// Puts an advert on screen: it is handed each advert shown, to count down and to pass the
/// viewer's choices to, until the viewing is closed.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Present(std::shared_ptr<AdViewing> viewing) = 0;
};

class AdNetwork;

/// One advert of one unit: loaded once, shown once; it can be loaded again after it was
/// shown or failed. A destroyed advert tells nothing any more.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    /// Any thread. Starts a load; ignored while one is under way, while loaded or on screen.
    void Load();
    bool IsLoaded() const;
    /// Puts the loaded advert on screen (failed-to-show when it is not loaded, when another
    /// advert is on screen, or when the network is set to fail shows).
    void Show();
    void Destroy();

    AdFormat Format() const { return _format; }
    const std::string& UnitId() const { return _unitId; }

private:
    friend class AdNetwork;
    enum class State { Idle, Loading, Loaded, Showing, Destroyed };
    Ad(std::shared_ptr<AdNetwork> network, AdFormat format, std::string unitId, std::shared_ptr<IAdListener> listener);
    void FinishLoad(std::uint64_t load);
    void FinishShow();
    std::shared_ptr<IAdListener> Listener() const;

    std::shared_ptr<AdNetwork> _network;
    const AdFormat _format;
    const std::string _unitId;
    mutable std::mutex _mutex;
    std::shared_ptr<IAdListener> _listener;
    State _state = State::Idle;
    std::uint64_t _load = 0;  // the load under way; a destroyed advert's is never answered
};

/// A local advert network: the apps and units it knows, loads answered after a short real
/// delay, and shows handed to the presenter. Errors are the texts of the constants below.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
public:
    static constexpr const char* NotInitialised = "The advert network is not initialised";
    static constexpr const char* UnknownApp = "The app is not known to the advert network";
    static constexpr const char* UnknownUnit = "No advert unit of this kind with this id";
    static constexpr const char* NoFill = "No advert to show";
    static constexpr const char* NotLoaded = "The advert is not loaded";
    static constexpr const char* AnotherOnScreen = "Another advert is on screen";
    static constexpr const char* ShowFailed = "The advert could not be shown";

    static std::shared_ptr<AdNetwork> Create(std::vector<AdApp> apps, AdNetworkSettings settings,
                                             std::shared_ptr<IAdTimer> timer);

    void SetPresenter(std::shared_ptr<IAdPresenter> presenter);
    /// The app whose units are served from now on; false when the network does not know it
    /// (every load then fails with UnknownApp).
    bool Initialise(const std::string& appId);
    std::shared_ptr<Ad> CreateAd(AdFormat format, const std::string& unitId, std::shared_ptr<IAdListener> listener);

    const AdNetworkSettings& Settings() const { return _settings; }
    /// Whether an advert is on screen now.
    bool IsShowing() const;

private:
    friend class Ad;
    AdNetwork(std::vector<AdApp> apps, AdNetworkSettings settings, std::shared_ptr<IAdTimer> timer);
    // Why a load of the unit cannot be filled; empty when it can.
    std::string LoadRefusal(AdFormat format, const std::string& unitId) const;
    // A viewing of the advert and who is to show it; none, with the refusal, when it cannot be shown.
    std::shared_ptr<AdViewing> Present(const std::shared_ptr<Ad>& ad, std::shared_ptr<IAdPresenter>& presenter,
                                       std::string& refusal);
    void Ended();

    const std::vector<AdApp> _apps;
    const AdNetworkSettings _settings;
    const std::shared_ptr<IAdTimer> _timer;
    mutable std::mutex _mutex;
    std::shared_ptr<IAdPresenter> _presenter;
    std::string _appId;
    bool _initialised = false;
    bool _showing = false;
};

}  // namespace services
