/*
 * Forwards the player data store's list requests to the static getters of ArmoryDatabaseManager;
 * the adapter keeps no state, so each request is answered by a new call.
 */
#include "game/app/database/armory_catalogue_lists.h"

#include <memory>

#include "game/app/database/armory_database_manager.h"
#include "game/persistence/player_data_manager.h"

namespace {
class CatalogueLists : public PlayerDataManager::IArmoryLists {
public:
    ArmoryWeaponListModel GetArmoryWeaponList() override { return ArmoryDatabaseManager::GetArmoryWeaponList(); }
    ArmoryGrenadeListModel GetArmoryGrenadeList() override { return ArmoryDatabaseManager::GetArmoryGrenadeList(); }
};
}  // namespace

void RegisterArmoryCatalogue() { PlayerDataManager::SetArmoryLists(std::make_shared<CatalogueLists>()); }
