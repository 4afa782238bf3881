/*
 * Looks up gold packs and answers for a purchase service that is never initialised, so Init only
 * logs and a purchase ends at once.
 */
#include "game/armory/iap_manager.h"

#include "engine/platform/log.h"
#include "game/app/loading_manager.h"

const GoldPack& GoldPackOf(EnumShopId enumShopId) {
    for (const GoldPack& pack : GoldPacks) {
        if (pack.enumShopId == enumShopId) return pack;
    }
    return GoldPacks.front();
}

void IAPManager::Init() {
    if (IsInitialized()) return;
    engine::Log::info("No purchase service to initialise: gold packs are not on sale");
}

bool IAPManager::IsInitialized() { return false; }

std::string IAPManager::GetProductPriceFromStore(const std::string&) { return ""; }

void IAPManager::BuyProductID(const std::string&) {
    // The loading popup goes up before the check, so the failing branch has to clear it again.
    LoadingManager::ShowLoadingPop();
    if (!IsInitialized()) {
        engine::Log::info("BuyProductID FAIL. Not initialized.");
        LoadingManager::ClearLoading();
    }
}
