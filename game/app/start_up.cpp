/*
 * Runs the start-up steps in a fixed order, guarded by a flag that lasts for the whole process.
 */
#include "game/app/start_up.h"

#include "engine/platform/log.h"
#include "game/app/game_manager.h"

namespace {
bool& HasRun() {
    static bool hasRun = false;
    return hasRun;
}
}  // namespace

bool RunStartUp(bool isDebug, IStartUpServices& services, const std::function<void()>& becomeInstance) {
    if (HasRun()) {
        engine::Log::info("Start-up already done; not starting again");
        return false;
    }
    // Set before any step, so a call made from within a step is turned away too.
    HasRun() = true;

    GameManager::SetIsDebug(isDebug);
    // Calling an empty std::function would throw, so the default argument is skipped here.
    if (becomeInstance) becomeInstance();
    services.CreateCommandBus();
    services.InitPlayerData();
    services.InitDatabase();
    services.InitAds();
    services.InitLogin();
    services.InitPurchases();
    return true;
}

bool RunStartUp(bool isDebug, const std::function<void()>& becomeInstance) {
    return RunStartUp(isDebug, GetStartUpServices(), becomeInstance);
}

bool HasStartUpRun() { return HasRun(); }

void ResetStartUpForTests() { HasRun() = false; }
