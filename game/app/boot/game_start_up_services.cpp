#include "game/app/boot/game_start_up_services.h"

#include <memory>

#include "game/armory/database_content_check.h"
#include "game/armory/database_query_manager.h"
#include "game/online/login_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/player/network_manager.h"

void GameStartUpServices::CreateCommandBus() { NetworkManager::Set(std::make_shared<NetworkManager>()); }

void GameStartUpServices::InitPlayerData() { PlayerDataManager::Init(); }

void GameStartUpServices::InitDatabase() {
    DatabaseQueryManager::Init();
    // A database missing a table or row stops start-up here, with the table and row named.
    VerifyDatabaseContent();
}

void GameStartUpServices::InitLogin() { LoginManager::Init(); }
