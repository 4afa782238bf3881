/*
 * Connects AdsManager to an advert network that runs inside this process. UseLocalAdverts builds
 * the network, a presenter and a provider and installs the provider, which wraps each network
 * advert it creates in the game's own interface. Calls go down through that wrapper to the
 * network, events come back through a listener, and a shown advert reaches the overlay through the
 * presenter as a viewing. The rewarded listener and the timer pass their work to the main thread.
 * Provider and network share one presenter, which is how the pause setting given to the provider
 * reaches the adverts.
 */
#include "game/app/boot/local_adverts.h"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/routine.h"
#include "engine/core/routine_runner.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/online/ads_manager.h"
#include "game/online/advert_overlay_component.h"
#include "game/online/main_thread.h"
#include "services/ads/ad_network.h"

namespace {

using services::AdFormat;

// A rewarded video's events, handed to the main thread in the order the network raised them.
class RewardedListener : public services::IAdListener {
public:
    explicit RewardedListener(RewardedVideoAdEvents events) : _events(std::move(events)) {}
    void OnLoaded() override { Post(_events.onLoaded); }
    void OnFailedToLoad(const std::string& error) override { Post(_events.onFailedToLoad, error); }
    void OnOpening() override { Post(_events.onOpening); }
    void OnFailedToShow(const std::string& error) override { Post(_events.onFailedToShow, error); }
    void OnUserEarnedReward(int amount) override { Post(_events.onUserEarnedReward, amount); }
    void OnClosed() override { Post(_events.onClosed); }

private:
    // Posts a copy of the handler and of its arguments, so the call does not depend on this
    // listener, or on the network's error string, still being alive when the main thread gets to
    // it. An event the game gave no handler for posts nothing.
    template <class Handler, class... Args>
    void Post(const Handler& handler, Args... args) {
        if (handler) _mainThread([handler, args...] { handler(args...); });
    }
    RewardedVideoAdEvents _events;
    MainThreadPost _mainThread = MainThreadPoster();
};

// The network's delays on the engine's unscaled clock: real time in a window, the fixed step
// in headless runs (so that a run plays the same every time). Work asked for from any thread
// starts on the main thread at the next drain of the inbox.
class EngineClockTimer : public services::IAdTimer {
public:
    // The delay becomes fractional seconds, so 50 ms is 0.05. The wait starts when the posted work
    // runs on the main thread, so the delay counts from then and not from this call.
    void After(std::chrono::milliseconds delay, std::function<void()> work) override {
        const double seconds = std::chrono::duration<double>(delay).count();
        _mainThread([seconds, work = std::move(work)] { engine::startGlobalRoutine(Wait(seconds, work)); });
    }

private:
    // Takes `work` by value, because only parameters held by value are copied into the coroutine's
    // frame: the function must outlive the lambda that started the wait. Being static, the wait
    // also does not need the timer object to exist any more.
    static engine::Routine Wait(double seconds, std::function<void()> work) {
        co_await engine::WaitUnscaledSeconds{seconds};
        work();
    }
    MainThreadPost _mainThread = MainThreadPoster();
};

// An interstitial tells nothing.
class SilentListener : public services::IAdListener {
public:
    void OnLoaded() override {}
    void OnFailedToLoad(const std::string& error) override { engine::Log::info("An interstitial failed to load: " + error); }
    void OnOpening() override {}
    void OnFailedToShow(const std::string&) override {}
    void OnUserEarnedReward(int) override {}
    void OnClosed() override {}
};

// One adapter serves both of the game's advert interfaces, because the network has a single advert
// type whose format is given when it is created. The request passed to Load is not used.
class NetworkAdvert : public IRewardedVideoAd, public IInterstitialAd {
public:
    explicit NetworkAdvert(std::shared_ptr<services::Ad> ad) : _ad(std::move(ad)) {}
    void Load(const AdRequest&) override { _ad->Load(); }
    bool IsLoaded() const override { return _ad->IsLoaded(); }
    void Show() override { _ad->Show(); }
    void Destroy() override { _ad->Destroy(); }

private:
    std::shared_ptr<services::Ad> _ad;
};

// The network's viewing as the overlay drives it.
class OverlayViewing : public IAdvertViewing {
public:
    explicit OverlayViewing(std::shared_ptr<services::AdViewing> viewing) : _viewing(std::move(viewing)) {}
    // The overlay asks a yes or no question where the network has a format; an interstitial gives
    // false.
    bool IsRewarded() const override { return _viewing->Format() == AdFormat::Rewarded; }
    double SecondsLeft() const override { return _viewing->SecondsLeft(); }
    bool CanSkip() const override { return _viewing->CanSkip(); }
    bool CanClose() const override { return _viewing->CanClose(); }
    bool IsClosed() const override { return _viewing->IsClosed(); }
    void Advance(double seconds) override { _viewing->Advance(seconds); }
    void Skip() override { _viewing->Skip(); }
    void Close() override { _viewing->Close(); }

private:
    std::shared_ptr<services::AdViewing> _viewing;
};

// Wraps the network's viewing for the overlay, and settles the viewing itself when the overlay
// refuses it, so that the viewing is still taken through to Close.
class OverlayPresenter : public services::IAdPresenter {
public:
    void Present(std::shared_ptr<services::AdViewing> viewing) override {
        if (!AdvertOverlayComponent::Present(std::make_shared<OverlayViewing>(viewing), pauseGame)) {
            // With nothing to show it on, the advert ends at once, unwatched.
            viewing->Skip();
            // Advancing by the whole length uses up the countdown in one call, ahead of Close.
            viewing->Advance(viewing->Length());
            viewing->Close();
        }
    }
    // Read at each Present, so a change counts from the next advert shown.
    bool pauseGame = true;
};

class LocalAdsProvider : public IAdsProvider {
public:
    LocalAdsProvider(std::shared_ptr<services::AdNetwork> network, std::shared_ptr<OverlayPresenter> presenter)
        : _network(std::move(network)), _presenter(std::move(presenter)) {}

    // Has no platform check: on every platform the flag becomes the pause request that goes with
    // later adverts.
    void SetiOSAppPauseOnBackground(bool pause) override { _presenter->pauseGame = pause; }
    // An app the network does not know is only logged; the caller gets no error.
    void Initialize(const std::string& appId) override {
        if (!_network->Initialise(appId)) engine::Log::warning("The advert network does not know the app " + appId);
    }
    // The handlers move into a listener that goes to the network with the advert, and the caller
    // receives just the wrapper.
    std::shared_ptr<IRewardedVideoAd> CreateRewardedVideoAd(const std::string& unitId, RewardedVideoAdEvents events) override {
        return std::make_shared<NetworkAdvert>(
            _network->CreateAd(AdFormat::Rewarded, unitId, std::make_shared<RewardedListener>(std::move(events))));
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& unitId) override {
        return std::make_shared<NetworkAdvert>(
            _network->CreateAd(AdFormat::Interstitial, unitId, std::make_shared<SilentListener>()));
    }

private:
    std::shared_ptr<services::AdNetwork> _network;
    std::shared_ptr<OverlayPresenter> _presenter;
};

// Both apps are listed, so Initialize can be called with either identifier. Each unit carries its
// format next to its identifier.
std::vector<services::AdApp> GameApps() {
    return {
        {ConstantsManager::AdsAndroidAppId,
         {{ConstantsManager::AdsAndroidRewardedVideoId, AdFormat::Rewarded},
          {ConstantsManager::AdsAndroidInterstitialId, AdFormat::Interstitial}}},
        {ConstantsManager::AdsTestAndroidAppId,
         {{ConstantsManager::AdsTestAndroidRewardedVideoId, AdFormat::Rewarded},
          {ConstantsManager::AdsTestAndroidInterstitialId, AdFormat::Interstitial}}},
    };
}

}  // namespace

void UseLocalAdverts(const std::string& outcome, bool headless) {
    services::AdNetworkSettings settings;
    if (headless) {
        settings.loadDelay = std::chrono::milliseconds(50);
        settings.rewardedSeconds = 1.0;
        settings.interstitialSeconds = 0.5;
    }
    // Adverts fill unless the outcome is "none", or is empty in a headless run. So "watch" fills
    // in a headless run too, and an empty outcome fills in a window.
    settings.fills = !(outcome == AdsOutcomeNone || (outcome.empty() && headless));
    settings.showFails = outcome == AdsOutcomeFail;
    // "fail" and "none" also end up with Person, as does an empty outcome; for those two the
    // settings above decide what happens, not the viewer.
    AdvertOverlayComponent::SetViewer(outcome == AdsOutcomeWatch  ? EnumAdvertViewer::WatchToTheEnd
                                      : outcome == AdsOutcomeSkip ? EnumAdvertViewer::SkipAtOnce
                                                                  : EnumAdvertViewer::Person);
    auto presenter = std::make_shared<OverlayPresenter>();
    auto network = services::AdNetwork::Create(GameApps(), settings, std::make_shared<EngineClockTimer>());
    // The presenter is in place before the provider is installed, so the game cannot ask for an
    // advert while the network has nowhere to show it.
    network->SetPresenter(presenter);
    AdsManager::SetProvider(std::make_shared<LocalAdsProvider>(network, presenter));
}
