/*
 * Chooses which start-up services are used: an installed set if there is one, otherwise a default
 * that begins as steps that only log.
 */
#include "game/app/start_up_services.h"

#include "engine/platform/log.h"

namespace {
std::shared_ptr<IStartUpServices>& Default() {
    static std::shared_ptr<IStartUpServices> services = std::make_shared<StartUpServices>();
    return services;
}

std::shared_ptr<IStartUpServices>& Installed() {
    static std::shared_ptr<IStartUpServices> services;
    return services;
}
}  // namespace

void StartUpServices::CreateCommandBus() { engine::Log::info("Command bus not available in this build"); }
void StartUpServices::InitPlayerData() { engine::Log::info("Player data not available in this build"); }
void StartUpServices::InitDatabase() { engine::Log::info("Database not available in this build"); }
void StartUpServices::InitAds() { engine::Log::info("Ads not available in this build"); }
void StartUpServices::InitLogin() { engine::Log::info("Login not available in this build"); }
void StartUpServices::InitPurchases() { engine::Log::info("In-app purchases not available in this build"); }

void SetStartUpServices(std::shared_ptr<IStartUpServices> services) { Installed() = std::move(services); }

void SetDefaultStartUpServices(std::shared_ptr<IStartUpServices> services) {
    // Null is replaced by a fresh logging set, so the default is never empty and
    // GetStartUpServices can always dereference it.
    Default() = services ? std::move(services) : std::make_shared<StartUpServices>();
}

// The returned reference does not share ownership. Replacing the services while start-up is using
// them could destroy them in mid-run.
IStartUpServices& GetStartUpServices() { return Installed() ? *Installed() : *Default(); }
