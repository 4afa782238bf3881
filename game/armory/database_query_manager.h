#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/armory/database_manager.h"
#include "game/armory/database_models.h"

// The seven balance tables as lists, for loading without a database file.
struct DatabaseTables {
    std::vector<ArmoryModel> armoryModels;
    std::vector<ArmoryCostModel> armoryCostModels;
    std::vector<ArmoryDamageModel> armoryDamageModels;
    std::vector<ArmoryAmmoModel> armoryAmmoModels;
    std::vector<LevelRewardModel> levelRewardModels;
    std::vector<LeaderboardRewardModel> leaderboardRewardModels;
    std::vector<PowerUpModel> powerupModels;
    // Result columns by table name as the file declares them; empty when the
    // lists did not come from a file.
    std::map<std::string, std::vector<DatabaseColumn>> tableColumns;
};

// Holds the balance tables, read once at start-up. The lists keep the order of
// the database; every lookup takes the first matching row.
class DatabaseQueryManager {
public:
    // Installs and opens the database, makes sure the seven names are plain tables (not
    // views), then loads the seven tables in order. Throws DatabaseError on any failure,
    // also when a statement runs past its bound. An empty table loads as an empty list.
    static void Init();

    static const std::vector<ArmoryModel>& GetArmoryModels();
    static const std::vector<ArmoryCostModel>& GetArmoryCostModels();
    static const std::vector<ArmoryDamageModel>& GetArmoryDamageModels();
    static const std::vector<ArmoryAmmoModel>& GetArmoryAmmoModels();
    static const std::vector<LevelRewardModel>& GetLevelRewardModels();
    static const std::vector<LeaderboardRewardModel>& GetLeaderboardRewardModels();
    static const std::vector<PowerUpModel>& GetPowerupModels();

    // Result columns of each loaded table, by table name.
    static const std::map<std::string, std::vector<DatabaseColumn>>& GetTableColumns();

    // For tests and tools: load from given lists without a database.
    static void SetForTests(DatabaseTables tables);

private:
    static void InitArmoryTable();
    static void InitArmoryCostTable();
    static void InitArmoryDamageTable();
    static void InitArmoryAmmoTable();
    static void InitLevelRewardTable();
    static void InitLeaderboardRewardTable();
    static void InitPowerUpTable();

    static std::vector<ArmoryModel> _armoryModels;
    static std::vector<ArmoryCostModel> _armoryCostModels;
    static std::vector<ArmoryDamageModel> _armoryDamageModels;
    static std::vector<ArmoryAmmoModel> _armoryAmmoModels;
    static std::vector<LevelRewardModel> _levelRewardModels;
    static std::vector<LeaderboardRewardModel> _leaderboardRewardModels;
    static std::vector<PowerUpModel> _powerupModels;
    static std::map<std::string, std::vector<DatabaseColumn>> _tableColumns;
};
