#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ad_network.h"

// Delayed work that runs only when the test moves the time on.
class ManualAdTimer : public services::IAdTimer {
public:
    void After(std::chrono::milliseconds delay, std::function<void()> work) override {
        _due.emplace(_now + delay, std::move(work));
    }
    void Advance(std::chrono::milliseconds by) {
        _now += by;
        while (!_due.empty() && _due.begin()->first <= _now) {
            auto work = std::move(_due.begin()->second);
            _due.erase(_due.begin());
            work();
        }
    }
    std::size_t Waiting() const { return _due.size(); }

private:
    std::chrono::milliseconds _now{0};
    std::multimap<std::chrono::milliseconds, std::function<void()>> _due;
};

// Every event of an advert, as "loaded", "failed-to-load: <text>", "opening", "reward 1"...
class RecordingAdListener : public services::IAdListener {
public:
    void OnLoaded() override { events.push_back("loaded"); }
    void OnFailedToLoad(const std::string& error) override { events.push_back("failed-to-load: " + error); }
    void OnOpening() override { events.push_back("opening"); }
    void OnFailedToShow(const std::string& error) override { events.push_back("failed-to-show: " + error); }
    void OnUserEarnedReward(int amount) override { events.push_back("reward " + std::to_string(amount)); }
    void OnClosed() override { events.push_back("closed"); }
    std::vector<std::string> events;
};

// Keeps every advert put on screen.
class KeepingAdPresenter : public services::IAdPresenter {
public:
    void Present(std::shared_ptr<services::AdViewing> viewing) override { shown.push_back(std::move(viewing)); }
    std::vector<std::shared_ptr<services::AdViewing>> shown;
};

// A network with one app ("app") holding a rewarded unit ("rewarded") and an interstitial unit
// ("interstitial"), answering loads after 400 ms of the manual timer.
class AdNetworkTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds Delay{400};

    std::shared_ptr<services::AdNetwork> MakeNetwork(services::AdNetworkSettings settings = {}) {
        settings.loadDelay = Delay;
        auto network = services::AdNetwork::Create(
            {{"app", {{"rewarded", services::AdFormat::Rewarded}, {"interstitial", services::AdFormat::Interstitial}}}},
            settings, timer);
        network->SetPresenter(presenter);
        return network;
    }

    // A loaded advert of the unit, with its events going to `listener`.
    std::shared_ptr<services::Ad> Loaded(services::AdNetwork& network, services::AdFormat format, const std::string& unit,
                                         std::shared_ptr<RecordingAdListener> listener) {
        auto ad = network.CreateAd(format, unit, listener);
        ad->Load();
        timer->Advance(Delay);
        EXPECT_TRUE(ad->IsLoaded());
        listener->events.clear();
        return ad;
    }

    std::shared_ptr<ManualAdTimer> timer = std::make_shared<ManualAdTimer>();
    std::shared_ptr<KeepingAdPresenter> presenter = std::make_shared<KeepingAdPresenter>();
};
