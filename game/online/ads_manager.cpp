#include "game/online/ads_manager.h"

#include <utility>

#include "engine/platform/log.h"

namespace {

class NoAdsProvider : public IAdsProvider {
public:
    bool IsRewardedVideoAdsAvailable() override { return false; }
    void ShowRewardedVideoAd(RewardedVideoCallback callback) override {
        if (callback) callback(false, AdsManager::AdsFailed);
    }
    bool IsInterstitialAdsAvailable() override { return false; }
    void ShowInterstitialAd() override {}
};

std::shared_ptr<IAdsProvider>& provider() {
    static std::shared_ptr<IAdsProvider> current = std::make_shared<NoAdsProvider>();
    return current;
}

}  // namespace

bool AdsManager::IsRewardedVideoAdsAvailable() { return GetProvider().IsRewardedVideoAdsAvailable(); }

void AdsManager::ShowRewardedVideoAd(RewardedVideoCallback callback) {
    if (!callback) {
        engine::Log::warning("A rewarded video was asked for without anyone waiting for its answer");
        return;
    }
    GetProvider().ShowRewardedVideoAd(std::move(callback));
}

bool AdsManager::IsInterstitialAdsAvailable() { return GetProvider().IsInterstitialAdsAvailable(); }

void AdsManager::ShowInterstitialAd() { GetProvider().ShowInterstitialAd(); }

void AdsManager::SetProvider(std::shared_ptr<IAdsProvider> newProvider) {
    provider() = newProvider ? std::move(newProvider) : std::make_shared<NoAdsProvider>();
}

IAdsProvider& AdsManager::GetProvider() { return *provider(); }
