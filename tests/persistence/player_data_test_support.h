#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/database/armory_catalogue_lists.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "game/app/game_manager.h"
#include "game/persistence/armory_models.h"
#include "game/app/database/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/persistence/stage_star_models.h"
#include "support/temp_game_dir.h"

// A fresh persistent data and config directory for one test, with every store forgotten.
class PlayerDataSandbox {
public:
    PlayerDataSandbox() : dir_("quillfire-playerdata") {
        engine::Prefs::reload();
        SaveLoadDataManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        GameManager::Reset();
        RegisterArmoryCatalogue();
    }
    PlayerDataSandbox(const PlayerDataSandbox&) = delete;
    PlayerDataSandbox& operator=(const PlayerDataSandbox&) = delete;

    std::filesystem::path root() const { return dir_.root(); }

    // Points the save file at a place that cannot be written: its directory is a plain file.
    void MakeSaveUnwritable() {
        auto blocker = dir_.root() / "blocker";
        std::filesystem::create_directories(dir_.root());
        { std::FILE* f = std::fopen(blocker.c_str(), "w"); if (f) std::fclose(f); }
        engine::Paths::setPersistentDataPath((blocker / "data").string());
    }

private:
    TempGameDir dir_;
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
