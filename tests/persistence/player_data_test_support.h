#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "game/app/game_manager.h"
#include "game/armory/armory_models.h"
#include "game/armory/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/persistence/stage_star_models.h"

// A fresh persistent data and config directory for one test, with every store forgotten.
class PlayerDataSandbox {
public:
    PlayerDataSandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfire-playerdata-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "config");
        engine::Paths::setPersistentDataPath((root_ / "data").string());
        engine::Paths::setConfigPath((root_ / "config").string());
        engine::Prefs::reload();
        SaveLoadDataManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        GameManager::Reset();
    }
    ~PlayerDataSandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PlayerDataSandbox(const PlayerDataSandbox&) = delete;
    PlayerDataSandbox& operator=(const PlayerDataSandbox&) = delete;

    std::filesystem::path root() const { return root_; }

    // Points the save file at a place that cannot be written: its directory is a plain file.
    void MakeSaveUnwritable() {
        auto blocker = root_ / "blocker";
        std::filesystem::create_directories(root_);
        { std::FILE* f = std::fopen(blocker.c_str(), "w"); if (f) std::fclose(f); }
        engine::Paths::setPersistentDataPath((blocker / "data").string());
    }

private:
    std::filesystem::path root_;
};

// Balance rows for every item kind: Armory ids 1.., damage 100*id+level, ammunition 10*id+level,
// cost 1000*id+level, each in its LevelN column.
inline DatabaseTables SampleArmoryTables() {
    DatabaseTables tables;
    int id = 0;
    auto add = [&](const char* name) {
        ++id;
        tables.armoryModels.push_back({id, name});
        auto levels = [&](int scale) {
            BaseArmoryLevelModel row;
            row.Id = id;
            row.ArmoryId = id;
            row.Level1 = scale * id + 1;
            row.Level2 = scale * id + 2;
            row.Level3 = scale * id + 3;
            row.Level4 = scale * id + 4;
            row.Level5 = scale * id + 5;
            return row;
        };
        tables.armoryDamageModels.push_back(ArmoryDamageModel{levels(100)});
        tables.armoryAmmoModels.push_back(ArmoryAmmoModel{levels(10)});
        tables.armoryCostModels.push_back(ArmoryCostModel{levels(1000)});
    };
    for (auto kind : EnumWeaponValues) add(ToString(kind));
    for (auto kind : EnumGrenadeValues) add(ToString(kind));
    for (auto kind : EnumHeadValues) add(ToString(kind));
    for (auto kind : EnumBodyValues) add(ToString(kind));
    for (auto kind : EnumArmsValues) add(ToString(kind));
    for (auto kind : EnumFeetValues) add(ToString(kind));
    return tables;
}
