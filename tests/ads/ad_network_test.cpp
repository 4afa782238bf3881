// The local advert network: which loads it fills, and how an advert on screen is watched.
#include "tests/ads/ad_network_fixture.h"

namespace {

using services::AdFormat;
using services::AdNetwork;
using Events = std::vector<std::string>;

// Each case gets a fresh network and one advert, and differs from a working load in a single
// respect, so the expected text pins down which check answered. Refusals must wait for the delay
// just as fills do.
TEST_F(AdNetworkTest, ALoadIsAnsweredAfterTheDelayAndFilledOnlyForAKnownUnitOfItsKind) {
    struct Case {
        const char* name;
        const char* appId;  // nullptr: not initialised
        AdFormat format;
        const char* unit;
        bool fills;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"rewarded unit", "app", AdFormat::Rewarded, "rewarded", true, "loaded"},
        {"interstitial unit", "app", AdFormat::Interstitial, "interstitial", true, "loaded"},
        {"unknown unit", "app", AdFormat::Rewarded, "other", true, std::string("failed-to-load: ") + AdNetwork::UnknownUnit},
        {"unit of the other kind", "app", AdFormat::Interstitial, "rewarded", true,
         std::string("failed-to-load: ") + AdNetwork::UnknownUnit},
        {"unknown app", "someone-else", AdFormat::Rewarded, "rewarded", true,
         std::string("failed-to-load: ") + AdNetwork::UnknownApp},
        {"not initialised", nullptr, AdFormat::Rewarded, "rewarded", true,
         std::string("failed-to-load: ") + AdNetwork::NotInitialised},
        {"nothing to fill", "app", AdFormat::Rewarded, "rewarded", false, std::string("failed-to-load: ") + AdNetwork::NoFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services::AdNetworkSettings settings;
        // With fills off the unit is still a known one, which separates NoFill from UnknownUnit.
        settings.fills = c.fills;
        auto network = MakeNetwork(settings);
        // An unknown app id is not checked here; it has to show up later as the answer to the
        // load.
        if (c.appId) network->Initialise(c.appId);
        auto listener = std::make_shared<RecordingAdListener>();
        auto ad = network->CreateAd(c.format, c.unit, listener);
        ad->Load();
        ad->Load();  // a second load while one is under way asks for nothing more
        // The timer stops at 399 ms of the 400 and then makes the last step, so an answer that
        // comes early or late is caught.
        timer->Advance(Delay - std::chrono::milliseconds(1));
        EXPECT_TRUE(listener->events.empty()) << "answered before the delay";
        EXPECT_FALSE(ad->IsLoaded());
        timer->Advance(std::chrono::milliseconds(1));
        // The whole list is compared, so a second answer caused by the second Load would fail
        // here.
        EXPECT_EQ(listener->events, Events{c.answer});
        EXPECT_EQ(ad->IsLoaded(), c.answer == "loaded");
    }
}

// Two clocks are at work: the fixture's timer drives loading, while the countdown on screen moves
// only when the test calls Advance on the viewing, in seconds.
TEST_F(AdNetworkTest, ARewardedAdvertRaisesItsRewardWhenTheCountdownEndsThenCloses) {
    auto network = MakeNetwork();
    ASSERT_TRUE(network->Initialise("app"));
    auto listener = std::make_shared<RecordingAdListener>();
    // Loaded clears the listener, so the event lists below start at "opening" and not at "loaded".
    auto ad = Loaded(*network, AdFormat::Rewarded, "rewarded", listener);

    ad->Show();
    // An ASSERT, because the next line takes element 0 and must not run on an empty list.
    ASSERT_EQ(presenter->shown.size(), 1u);
    auto& viewing = *presenter->shown[0];
    EXPECT_EQ(listener->events, Events{"opening"});
    EXPECT_FALSE(ad->IsLoaded()) << "on screen, no longer ready";
    EXPECT_TRUE(network->IsShowing());
    EXPECT_DOUBLE_EQ(viewing.Length(), network->Settings().rewardedSeconds);
    EXPECT_TRUE(viewing.CanSkip());
    EXPECT_FALSE(viewing.CanClose());
    // Closing too early is ignored; it raises no event and does not stop the countdown.
    viewing.Close();
    EXPECT_FALSE(viewing.IsClosed()) << "no closing while it counts";

    viewing.Advance(viewing.Length() - 0.5);
    EXPECT_DOUBLE_EQ(viewing.SecondsLeft(), 0.5);
    // Half a second is left, so this step overshoots the end by 0.5 and must still pay the reward
    // exactly once.
    viewing.Advance(1.0);
    EXPECT_EQ(listener->events, (Events{"opening", "reward 1"}));
    EXPECT_FALSE(viewing.CanSkip());
    EXPECT_TRUE(viewing.CanClose());
    // Time passing after the end and a second Close must both add nothing: one reward and one
    // "closed" in all.
    viewing.Advance(1.0);
    viewing.Close();
    viewing.Close();
    EXPECT_EQ(listener->events, (Events{"opening", "reward 1", "closed"}));
    EXPECT_FALSE(network->IsShowing());

    // A shown advert loads again.
    ad->Load();
    timer->Advance(Delay);
    EXPECT_TRUE(ad->IsLoaded());
}

// The two formats part company here: a rewarded advert may be left early at the price of its
// reward, while an interstitial has to run its full length.
TEST_F(AdNetworkTest, SkippingClosesWithoutARewardAndAnInterstitialCannotBeSkipped) {
    auto network = MakeNetwork();
    network->Initialise("app");
    auto rewardedEvents = std::make_shared<RecordingAdListener>();
    auto rewarded = Loaded(*network, AdFormat::Rewarded, "rewarded", rewardedEvents);
    rewarded->Show();
    presenter->shown.back()->Advance(1.0);
    presenter->shown.back()->Skip();
    // Far more time than the skipped advert needed; if the countdown were still running, a late
    // reward would appear after "closed".
    presenter->shown.back()->Advance(60.0);
    EXPECT_EQ(rewardedEvents->events, (Events{"opening", "closed"}));

    auto interstitialEvents = std::make_shared<RecordingAdListener>();
    auto interstitial = Loaded(*network, AdFormat::Interstitial, "interstitial", interstitialEvents);
    interstitial->Show();
    // The presenter keeps the skipped viewing as well, so back() is needed to reach the
    // interstitial. It got on screen because the skip had freed it.
    auto& viewing = *presenter->shown.back();
    EXPECT_FALSE(viewing.CanSkip());
    viewing.Skip();
    EXPECT_FALSE(viewing.IsClosed());
    // A step of exactly the full length is enough to allow closing.
    viewing.Advance(network->Settings().interstitialSeconds);
    viewing.Close();
    EXPECT_EQ(interstitialEvents->events, (Events{"opening", "closed"})) << "an interstitial pays nothing";
}

// Three causes with different effects on the advert: one never loaded, one blocked by another on
// screen, which stays loaded, and one the network fails to show, which is used up.
TEST_F(AdNetworkTest, ShowsThatCannotBeMadeFailToShow) {
    auto network = MakeNetwork();
    network->Initialise("app");
    auto first = std::make_shared<RecordingAdListener>();
    auto second = std::make_shared<RecordingAdListener>();
    auto unloaded = std::make_shared<RecordingAdListener>();

    // The advert is a temporary that is gone after this statement, so the failure has to be
    // reported from within Show itself.
    network->CreateAd(AdFormat::Rewarded, "rewarded", unloaded)->Show();
    EXPECT_EQ(unloaded->events, Events{std::string("failed-to-show: ") + AdNetwork::NotLoaded});

    auto onScreen = Loaded(*network, AdFormat::Rewarded, "rewarded", first);
    // Both adverts are loaded before either is shown, so the screen being taken is the only thing
    // that can stop the second.
    auto waiting = Loaded(*network, AdFormat::Interstitial, "interstitial", second);
    onScreen->Show();
    waiting->Show();
    EXPECT_EQ(second->events, Events{std::string("failed-to-show: ") + AdNetwork::AnotherOnScreen});
    EXPECT_TRUE(waiting->IsLoaded()) << "still ready once the screen is free";
    // The rewarded advert goes first because it can be skipped, which frees the screen without
    // running its countdown.
    presenter->shown.back()->Skip();
    waiting->Show();
    EXPECT_EQ(second->events.back(), "opening");

    services::AdNetworkSettings failing;
    failing.showFails = true;
    // Settings are handed over when a network is created, so this case needs a second one; it
    // shares the timer and presenter with the first.
    auto brokenNetwork = MakeNetwork(failing);
    brokenNetwork->Initialise("app");
    auto broken = std::make_shared<RecordingAdListener>();
    auto ad = Loaded(*brokenNetwork, AdFormat::Rewarded, "rewarded", broken);
    ad->Show();
    EXPECT_EQ(broken->events, Events{std::string("failed-to-show: ") + AdNetwork::ShowFailed});
    EXPECT_FALSE(ad->IsLoaded()) << "a failed show uses the advert up";
}

// Destroy falls between Load and its answer. ManualAdTimer cannot take work back, so the queued
// answer still runs at Advance and has to stay silent, and the later Show must not even report a
// failure.
TEST_F(AdNetworkTest, ADestroyedAdvertTellsNothing) {
    auto network = MakeNetwork();
    network->Initialise("app");
    auto listener = std::make_shared<RecordingAdListener>();
    auto ad = network->CreateAd(AdFormat::Interstitial, "interstitial", listener);
    ad->Load();
    ad->Destroy();
    timer->Advance(Delay);
    ad->Show();
    EXPECT_TRUE(listener->events.empty());
    EXPECT_FALSE(ad->IsLoaded());
}

// With a length of 0 the reward is not raised inside Show: the viewing waits for its first
// Advance, and until then it cannot be closed, so the order of reward and closing holds here too.
TEST_F(AdNetworkTest, AnAdvertOfNoLengthRaisesItsRewardAtTheFirstStep) {
    services::AdNetworkSettings instant;
    instant.rewardedSeconds = 0.0;
    auto network = MakeNetwork(instant);
    network->Initialise("app");
    auto listener = std::make_shared<RecordingAdListener>();
    auto ad = Loaded(*network, AdFormat::Rewarded, "rewarded", listener);
    ad->Show();
    auto& viewing = *presenter->shown.back();
    EXPECT_FALSE(viewing.CanClose()) << "the reward first";
    // Even a step of zero seconds counts as the first one and ends the countdown.
    viewing.Advance(0.0);
    viewing.Close();
    EXPECT_EQ(listener->events, (Events{"opening", "reward 1", "closed"}));
}

}  // namespace
