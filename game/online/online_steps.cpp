#include "game/online/online_steps.h"

#include "game/app/transition_manager.h"
#include "game/online/ads_manager.h"

void RegisterOnlineSteps() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    TransitionManager::AddBeforeLoadStep([] {
        // The answers do not matter here: asking starts the loads.
        (void)AdsManager::IsRewardedVideoAdsAvailable();
        (void)AdsManager::IsInterstitialAdsAvailable();
    });
}
