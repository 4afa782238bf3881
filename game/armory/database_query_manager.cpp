/*
 * Loads the balance tables into static lists once and serves them from memory afterwards. Each
 * loader hands DatabaseManager a SELECT and the table's slot in the shared column map, then
 * replaces its own list with the result. The getters return references to those same lists, so
 * another load changes what an earlier caller still holds. The connection has to be open before a
 * loader runs, which is why Init opens it first.
 */
#include "game/armory/database_query_manager.h"

#include <utility>

#include "game/app/constants_manager.h"

std::vector<ArmoryModel> DatabaseQueryManager::_armoryModels;
std::vector<ArmoryCostModel> DatabaseQueryManager::_armoryCostModels;
std::vector<ArmoryDamageModel> DatabaseQueryManager::_armoryDamageModels;
std::vector<ArmoryAmmoModel> DatabaseQueryManager::_armoryAmmoModels;
std::vector<LevelRewardModel> DatabaseQueryManager::_levelRewardModels;
std::vector<LeaderboardRewardModel> DatabaseQueryManager::_leaderboardRewardModels;
std::vector<PowerUpModel> DatabaseQueryManager::_powerupModels;
std::map<std::string, std::vector<DatabaseColumn>> DatabaseQueryManager::_tableColumns;

namespace {

// The three per-level tables are read as the same base record, then copied into the distinct type
// each list wants. The cast limits the assignment to the base part, so a field that Level added
// itself would keep its initial value. No rows give an empty list.
template <typename Level>
std::vector<Level> asLevelRecords(const std::vector<BaseArmoryLevelModel>& rows) {
    std::vector<Level> records;
    records.reserve(rows.size());
    for (const auto& row : rows) {
        Level record;
        static_cast<BaseArmoryLevelModel&>(record) = row;
        records.push_back(record);
    }
    return records;
}

}  // namespace

void DatabaseQueryManager::Init() {
    // Column lists from an earlier load go first, while the record lists keep their old rows until
    // their own loader assigns them. If the third loader throws, the first two lists are new and
    // the rest unchanged.
    _tableColumns.clear();
    DatabaseManager::Open();
    // Runs before the first SELECT, so a wrong table stops the load before a list is touched. The
    // loaders spell the table names again in their SQL and map keys, so a rename has to be made in
    // both places.
    DatabaseManager::RequireTables({ConstantsManager::ArmoryDatabase, ConstantsManager::ArmoryCostDatabase,
                                    ConstantsManager::ArmoryDamageDatabase, ConstantsManager::ArmoryAmmoDatabase,
                                    "WorldLevelReward", "LeaderboardReward", "Powerup"});
    InitArmoryTable();
    InitArmoryCostTable();
    InitArmoryDamageTable();
    InitArmoryAmmoTable();
    InitLevelRewardTable();
    InitLeaderboardRewardTable();
    InitPowerUpTable();
}

void DatabaseQueryManager::InitArmoryTable() {
    // Indexing the map creates the entry before the query runs, so a failed query still leaves its
    // key behind.
    _armoryModels = DatabaseManager::GetArmoryModels("SELECT * FROM Armory;", &_tableColumns["Armory"]);
}

void DatabaseQueryManager::InitArmoryCostTable() {
    _armoryCostModels = asLevelRecords<ArmoryCostModel>(
        DatabaseManager::GetArmoryLevelModels("SELECT * FROM ArmoryCost;", &_tableColumns["ArmoryCost"]));
}

void DatabaseQueryManager::InitArmoryDamageTable() {
    _armoryDamageModels = asLevelRecords<ArmoryDamageModel>(
        DatabaseManager::GetArmoryLevelModels("SELECT * FROM ArmoryDamage;", &_tableColumns["ArmoryDamage"]));
}

void DatabaseQueryManager::InitArmoryAmmoTable() {
    _armoryAmmoModels = asLevelRecords<ArmoryAmmoModel>(
        DatabaseManager::GetArmoryLevelModels("SELECT * FROM ArmoryAmmo;", &_tableColumns["ArmoryAmmo"]));
}

void DatabaseQueryManager::InitLevelRewardTable() {
    _levelRewardModels =
        DatabaseManager::GetLevelRewardModels("SELECT * FROM WorldLevelReward;", &_tableColumns["WorldLevelReward"]);
}

void DatabaseQueryManager::InitLeaderboardRewardTable() {
    _leaderboardRewardModels = DatabaseManager::GetLeaderboardRewardModels("SELECT * FROM LeaderboardReward;",
                                                                           &_tableColumns["LeaderboardReward"]);
}

void DatabaseQueryManager::InitPowerUpTable() {
    _powerupModels = DatabaseManager::GetPowerupModels("SELECT * FROM Powerup;", &_tableColumns["Powerup"]);
}

const std::vector<ArmoryModel>& DatabaseQueryManager::GetArmoryModels() { return _armoryModels; }
const std::vector<ArmoryCostModel>& DatabaseQueryManager::GetArmoryCostModels() { return _armoryCostModels; }
const std::vector<ArmoryDamageModel>& DatabaseQueryManager::GetArmoryDamageModels() { return _armoryDamageModels; }
const std::vector<ArmoryAmmoModel>& DatabaseQueryManager::GetArmoryAmmoModels() { return _armoryAmmoModels; }
const std::vector<LevelRewardModel>& DatabaseQueryManager::GetLevelRewardModels() { return _levelRewardModels; }
const std::vector<LeaderboardRewardModel>& DatabaseQueryManager::GetLeaderboardRewardModels() {
    return _leaderboardRewardModels;
}
const std::vector<PowerUpModel>& DatabaseQueryManager::GetPowerupModels() { return _powerupModels; }

const std::map<std::string, std::vector<DatabaseColumn>>& DatabaseQueryManager::GetTableColumns() {
    return _tableColumns;
}

// Replaces all eight members, so a list left empty in `tables` clears the loaded one. The
// connection is not touched.
void DatabaseQueryManager::SetForTests(DatabaseTables tables) {
    _armoryModels = std::move(tables.armoryModels);
    _armoryCostModels = std::move(tables.armoryCostModels);
    _armoryDamageModels = std::move(tables.armoryDamageModels);
    _armoryAmmoModels = std::move(tables.armoryAmmoModels);
    _levelRewardModels = std::move(tables.levelRewardModels);
    _leaderboardRewardModels = std::move(tables.leaderboardRewardModels);
    _powerupModels = std::move(tables.powerupModels);
    _tableColumns = std::move(tables.tableColumns);
}
