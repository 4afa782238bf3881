/*
 * Goes through the loaded balance tables and collects a problem for each row the game needs and
 * does not find, and for each value it could not use. Checker::run moves from column declarations
 * to items, stages, leaderboard ranks and power-ups, and its steps share one list. A fault does
 * not end the pass, so the list covers all the tables. VerifyDatabaseContent turns a list that is
 * not empty into log lines and a single exception. The tables must be loaded before any of this
 * runs.
 */
#include "game/app/database/database_content_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/platform/log.h"
#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/app/game_manager.h"

namespace {

// Chooses the rules for a kind: gear needs no ammunition row, and its damage row is read for
// Level1 alone, as a life bonus.
enum class ItemGroup { Weapon, Grenade, Gear };

struct ItemKind {
    const char* name;
    ItemGroup group;
};

// Every item kind the armory looks up by name.
constexpr std::array<ItemKind, 23> kItemKinds = {{
    {"DefaultWeapon", ItemGroup::Weapon},   {"MachineGun", ItemGroup::Weapon},
    {"ShotGun", ItemGroup::Weapon},         {"GrenadeLauncher", ItemGroup::Weapon},
    {"DefaultGrenade", ItemGroup::Grenade}, {"Molotov", ItemGroup::Grenade},
    {"LandMine", ItemGroup::Grenade},       {"DefaultHead", ItemGroup::Gear},
    {"SummerMaleHead", ItemGroup::Gear},    {"SummerFemaleHead", ItemGroup::Gear},
    {"GasMaskHead", ItemGroup::Gear},       {"DefaultBody", ItemGroup::Gear},
    {"SummerMaleBody", ItemGroup::Gear},    {"SummerFemaleBody", ItemGroup::Gear},
    {"GasMaskBody", ItemGroup::Gear},       {"DefaultArms", ItemGroup::Gear},
    {"SummerMaleArms", ItemGroup::Gear},    {"SummerFemaleArms", ItemGroup::Gear},
    {"GasMaskArms", ItemGroup::Gear},       {"DefaultFeet", ItemGroup::Gear},
    {"SummerMaleFeet", ItemGroup::Gear},    {"SummerFemaleFeet", ItemGroup::Gear},
    {"GasMaskFeet", ItemGroup::Gear},
}};

// The position is the value of the Type column: 0 is PlusHealth, 1 PlusDamage, 2 PlusLife. Rows
// are found by Type and the names only label the report, so the order here matters.
constexpr std::array<const char*, 3> kPowerupKinds = {"PlusHealth", "PlusDamage", "PlusLife"};
constexpr int kRewardedRanks = 10;

enum class ColumnKind { Integer, Text };

struct ExpectedColumn {
    const char* name;
    ColumnKind kind;
};

struct ExpectedTable {
    const char* name;
    std::vector<ExpectedColumn> columns;
};

// Built on the first call and kept for the program's life. The cost, damage and ammunition tables
// share levelColumns, which must be defined first because tables copies it.
const std::vector<ExpectedTable>& expectedTables() {
    static const std::vector<ExpectedColumn> levelColumns = {
        {"Id", ColumnKind::Integer},     {"ArmoryId", ColumnKind::Integer}, {"Level1", ColumnKind::Integer},
        {"Level2", ColumnKind::Integer}, {"Level3", ColumnKind::Integer},   {"Level4", ColumnKind::Integer},
        {"Level5", ColumnKind::Integer}};
    static const std::vector<ExpectedTable> tables = {
        {"Armory", {{"Id", ColumnKind::Integer}, {"Name", ColumnKind::Text}}},
        {"ArmoryCost", levelColumns},
        {"ArmoryDamage", levelColumns},
        {"ArmoryAmmo", levelColumns},
        {"WorldLevelReward",
         {{"Id", ColumnKind::Integer},
          {"WorldLevel", ColumnKind::Integer},
          {"GoldPerStar", ColumnKind::Integer},
          {"EnemyCount", ColumnKind::Integer},
          {"PrisonerCount", ColumnKind::Integer}}},
        {"LeaderboardReward",
         {{"Id", ColumnKind::Integer}, {"Rank", ColumnKind::Integer}, {"Reward", ColumnKind::Integer}}},
        {"Powerup",
         {{"Id", ColumnKind::Integer},
          {"Name", ColumnKind::Text},
          {"Description", ColumnKind::Text},
          {"Type", ColumnKind::Integer},
          {"Value", ColumnKind::Integer},
          {"Cost", ColumnKind::Integer}}},
    };
    return tables;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char outside ASCII can hold.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// SQLite's column affinity rules: a declared type containing "INT" is integer,
// one containing "CHAR", "CLOB" or "TEXT" is text.
bool declaredAs(std::string_view declaredType, ColumnKind kind) {
    const std::string type = upper(declaredType);
    if (kind == ColumnKind::Integer) return type.find("INT") != std::string::npos;
    // INT is tested before the text words, so a type such as CHARINT counts as integer and is
    // refused for a text column.
    if (type.find("INT") != std::string::npos) return false;
    return type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
           type.find("TEXT") != std::string::npos;
}

class Checker {
public:
    std::vector<DatabaseProblem> run() {
        checkColumns();
        checkItems();
        checkStages();
        checkLeaderboardRewards();
        checkPowerups();
        // A member is not moved implicitly on return, so without std::move the list would be
        // copied. Afterwards the Checker is spent; CheckDatabaseContent makes a new one per call.
        return std::move(_problems);
    }

private:
    void add(std::string table, std::string row, std::string message) {
        _problems.push_back({std::move(table), std::move(row), std::move(message)});
    }

    void checkColumns() {
        const auto& loaded = DatabaseQueryManager::GetTableColumns();
        for (const auto& table : expectedTables()) {
            auto found = loaded.find(table.name);
            if (found == loaded.end()) continue;  // lists given directly, no file to inspect
            for (const auto& column : table.columns) {
                // The comparison is case-sensitive: a column called id does not satisfy Id and is
                // reported as missing.
                auto it = std::find_if(found->second.begin(), found->second.end(),
                                       [&](const DatabaseColumn& c) { return c.name == column.name; });
                const char* wanted = column.kind == ColumnKind::Integer ? "INTEGER" : "TEXT";
                if (it == found->second.end()) {
                    add(table.name, "", std::string("column ") + column.name + " is missing");
                } else if (!declaredAs(it->declaredType, column.kind)) {
                    const std::string declared = it->declaredType.empty() ? "without a type" : "as " + it->declaredType;
                    add(table.name, "",
                        std::string("column ") + column.name + " is declared " + declared + "; it must be declared " +
                            wanted);
                }
            }
        }
    }

    // Gives the first row with this ArmoryId, or null when there is none. The pointer refers into
    // rows and is valid only while that list stays unchanged.
    template <typename Level>
    const Level* levelRow(const std::vector<Level>& rows, int armoryId) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Level& r) { return r.ArmoryId == armoryId; });
        return it == rows.end() ? nullptr : &*it;
    }

    // Index i holds Level(i+1), which the loops below and levelText rely on.
    static std::array<int, 5> levels(const BaseArmoryLevelModel& row) {
        return {row.Level1, row.Level2, row.Level3, row.Level4, row.Level5};
    }

    // Follows each kind from its name to its Armory row, then from that row's Id to the ArmoryId
    // of the level tables. Without an Armory row there is no Id to search with, so the kind gets
    // that one problem and its level rows are skipped.
    void checkItems() {
        const auto& armory = DatabaseQueryManager::GetArmoryModels();
        for (const auto& kind : kItemKinds) {
            auto item =
                std::find_if(armory.begin(), armory.end(), [&](const ArmoryModel& m) { return m.Name == kind.name; });
            if (item == armory.end()) {
                add("Armory", std::string("Name ") + kind.name, "no row for this item kind");
                continue;
            }
            const std::string row = "ArmoryId " + std::to_string(item->Id) + " (" + kind.name + ")";
            checkDamage(row, kind.group, levelRow(DatabaseQueryManager::GetArmoryDamageModels(), item->Id));
            checkCost(row, kind.group, levelRow(DatabaseQueryManager::GetArmoryCostModels(), item->Id));
            if (kind.group != ItemGroup::Gear) {
                checkAmmo(row, kind, levelRow(DatabaseQueryManager::GetArmoryAmmoModels(), item->Id));
            }
        }
    }

    // Null means levelRow found no row, so that is reported and no value is read. For gear a
    // Level1 of 0 passes, as a piece may add no lives; a weapon or grenade needs more than 0 at
    // all five levels.
    void checkDamage(const std::string& row, ItemGroup group, const ArmoryDamageModel* damage) {
        if (!damage) return add("ArmoryDamage", row, "no row for this item kind");
        if (group == ItemGroup::Gear) {
            if (damage->Level1 < 0)
                add("ArmoryDamage", row,
                    "life bonus Level1 is " + std::to_string(damage->Level1) + "; it must not be negative");
            return;
        }
        const auto values = levels(*damage);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] <= 0) add("ArmoryDamage", row, levelText(i, values[i]) + "; damage must be above 0");
        }
    }

    void checkCost(const std::string& row, ItemGroup group, const ArmoryCostModel* cost) {
        if (!cost) return add("ArmoryCost", row, "no row for this item kind");
        const auto values = levels(*cost);
        // Level1 of a cost row is never read; gear reads only Level2.
        const std::size_t last = group == ItemGroup::Gear ? 1 : 4;
        // Weapons and grenades run from i = 1 to 4, which is Level2 to Level5; gear stops at i =
        // 1, its purchase price in Level2. A price of 0 passes.
        for (std::size_t i = 1; i <= last; ++i) {
            if (values[i] < 0) add("ArmoryCost", row, levelText(i, values[i]) + "; a price must not be negative");
        }
    }

    void checkAmmo(const std::string& row, const ItemKind& kind, const ArmoryAmmoModel* ammo) {
        if (!ammo) return add("ArmoryAmmo", row, "no row for this item kind");
        const auto values = levels(*ammo);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int value = values[i];
            // The name is tested before the group because the default weapon is a weapon too and
            // would otherwise pass with limited rounds. A value of 30 is a problem for
            // DefaultWeapon but fine for MachineGun; -1 is fine for both, yet a problem for
            // Molotov.
            if (std::string_view(kind.name) == "DefaultWeapon") {
                if (value != -1)
                    add("ArmoryAmmo", row,
                        levelText(i, value) + "; the default weapon has unlimited rounds (-1) at every level");
            } else if (kind.group == ItemGroup::Weapon) {
                if (value <= 0 && value != -1)
                    add("ArmoryAmmo", row, levelText(i, value) + "; rounds must be above 0, or -1 for unlimited");
            } else if (value <= 0) {
                add("ArmoryAmmo", row, levelText(i, value) + "; a grenade count must be above 0");
            }
        }
    }

    // The index counts from 0 and the columns from 1, so index 2 with value -5 gives "Level3 is
    // -5".
    static std::string levelText(std::size_t index, int value) {
        return "Level" + std::to_string(index + 1) + " is " + std::to_string(value);
    }

    // Searches from the stages to the rows: world 2, stage 3 looks for WorldLevel 23. Rows with a
    // key outside the worlds and stages of GameManager are not looked at.
    void checkStages() {
        const auto& rewards = DatabaseQueryManager::GetLevelRewardModels();
        for (int world = 1; world <= GameManager::WorldCount; ++world) {
            for (int stage = 1; stage <= GameManager::StagesPerWorld; ++stage) {
                const int key = StageRewardKey(world, stage);
                const std::string row = "WorldLevel " + std::to_string(key);
                auto it = std::find_if(rewards.begin(), rewards.end(),
                                       [&](const LevelRewardModel& r) { return r.WorldLevel == key; });
                if (it == rewards.end()) {
                    add("WorldLevelReward", row,
                        "no row for world " + std::to_string(world) + ", stage " + std::to_string(stage));
                    continue;
                }
                notNegative("WorldLevelReward", row, "GoldPerStar", it->GoldPerStar);
                notNegative("WorldLevelReward", row, "EnemyCount", it->EnemyCount);
                notNegative("WorldLevelReward", row, "PrisonerCount", it->PrisonerCount);
            }
        }
    }

    // Ranks count from 1 and include the tenth. A reward of 0 passes, and rows for other ranks are
    // ignored.
    void checkLeaderboardRewards() {
        const auto& rewards = DatabaseQueryManager::GetLeaderboardRewardModels();
        for (int rank = 1; rank <= kRewardedRanks; ++rank) {
            const std::string row = "Rank " + std::to_string(rank);
            auto it = std::find_if(rewards.begin(), rewards.end(),
                                   [&](const LeaderboardRewardModel& r) { return r.Rank == rank; });
            if (it == rewards.end()) {
                add("LeaderboardReward", row, "no row for this position");
                continue;
            }
            notNegative("LeaderboardReward", row, "Reward", it->Reward);
        }
    }

    // Type counts from 0, so the loop covers 0, 1 and 2. Cost may be 0, but Value must be above 0,
    // since a power-up that adds nothing is no use.
    void checkPowerups() {
        const auto& powerups = DatabaseQueryManager::GetPowerupModels();
        for (int type = 0; type < static_cast<int>(kPowerupKinds.size()); ++type) {
            const std::string row =
                "Type " + std::to_string(type) + " (" + kPowerupKinds[static_cast<std::size_t>(type)] + ")";
            auto it =
                std::find_if(powerups.begin(), powerups.end(), [&](const PowerUpModel& p) { return p.Type == type; });
            if (it == powerups.end()) {
                add("Powerup", row, "no row for this power-up kind");
                continue;
            }
            if (it->Value <= 0) add("Powerup", row, "Value is " + std::to_string(it->Value) + "; it must be above 0");
            notNegative("Powerup", row, "Cost", it->Cost);
        }
    }

    void notNegative(const char* table, const std::string& row, const char* column, int value) {
        if (value < 0)
            add(table, row, std::string(column) + " is " + std::to_string(value) + "; it must not be negative");
    }

    std::vector<DatabaseProblem> _problems;
};

}  // namespace

std::vector<DatabaseProblem> CheckDatabaseContent() { return Checker().run(); }

// The row part is left out for a fault of the table itself, as in "Balance database table Armory:
// column Name is missing".
std::string DescribeDatabaseProblem(const DatabaseProblem& problem) {
    std::string text = "Balance database table " + problem.table;
    if (!problem.row.empty()) text += ", row " + problem.row;
    return text + ": " + problem.message;
}

// Logs before throwing because the exception carries only the first problem and a count: three
// problems give the first one followed by "(and 2 more)". Column faults are collected first, so
// they lead the message when there are any.
void VerifyDatabaseContent() {
    const auto problems = CheckDatabaseContent();
    if (problems.empty()) return;
    for (const auto& problem : problems) engine::Log::error(DescribeDatabaseProblem(problem));
    std::string message = DescribeDatabaseProblem(problems.front());
    if (problems.size() > 1) message += " (and " + std::to_string(problems.size() - 1) + " more)";
    throw DatabaseError(message);
}

// Joins the digits as text, then reads them back as a number. Keys are sure to differ only while
// stages have one digit: world 1, stage 12 and world 11, stage 2 would both give 112.
int StageRewardKey(int world, int stage) { return std::stoi(std::to_string(world) + std::to_string(stage)); }
