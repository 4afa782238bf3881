/*
 * Tests how DatabaseQueryManager::Init reads the packaged database into its static lists. Each
 * test changes the packaged copy with SQL first and then calls initError, which runs Init and
 * returns the error text, or an empty string on success. Bad values, absent tables and absent
 * columns must stop the load with a message naming the place, while empty tables, extra columns
 * and duplicate keys must load. Whether the loaded content makes sense for the game is not judged
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/app/database/database_test_fixture.h"

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class DatabaseLoader : public DatabaseFixture {};

TEST_F(DatabaseLoader, EmptyTableLoadsAsEmptyList) {
    // The size is a function and not a number because it has to be read again after every load.
    struct Case {
        const char* table;
        std::function<std::size_t()> size;
    };
    const std::vector<Case> cases = {
        {"Armory", [] { return DatabaseQueryManager::GetArmoryModels().size(); }},
        {"ArmoryCost", [] { return DatabaseQueryManager::GetArmoryCostModels().size(); }},
        {"ArmoryDamage", [] { return DatabaseQueryManager::GetArmoryDamageModels().size(); }},
        {"ArmoryAmmo", [] { return DatabaseQueryManager::GetArmoryAmmoModels().size(); }},
        {"WorldLevelReward", [] { return DatabaseQueryManager::GetLevelRewardModels().size(); }},
        {"LeaderboardReward", [] { return DatabaseQueryManager::GetLeaderboardRewardModels().size(); }},
        {"Powerup", [] { return DatabaseQueryManager::GetPowerupModels().size(); }},
    };
    for (const auto& emptied : cases) {
        SCOPED_TRACE(emptied.table);
        // The copy is restored for each case, so exactly one table is empty at a time.
        std::filesystem::remove(packagedPath());
        std::filesystem::copy_file(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/QuillfireDB.db", packagedPath());
        editPackaged(std::string("DELETE FROM ") + emptied.table + ";");
        ASSERT_EQ(initError(), "");
        for (const auto& other : cases) {
            // This compares pointers, not text. It works because both loops walk the same vector,
            // so the addresses are equal only for the same entry.
            if (other.table == emptied.table) {
                EXPECT_EQ(other.size(), 0u);
            } else {
                // One empty table must not keep the others from loading.
                EXPECT_GT(other.size(), 0u) << other.table;
            }
        }
    }
}

// A value the game cannot hold as a 32-bit integer (or text, for text columns)
// stops the load with the table, row and column named instead of being
// truncated or read as 0.
TEST_F(DatabaseLoader, ValuesOfTheWrongKindAreRejectedWithTableRowAndColumn) {
    struct Case {
        const char* table;
        const char* edit;
        std::vector<const char*> expected;
    };
    // The row number is the position in the table counted from 1, so WorldLevel 35 is row 15 (two
    // worlds of five stages, plus five). The Molotov case expects no Id beside the row number,
    // since the Id itself is NULL. The two large numbers lie one step outside the 32-bit range,
    // and 2.0000001 shows that a nearly whole number is not rounded.
    const std::vector<Case> cases = {
        {"ArmoryCost",
         "UPDATE ArmoryCost SET Level3 = 12.5 WHERE ArmoryId = 3;",
         {"Table ArmoryCost", "row 3 (Id 3)", "column Level3", "REAL"}},
        {"ArmoryDamage",
         "UPDATE ArmoryDamage SET Level1 = 2.0000001 WHERE ArmoryId = 1;",
         {"Table ArmoryDamage", "row 1 (Id 1)", "column Level1", "REAL"}},
        {"WorldLevelReward",
         "UPDATE WorldLevelReward SET EnemyCount = NULL WHERE WorldLevel = 35;",
         {"Table WorldLevelReward", "row 15 (Id 15)", "column EnemyCount", "NULL"}},
        {"LeaderboardReward",
         "UPDATE LeaderboardReward SET Reward = 2147483648 WHERE Rank = 1;",
         {"Table LeaderboardReward", "row 1 (Id 1)", "column Reward", "2147483648", "32-bit"}},
        {"ArmoryAmmo",
         "UPDATE ArmoryAmmo SET Level2 = -2147483649 WHERE ArmoryId = 2;",
         {"Table ArmoryAmmo", "row 2 (Id 2)", "column Level2", "32-bit"}},
        {"Powerup",
         "UPDATE Powerup SET Value = 'ten' WHERE Type = 0;",
         {"Table Powerup", "row 1 (Id 1)", "column Value", "text 'ten'"}},
        {"Armory",
         "UPDATE Armory SET Id = NULL WHERE Name = 'Molotov';",
         {"Table Armory", "row 6", "column Id", "NULL"}},
        {"Armory",
         "UPDATE Armory SET Name = NULL WHERE Id = 4;",
         {"Table Armory", "row 4 (Id 4)", "column Name", "NULL"}},
        {"Powerup",
         "UPDATE Powerup SET Description = x'07' WHERE Type = 1;",
         {"Table Powerup", "row 2 (Id 2)", "column Description", "BLOB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        std::filesystem::remove(packagedPath());
        std::filesystem::copy_file(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/QuillfireDB.db", packagedPath());
        // Must come before the edit: constraints such as NOT NULL would make SQLite refuse the
        // UPDATE, and the bad value would never reach the loader. The column types stay, but
        // SQLite stores 12.5, 'ten' and a blob unconverted in these columns.
        loosenTable(c.table);
        editPackaged(c.edit);
        const std::string error = initError();
        // If the load wrongly succeeds, the error is empty and no fragment is found, so acceptance
        // fails the test as well.
        for (const char* fragment : c.expected) EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
}

TEST_F(DatabaseLoader, MissingTablesAndColumnsAreRejectedByName) {
    struct Case {
        const char* edit;
        std::vector<const char*> expected;
    };
    // A renamed column counts as absent under its old name, even though its values are still
    // there. The words "no such table" are SQLite's own.
    const std::vector<Case> cases = {
        {"DROP TABLE Powerup;", {"Table Powerup", "no such table"}},
        {"DROP TABLE Armory;", {"Table Armory", "no such table"}},
        {"ALTER TABLE ArmoryAmmo DROP COLUMN Level5;", {"Table ArmoryAmmo has no column Level5"}},
        {"ALTER TABLE WorldLevelReward RENAME COLUMN GoldPerStar TO Gold;",
         {"Table WorldLevelReward has no column GoldPerStar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        std::filesystem::remove(packagedPath());
        std::filesystem::copy_file(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/QuillfireDB.db", packagedPath());
        // The schema itself is edited here, so the table needs no loosening first.
        editPackaged(c.edit);
        const std::string error = initError();
        for (const char* fragment : c.expected) EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
}

TEST_F(DatabaseLoader, Int32LimitsAndExtraColumnsLoad) {
    loosenTable("ArmoryCost");
    // The two numbers are the exact ends of the 32-bit range and must load unchanged. The added
    // Note column is one the game does not know, and it must not disturb the others.
    editPackaged(
        "UPDATE ArmoryCost SET Level4 = 2147483647, Level5 = -2147483648 WHERE ArmoryId = 1;"
        "ALTER TABLE Armory ADD COLUMN Note TEXT;"
        "UPDATE Armory SET Note = 'starter gun' WHERE Id = 1;");
    ASSERT_EQ(initError(), "");
    // The row of ArmoryId 1 is still the first one, because loosenTable copies the rows in their
    // old order.
    const auto& cost = DatabaseQueryManager::GetArmoryCostModels().front();
    EXPECT_EQ(cost.Level4, 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the negated literal
    // would have a wider type.
    EXPECT_EQ(cost.Level5, -2147483647 - 1);
    EXPECT_EQ(DatabaseQueryManager::GetArmoryModels().front().Name, "DefaultWeapon");
}

// Two rows with the same key: the lists keep the database's order, so the row
// SQLite returns first is the one every first-match lookup finds, even when the
// later duplicate has a lower Id.
TEST_F(DatabaseLoader, DuplicateKeysKeepTheFirstRowFirst) {
    struct Case {
        const char* table;
        const char* insert;
        std::function<int()> firstMatchId;
        int expectedId;
    };
    // Does the same first-match search as the game's lookups and returns the Id of the row found,
    // or -1 when there is none.
    auto firstId = [](const auto& rows, auto matches) {
        auto it = std::find_if(rows.begin(), rows.end(), matches);
        return it == rows.end() ? -1 : it->Id;
    };
    // Every inserted row repeats an existing key but has Id 0. A list sorted by Id would put it
    // first and the lookup would return 0, so the expected 1 or 2 proves that the database's order
    // was kept.
    const std::vector<Case> cases = {
        {"Armory", "INSERT INTO Armory (Id, Name) VALUES (0, 'MachineGun');",
         [&] {
             return firstId(DatabaseQueryManager::GetArmoryModels(), [](auto& r) { return r.Name == "MachineGun"; });
         },
         2},
        {"ArmoryCost", "INSERT INTO ArmoryCost VALUES (0, 2, 0, 1, 1, 1, 1);",
         [&] { return firstId(DatabaseQueryManager::GetArmoryCostModels(), [](auto& r) { return r.ArmoryId == 2; }); },
         2},
        {"WorldLevelReward", "INSERT INTO WorldLevelReward VALUES (0, 11, 9999, 0, 0);",
         [&] {
             return firstId(DatabaseQueryManager::GetLevelRewardModels(), [](auto& r) { return r.WorldLevel == 11; });
         },
         1},
        {"LeaderboardReward", "INSERT INTO LeaderboardReward VALUES (0, 1, 99999);",
         [&] {
             return firstId(DatabaseQueryManager::GetLeaderboardRewardModels(), [](auto& r) { return r.Rank == 1; });
         },
         1},
        {"Powerup", "INSERT INTO Powerup VALUES (0, 'Big Damage', 'Much harder hits', 1, 50, 1);",
         [&] { return firstId(DatabaseQueryManager::GetPowerupModels(), [](auto& r) { return r.Type == 1; }); }, 2},
    };
    // In the rebuilt tables Id is an ordinary column, so SQLite gives the new row the next rowid
    // and returns it last. As an integer primary key, Id 0 would itself be the rowid and the row
    // would come first.
    for (const auto& c : cases) loosenTable(c.table);
    for (const auto& c : cases) editPackaged(c.insert);
    ASSERT_EQ(initError(), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(c.firstMatchId(), c.expectedId);
    }
    // Shows that the duplicate was loaded and placed at the end, and not dropped.
    EXPECT_EQ(DatabaseQueryManager::GetArmoryModels().back().Id, 0);
}

}  // namespace
