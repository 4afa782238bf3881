#include "game/app/start_up_services.h"

#include "engine/platform/log.h"
#include "game/armory/database_content_check.h"
#include "game/armory/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/player/network_manager.h"

namespace {
std::shared_ptr<IStartUpServices>& Installed() {
    static std::shared_ptr<IStartUpServices> services = std::make_shared<StartUpServices>();
    return services;
}
}  // namespace

void StartUpServices::CreateCommandBus() { NetworkManager::Set(std::make_shared<NetworkManager>()); }
void StartUpServices::InitPlayerData() { PlayerDataManager::Init(); }
void StartUpServices::InitDatabase() {
    DatabaseQueryManager::Init();
    // A database missing a table or row stops start-up here, with the table and row named.
    VerifyDatabaseContent();
}
void StartUpServices::InitAds() { engine::Log::info("Ads not available in this build"); }
void StartUpServices::InitLogin() { engine::Log::info("Login not available in this build"); }
void StartUpServices::InitPurchases() { engine::Log::info("In-app purchases not available in this build"); }

void SetStartUpServices(std::shared_ptr<IStartUpServices> services) {
    Installed() = services ? std::move(services) : std::make_shared<StartUpServices>();
}

IStartUpServices& GetStartUpServices() { return *Installed(); }
