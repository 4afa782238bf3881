/*
 * Imitates an advert network locally: an Ad goes from idle through loading and loaded to showing
 * and back to idle, while the AdNetwork decides whether a load is filled and lets one advert on
 * screen at a time. Load leaves its answer to the timer; Show gets an AdViewing from the network
 * and hands it to the presenter, and the viewing's callbacks lead back to the listener. Advert and
 * network each have a mutex, and neither is held while the other is taken or while a listener or
 * presenter is called, so those may call back in.
 */
#include "services/ads/ad_network.h"

#include <algorithm>
#include <utility>

namespace services {

// ---- the network

std::shared_ptr<AdNetwork> AdNetwork::Create(std::vector<AdApp> apps, AdNetworkSettings settings,
                                             std::shared_ptr<IAdTimer> timer) {
    // The constructor is private, which rules out make_shared, and a shared_ptr must own the
    // network because CreateAd and Present use shared_from_this.
    return std::shared_ptr<AdNetwork>(new AdNetwork(std::move(apps), settings, std::move(timer)));
}

AdNetwork::AdNetwork(std::vector<AdApp> apps, AdNetworkSettings settings, std::shared_ptr<IAdTimer> timer)
    : _apps(std::move(apps)), _settings(settings), _timer(std::move(timer)) {}

void AdNetwork::SetPresenter(std::shared_ptr<IAdPresenter> presenter) {
    std::lock_guard lock(_mutex);
    _presenter = std::move(presenter);
}

bool AdNetwork::Initialise(const std::string& appId) {
    std::lock_guard lock(_mutex);
    _initialised = true;
    // The id is kept even when it is unknown, so later loads are refused with UnknownApp instead
    // of NotInitialised.
    _appId = appId;
    return std::any_of(_apps.begin(), _apps.end(), [&](const AdApp& app) { return app.id == appId; });
}

std::shared_ptr<Ad> AdNetwork::CreateAd(AdFormat format, const std::string& unitId, std::shared_ptr<IAdListener> listener) {
    return std::shared_ptr<Ad>(new Ad(shared_from_this(), format, unitId, std::move(listener)));
}

bool AdNetwork::IsShowing() const {
    std::lock_guard lock(_mutex);
    return _showing;
}

std::string AdNetwork::LoadRefusal(AdFormat format, const std::string& unitId) const {
    std::lock_guard lock(_mutex);
    // The first check that fails gives the text. A unit must match in both id and format: the id
    // of a rewarded unit asked for as an interstitial gives UnknownUnit.
    if (!_initialised) return NotInitialised;
    auto app = std::find_if(_apps.begin(), _apps.end(), [&](const AdApp& known) { return known.id == _appId; });
    if (app == _apps.end()) return UnknownApp;
    const bool known = std::any_of(app->units.begin(), app->units.end(),
                                   [&](const AdUnit& unit) { return unit.id == unitId && unit.format == format; });
    if (!known) return UnknownUnit;
    if (!_settings.fills) return NoFill;
    return {};
}

std::shared_ptr<AdViewing> AdNetwork::Present(const std::shared_ptr<Ad>& ad, std::shared_ptr<IAdPresenter>& presenter,
                                              std::string& refusal) {
    {
        std::lock_guard lock(_mutex);
        // The two refusals differ in effect: after AnotherOnScreen the advert stays loaded and can
        // be shown later, while ShowFailed makes Ad::Show put it back to idle.
        if (_showing) {
            refusal = AnotherOnScreen;
            return nullptr;
        }
        if (_settings.showFails || !_presenter) {
            refusal = ShowFailed;
            return nullptr;
        }
        // Set under the same lock as the test above, so two shows at the same moment cannot both
        // pass. Ended clears it when the viewing closes.
        _showing = true;
        presenter = _presenter;
    }
    const double seconds = ad->Format() == AdFormat::Rewarded ? _settings.rewardedSeconds : _settings.interstitialSeconds;
    // The viewing holds its advert weakly, so it does not keep a released advert alive. It holds
    // the network strongly, so the screen is freed even when the advert is gone.
    std::weak_ptr<Ad> weak = ad;
    auto viewing = std::make_shared<AdViewing>(
        ad->Format(), ad->UnitId(), seconds, _settings.rewardAmount,
        AdViewing::Events{[weak](int amount) {
                              if (auto shown = weak.lock()) {
                                  if (auto listener = shown->Listener()) listener->OnUserEarnedReward(amount);
                              }
                          },
                          [weak, network = shared_from_this()] {
                              // The screen is freed before the listener hears OnClosed, so the
                              // listener can show another advert from inside that call.
                              network->Ended();
                              if (auto shown = weak.lock()) shown->FinishShow();
                          }});
    return viewing;
}

void AdNetwork::Ended() {
    std::lock_guard lock(_mutex);
    _showing = false;
}

// ---- one advert

Ad::Ad(std::shared_ptr<AdNetwork> network, AdFormat format, std::string unitId, std::shared_ptr<IAdListener> listener)
    : _network(std::move(network)), _format(format), _unitId(std::move(unitId)), _listener(std::move(listener)) {}

std::shared_ptr<IAdListener> Ad::Listener() const {
    std::lock_guard lock(_mutex);
    return _state == State::Destroyed ? nullptr : _listener;
}

void Ad::Load() {
    std::uint64_t load = 0;
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Idle) return;
        _state = State::Loading;
        load = ++_load;
    }
    // The advert stays alive until its load is answered, as the network's own objects do.
    _network->_timer->After(_network->Settings().loadDelay,
                            [self = shared_from_this(), load] { self->FinishLoad(load); });
}

void Ad::FinishLoad(std::uint64_t load) {
    // The verdict is reached when the timer fires, not when Load was called: an Initialise made
    // during the delay, 400 ms by default, still counts.
    const std::string refusal = _network->LoadRefusal(_format, _unitId);
    std::shared_ptr<IAdListener> listener;
    {
        std::lock_guard lock(_mutex);
        // A Destroy during the delay has changed the state, so the late answer is dropped without
        // telling anyone.
        if (_state != State::Loading || _load != load) return;
        _state = refusal.empty() ? State::Loaded : State::Idle;
        listener = _listener;
    }
    if (!listener) return;
    if (refusal.empty()) {
        listener->OnLoaded();
    } else {
        listener->OnFailedToLoad(refusal);
    }
}

bool Ad::IsLoaded() const {
    std::lock_guard lock(_mutex);
    return _state == State::Loaded;
}

void Ad::Show() {
    std::string refusal;
    std::shared_ptr<IAdListener> listener;
    {
        std::lock_guard lock(_mutex);
        if (_state == State::Destroyed) return;
        if (_state != State::Loaded) refusal = AdNetwork::NotLoaded;
        listener = _listener;
    }
    std::shared_ptr<AdViewing> viewing;
    std::shared_ptr<IAdPresenter> presenter;
    if (refusal.empty()) viewing = _network->Present(shared_from_this(), presenter, refusal);
    if (!viewing) {
        if (refusal == AdNetwork::ShowFailed) {
            std::lock_guard lock(_mutex);
            // The state is tested again because the lock was released in between, and a destroyed
            // advert must not return to idle.
            if (_state == State::Loaded) _state = State::Idle;  // used up by the failed show
        }
        if (listener) listener->OnFailedToShow(refusal);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (_state == State::Loaded) _state = State::Showing;
    }
    // The presenter may advance or even close the viewing within its Present call, so OnOpening
    // goes first to stay ahead of the reward and OnClosed.
    if (listener) listener->OnOpening();
    presenter->Present(std::move(viewing));
}

void Ad::FinishShow() {
    std::shared_ptr<IAdListener> listener;
    {
        std::lock_guard lock(_mutex);
        if (_state == State::Destroyed) return;
        _state = State::Idle;  // shown: no longer loaded
        listener = _listener;
    }
    if (listener) listener->OnClosed();
}

void Ad::Destroy() {
    std::lock_guard lock(_mutex);
    // No method leads out of this state. A viewing already on screen runs on, and its end still
    // frees the network for the next advert.
    _state = State::Destroyed;
    _listener.reset();
}

}  // namespace services
