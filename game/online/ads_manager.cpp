/*
 * Gives each rewarded video a number and binds it into the advert's events, so a late event can be
 * told from one that matters. A load makes the advert current, a show marks it as awaiting an
 * answer, and a close or failure settles that answer and then brings a replacement: at once after
 * a close or failed show, through a delayed global routine after a failed load. Interstitials take
 * a plainer path, without events or retries. The state sits in one struct reached through
 * adverts().
 */
#include "game/online/ads_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/routine.h"
#include "engine/core/routine_runner.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"

namespace {

// A service that never fills an advert.
class NoAdsProvider : public IAdsProvider {
    class NoAd : public IRewardedVideoAd, public IInterstitialAd {
    public:
        void Load(const AdRequest&) override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
        void Destroy() override {}
    };

public:
    void SetiOSAppPauseOnBackground(bool) override {}
    void Initialize(const std::string&) override {}
    std::shared_ptr<IRewardedVideoAd> CreateRewardedVideoAd(const std::string&, RewardedVideoAdEvents) override {
        return std::make_shared<NoAd>();
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string&) override { return std::make_shared<NoAd>(); }
};

struct Adverts {
    std::shared_ptr<IAdsProvider> provider = std::make_shared<NoAdsProvider>();

    std::shared_ptr<IRewardedVideoAd> rewardedVideoAd;
    unsigned rewardedAdvert = 0;  // the number of the current rewarded video; events of others are ignored
    // Raised before use, so the first advert is number 1 and 0 stays free to mean none.
    unsigned lastAdvert = 0;
    std::shared_ptr<IInterstitialAd> interstitialAd;

    RewardedVideoCallback onFinishShowRewardedVideoAd;
    unsigned shownAdvert = 0;  // the rewarded video on screen, awaiting its answer; 0: none
    bool isRewarded = false;

    int failedLoads = 0;  // in a row, since the last load that succeeded
    engine::RoutineHandle retry;
};

Adverts& adverts() {
    static Adverts state;
    return state;
}

// Doubles the first delay once per further failure: 1 gives 1 s, 4 gives 8 s, and 7 reaches 64 s,
// which is cut to 60. Doubling ends once the limit is reached, so a long run of failures cannot
// grow the value without bound.
double retryDelay(int failedLoads) {
    double delay = AdsManager::FirstRetrySeconds;
    for (int i = 1; i < failedLoads && delay < AdsManager::LastRetrySeconds; ++i) delay *= 2.0;
    return std::min(delay, AdsManager::LastRetrySeconds);
}

engine::Routine retryAfter(double seconds, void (*load)()) {
    co_await engine::WaitUnscaledSeconds{seconds};
    // The handle is emptied first because the load calls stopRetry, which would otherwise try to
    // stop the routine that is running it.
    adverts().retry.reset();
    load();
}

void stopRetry() {
    if (!adverts().retry.empty()) engine::stopGlobalRoutine(adverts().retry);
}

// The answer of the show awaiting one, once; the callback is dropped with it.
void answer(bool finished, const std::string& error) {
    Adverts& a = adverts();
    // The waiting state is cleared before the callback runs, so the callback can ask for another
    // video without being refused as if one were still on screen.
    a.shownAdvert = 0;
    RewardedVideoCallback callback = std::move(a.onFinishShowRewardedVideoAd);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    a.onFinishShowRewardedVideoAd = nullptr;
    if (callback) callback(finished, error);
}

bool isCurrentOrShown(unsigned advert) {
    const Adverts& a = adverts();
    // Both numbers count, since a load begun during a show would make another advert current while
    // the shown one still owes its answer.
    if (advert != 0 && (advert == a.rewardedAdvert || advert == a.shownAdvert)) return true;
    engine::Log::info("An event of a rewarded video that was replaced was ignored");
    return false;
}

}  // namespace

void AdsManager::Init() {
    IAdsProvider& provider = GetProvider();
    provider.SetiOSAppPauseOnBackground(true);
    provider.Initialize(AppId());
    LoadRewardedVideoAd();
}

std::string AdsManager::AppId() {
    return GameManager::GetIsDebug() ? ConstantsManager::AdsTestAndroidAppId : ConstantsManager::AdsAndroidAppId;
}

std::string AdsManager::RewardedVideoUnitId() {
    return GameManager::GetIsDebug() ? ConstantsManager::AdsTestAndroidRewardedVideoId
                                     : ConstantsManager::AdsAndroidRewardedVideoId;
}

std::string AdsManager::InterstitialUnitId() {
    return GameManager::GetIsDebug() ? ConstantsManager::AdsTestAndroidInterstitialId
                                     : ConstantsManager::AdsAndroidInterstitialId;
}

AdRequest AdsManager::CreateAdRequest() { return AdRequest{}; }

void AdsManager::LoadRewardedVideoAd() {
    Adverts& a = adverts();
    // A retry left waiting would later replace the advert made here, even a loaded one.
    stopRetry();
    const unsigned advert = ++a.lastAdvert;
    RewardedVideoAdEvents events;
    events.onFailedToLoad = [advert](const std::string& error) { OnAdsFailedToLoad(advert, error); };
    events.onOpening = [advert] { OnAdsOpen(advert); };
    events.onFailedToShow = [advert](const std::string& error) { OnAdsFailedToShow(advert, error); };
    events.onUserEarnedReward = [advert](int amount) { OnFinishRewardedAds(advert, amount); };
    events.onClosed = [advert] { OnAdsClosed(advert); };
    events.onLoaded = [advert] { OnAdsLoaded(advert); };
    // The previous advert is dropped, not destroyed: its late events are ignored by number.
    a.rewardedVideoAd = GetProvider().CreateRewardedVideoAd(RewardedVideoUnitId(), std::move(events));
    // Set before Load, so that an event raised from inside Load is recognised as the current
    // advert's.
    a.rewardedAdvert = advert;
    if (a.rewardedVideoAd) a.rewardedVideoAd->Load(CreateAdRequest());
}

void AdsManager::LoadInterstitialAd() {
    Adverts& a = adverts();
    if (a.interstitialAd) a.interstitialAd->Destroy();
    a.interstitialAd = GetProvider().CreateInterstitialAd(InterstitialUnitId());
    if (a.interstitialAd) a.interstitialAd->Load(CreateAdRequest());
}

bool AdsManager::IsRewardedVideoAdsAvailable() {
    Adverts& a = adverts();
    if (!a.rewardedVideoAd) {
        LoadRewardedVideoAd();
        return false;
    }
    // An advert that is still loading or has failed only answers false, so polling does not cut a
    // waiting retry short.
    return a.rewardedVideoAd->IsLoaded();
}

bool AdsManager::IsInterstitialAdsAvailable() {
    Adverts& a = adverts();
    if (!a.interstitialAd) {
        LoadInterstitialAd();
        return false;
    }
    return a.interstitialAd->IsLoaded();
}

void AdsManager::ShowRewardedVideoAd(RewardedVideoCallback callback) {
    if (!callback) {
        engine::Log::warning("A rewarded video was asked for without anyone waiting for its answer");
        return;
    }
    Adverts& a = adverts();
    if (a.shownAdvert != 0) {
        engine::Log::warning("A rewarded video was asked for while one is on screen");
        callback(false, AdsFailed);
        return;
    }
    a.onFinishShowRewardedVideoAd = std::move(callback);
    if (a.rewardedVideoAd && a.rewardedVideoAd->IsLoaded()) {
        // The callback and the number are in place before Show, so an event raised from within
        // that call finds them.
        a.shownAdvert = a.rewardedAdvert;
        a.rewardedVideoAd->Show();
        return;
    }
    answer(false, AdsFailed);
    // A load waiting out its back-off keeps waiting.
    if (a.retry.empty()) LoadRewardedVideoAd();
}

void AdsManager::ShowInterstitialAd() {
    Adverts& a = adverts();
    if (a.interstitialAd && a.interstitialAd->IsLoaded()) {
        a.interstitialAd->Show();
        return;
    }
    LoadInterstitialAd();
}

void AdsManager::OnAdsLoaded(unsigned advert) {
    if (advert != adverts().rewardedAdvert) return;
    // After three failures and this reset, the next failure waits 1 s again instead of 8.
    adverts().failedLoads = 0;
}

void AdsManager::OnAdsOpen(unsigned advert) {
    if (!isCurrentOrShown(advert)) return;
    adverts().isRewarded = false;
}

void AdsManager::OnFinishRewardedAds(unsigned advert, int amount) {
    if (!isCurrentOrShown(advert)) return;
    // An amount of zero or less leaves the video unrewarded, and its close then reports a skip.
    adverts().isRewarded = amount > 0;
}

void AdsManager::OnAdsClosed(unsigned advert) {
    if (!isCurrentOrShown(advert)) return;
    Adverts& a = adverts();
    if (advert == a.shownAdvert) {
        const bool rewarded = a.isRewarded;
        answer(rewarded, rewarded ? "" : AdsSkipped);
    }
    // The answered caller may already have asked for another video and so started a load; the
    // number has then changed and a second load is not begun.
    if (advert == a.rewardedAdvert) LoadRewardedVideoAd();
}

void AdsManager::OnAdsFailedToShow(unsigned advert, const std::string& error) {
    if (!isCurrentOrShown(advert)) return;
    engine::Log::warning("A rewarded video failed to show: " + error);
    Adverts& a = adverts();
    if (advert == a.shownAdvert) answer(false, AdsFailed);
    if (advert == a.rewardedAdvert) LoadRewardedVideoAd();
}

void AdsManager::OnAdsFailedToLoad(unsigned advert, const std::string& error) {
    if (!isCurrentOrShown(advert)) return;
    Adverts& a = adverts();
    if (advert == a.shownAdvert) answer(false, AdsFailed);
    // A failure of a shown advert that is no longer current settles its answer but must not delay
    // the advert that replaced it.
    if (advert != a.rewardedAdvert) return;
    ++a.failedLoads;
    const double delay = retryDelay(a.failedLoads);
    engine::Log::info("A rewarded video failed to load (" + error + "); the next load in " +
                      std::to_string(static_cast<int>(delay)) + " s");
    // A second failure reported for the same advert replaces the waiting retry instead of adding
    // one.
    stopRetry();
    // The failed advert stays, not loaded, so that nothing else loads before the retry.
    a.retry = engine::startGlobalRoutine(retryAfter(delay, &AdsManager::LoadRewardedVideoAd));
}

void AdsManager::SetProvider(std::shared_ptr<IAdsProvider> provider) {
    ResetForTests();
    adverts().provider = provider ? std::move(provider) : std::make_shared<NoAdsProvider>();
}

IAdsProvider& AdsManager::GetProvider() { return *adverts().provider; }

bool AdsManager::IsShowingRewardedVideo() { return adverts().shownAdvert != 0; }

void AdsManager::ResetForTests() {
    stopRetry();
    // Taken out before the state is replaced, since a new Adverts brings its own NoAdsProvider. A
    // waiting callback is dropped here without an answer.
    std::shared_ptr<IAdsProvider> provider = std::move(adverts().provider);
    adverts() = Adverts{};
    if (provider) adverts().provider = std::move(provider);
}
