/*
 * Tests the content check that runs after the balance database has loaded. A test edits the
 * packaged copy with SQL, loads it through initError, then compares the list from
 * CheckDatabaseContent with the exception from VerifyDatabaseContent. The order matters: the check
 * works on the lists that Init filled, so an edit made after loading would not reach them.
 * Table-driven tests start each case from a new copy, which keeps every case down to one problem.
 */
#include <gtest/gtest.h>

#include "game/app/database/database_content_check.h"
#include "tests/app/database/database_test_fixture.h"

namespace {

// Joins the problems one per line for use as failure text, so a failed count also shows what was
// reported.
std::string describeAll(const std::vector<DatabaseProblem>& problems) {
    std::string text;
    for (const auto& problem : problems) text += DescribeDatabaseProblem(problem) + "\n";
    return text;
}

class DatabaseContent : public DatabaseFixture {
protected:
    // The fixture's SetUp runs once per test and not once per case, so loops call this to undo the
    // previous edit. The old file has to go first, because copy_file without options fails when
    // the target exists.
    void freshPackagedCopy() {
        std::filesystem::remove(packagedPath());
        std::filesystem::copy_file(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/QuillfireDB.db", packagedPath());
    }
};

TEST_F(DatabaseContent, PackagedDatabasePasses) {
    // Loading comes first and must succeed; otherwise the check would run on the empty lists left
    // by SetUp and report problems that have nothing to do with the file.
    ASSERT_EQ(initError(), "");
    const auto problems = CheckDatabaseContent();
    EXPECT_TRUE(problems.empty()) << describeAll(problems);
    EXPECT_NO_THROW(VerifyDatabaseContent());
    // The counts fit together: ids 1 to 7 are weapons and grenades and 8 to 23 are gear, which has
    // damage and cost rows but no ammunition, hence 23 against 7. The 15 reward rows are three
    // worlds of five stages.
    EXPECT_EQ(DatabaseQueryManager::GetArmoryModels().size(), 23u);
    EXPECT_EQ(DatabaseQueryManager::GetArmoryDamageModels().size(), 23u);
    EXPECT_EQ(DatabaseQueryManager::GetArmoryCostModels().size(), 23u);
    EXPECT_EQ(DatabaseQueryManager::GetArmoryAmmoModels().size(), 7u);
    EXPECT_EQ(DatabaseQueryManager::GetLevelRewardModels().size(), 15u);
    EXPECT_EQ(DatabaseQueryManager::GetLeaderboardRewardModels().size(), 10u);
    EXPECT_EQ(DatabaseQueryManager::GetPowerupModels().size(), 3u);
}

// One SQL edit and the single problem it must cause. Table and row are compared whole, the message
// only as a fragment.
struct ProblemCase {
    const char* edit;
    const char* table;
    const char* row;
    const char* message;
};

// Each edit breaks exactly one thing the game looks up; the check names that
// table and row and nothing else, and start-up is refused with the same words.
void expectSingleProblem(DatabaseContent& test, const ProblemCase& c) {
    SCOPED_TRACE(c.edit);
    // An ASSERT in this helper leaves only the helper, so the loop in the calling test still goes
    // on to its next case.
    ASSERT_EQ(DatabaseFixture::initError(), "");
    const auto problems = CheckDatabaseContent();
    // Must stop here on any other count, since the lines below index the first problem.
    ASSERT_EQ(problems.size(), 1u) << describeAll(problems);
    EXPECT_EQ(problems[0].table, c.table);
    EXPECT_EQ(problems[0].row, c.row);
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;

    try {
        VerifyDatabaseContent();
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test by itself.
        ADD_FAILURE() << "start-up accepted the broken database";
    } catch (const DatabaseError& error) {
        // With a single problem the exception text equals its description exactly; a count is
        // appended only when there are more.
        EXPECT_EQ(std::string(error.what()), DescribeDatabaseProblem(problems[0]));
        EXPECT_NE(std::string(error.what()).find(c.table), std::string::npos);
        EXPECT_NE(std::string(error.what()).find(c.row), std::string::npos);
    }
    (void)test;
}

TEST_F(DatabaseContent, DeletedRowIsNamed) {
    // The UPDATE cases leave the number of rows unchanged and move a key away. Turning WorldLevel
    // 25 into 26 is reported as world 2, stage 5 having no row, while the surplus 26 adds no
    // problem of its own. The same goes for ArmoryId 99 and for Powerup type 3. The name
    // 'machinegun' shows that names are matched with case.
    const std::vector<ProblemCase> cases = {
        {"DELETE FROM Armory WHERE Name = 'ShotGun';", "Armory", "Name ShotGun", "no row"},
        {"DELETE FROM Armory WHERE Name = 'GasMaskFeet';", "Armory", "Name GasMaskFeet", "no row"},
        {"DELETE FROM ArmoryDamage WHERE ArmoryId = 11;", "ArmoryDamage", "ArmoryId 11 (GasMaskHead)", "no row"},
        {"DELETE FROM ArmoryCost WHERE ArmoryId = 1;", "ArmoryCost", "ArmoryId 1 (DefaultWeapon)", "no row"},
        {"DELETE FROM ArmoryAmmo WHERE ArmoryId = 7;", "ArmoryAmmo", "ArmoryId 7 (LandMine)", "no row"},
        {"DELETE FROM ArmoryAmmo WHERE ArmoryId = 4;", "ArmoryAmmo", "ArmoryId 4 (GrenadeLauncher)", "no row"},
        {"DELETE FROM WorldLevelReward WHERE WorldLevel = 11;", "WorldLevelReward", "WorldLevel 11",
         "world 1, stage 1"},
        {"DELETE FROM WorldLevelReward WHERE WorldLevel = 35;", "WorldLevelReward", "WorldLevel 35",
         "world 3, stage 5"},
        {"UPDATE WorldLevelReward SET WorldLevel = 26 WHERE WorldLevel = 25;", "WorldLevelReward", "WorldLevel 25",
         "world 2, stage 5"},
        {"DELETE FROM LeaderboardReward WHERE Rank = 10;", "LeaderboardReward", "Rank 10", "no row"},
        {"DELETE FROM LeaderboardReward WHERE Rank = 1;", "LeaderboardReward", "Rank 1", "no row"},
        {"DELETE FROM Powerup WHERE Type = 2;", "Powerup", "Type 2 (PlusLife)", "no row"},
        {"UPDATE Powerup SET Type = 3 WHERE Type = 0;", "Powerup", "Type 0 (PlusHealth)", "no row"},
        {"UPDATE Armory SET Name = 'machinegun' WHERE Id = 2;", "Armory", "Name MachineGun", "no row"},
        {"UPDATE ArmoryDamage SET ArmoryId = 99 WHERE ArmoryId = 5;", "ArmoryDamage", "ArmoryId 5 (DefaultGrenade)",
         "no row"},
    };
    for (const auto& c : cases) {
        // Without a new copy the earlier deletions would pile up and the second case would already
        // report two problems.
        freshPackagedCopy();
        editPackaged(c.edit);
        expectSingleProblem(*this, c);
    }
}

TEST_F(DatabaseContent, UnusableValuesAreNamed) {
    // What counts as usable depends on the kind. Ammunition of 0 or -1 is refused for grenades and
    // MachineGun, yet DefaultWeapon is refused for holding 30. Damage of 0 is refused for a
    // weapon, and a life bonus of -1 for gear. The gear edits touch only the columns the game
    // reads, Level1 of damage and Level2 of cost.
    const std::vector<ProblemCase> cases = {
        {"UPDATE ArmoryAmmo SET Level3 = 30 WHERE ArmoryId = 1;", "ArmoryAmmo", "ArmoryId 1 (DefaultWeapon)",
         "Level3 is 30"},
        {"UPDATE ArmoryAmmo SET Level1 = 0 WHERE ArmoryId = 5;", "ArmoryAmmo", "ArmoryId 5 (DefaultGrenade)",
         "Level1 is 0"},
        {"UPDATE ArmoryAmmo SET Level5 = -1 WHERE ArmoryId = 6;", "ArmoryAmmo", "ArmoryId 6 (Molotov)", "Level5 is -1"},
        {"UPDATE ArmoryAmmo SET Level2 = 0 WHERE ArmoryId = 2;", "ArmoryAmmo", "ArmoryId 2 (MachineGun)",
         "Level2 is 0"},
        {"UPDATE ArmoryDamage SET Level5 = 0 WHERE ArmoryId = 3;", "ArmoryDamage", "ArmoryId 3 (ShotGun)",
         "Level5 is 0"},
        {"UPDATE ArmoryDamage SET Level1 = -1 WHERE ArmoryId = 15;", "ArmoryDamage", "ArmoryId 15 (GasMaskBody)",
         "life bonus"},
        {"UPDATE ArmoryCost SET Level4 = -900 WHERE ArmoryId = 2;", "ArmoryCost", "ArmoryId 2 (MachineGun)",
         "Level4 is -900"},
        {"UPDATE ArmoryCost SET Level2 = -600 WHERE ArmoryId = 9;", "ArmoryCost", "ArmoryId 9 (SummerMaleHead)",
         "Level2 is -600"},
        {"UPDATE WorldLevelReward SET GoldPerStar = -5 WHERE WorldLevel = 23;", "WorldLevelReward", "WorldLevel 23",
         "GoldPerStar is -5"},
        {"UPDATE WorldLevelReward SET PrisonerCount = -1 WHERE WorldLevel = 12;", "WorldLevelReward", "WorldLevel 12",
         "PrisonerCount"},
        {"UPDATE LeaderboardReward SET Reward = -700 WHERE Rank = 10;", "LeaderboardReward", "Rank 10", "Reward"},
        {"UPDATE Powerup SET Value = 0 WHERE Type = 1;", "Powerup", "Type 1 (PlusDamage)", "Value is 0"},
        {"UPDATE Powerup SET Cost = -1 WHERE Type = 2;", "Powerup", "Type 2 (PlusLife)", "Cost"},
    };
    for (const auto& c : cases) {
        freshPackagedCopy();
        editPackaged(c.edit);
        expectSingleProblem(*this, c);
    }
}

// Gear reads only the life bonus and the price; its other level columns may hold anything.
TEST_F(DatabaseContent, LevelsThatAreNeverReadAreNotChecked) {
    // Ids 20 and 21 are gear, and id 4 is a weapon. Its Level1 cost is never read either, because
    // the price at level 1 already comes from Level2.
    editPackaged(
        "UPDATE ArmoryCost SET Level1 = -1, Level3 = -1, Level5 = -1 WHERE ArmoryId = 20;"
        "UPDATE ArmoryDamage SET Level2 = -1, Level5 = -3 WHERE ArmoryId = 21;"
        "UPDATE ArmoryCost SET Level1 = -50 WHERE ArmoryId = 4;");
    // Negative numbers are valid 32-bit integers, so the loader accepts them and only the content
    // check could object.
    ASSERT_EQ(initError(), "");
    const auto problems = CheckDatabaseContent();
    EXPECT_TRUE(problems.empty()) << describeAll(problems);
}

// A column declared with a type that does not keep integers (or text) would let
// a later edit of the SQL source slip in a value the loader refuses.
TEST_F(DatabaseContent, ColumnsDeclaredWithTheWrongTypeAreNamed) {
    struct Case {
        const char* table;
        const char* column;
        const char* declaredType;
        const char* message;
    };
    // An empty type makes SQLite declare the column with no type at all, which has its own wording
    // in the message. INT is refused for a text column even though the names stored in it remain
    // text.
    const std::vector<Case> cases = {
        {"ArmoryCost", "Level4", "NUMERIC", "column Level4 is declared as NUMERIC; it must be declared INTEGER"},
        {"WorldLevelReward", "GoldPerStar", "",
         "column GoldPerStar is declared without a type; it must be declared INTEGER"},
        {"Armory", "Name", "INT", "column Name is declared as INT; it must be declared TEXT"},
        {"Powerup", "Description", "BLOB", "column Description is declared as BLOB; it must be declared TEXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        freshPackagedCopy();
        loosenTable(c.table, c.column, c.declaredType);
        // The load must still succeed: SQLite keeps the whole numbers and names unchanged under
        // these declarations, so the declaration is the only thing wrong.
        ASSERT_EQ(initError(), "");
        const auto problems = CheckDatabaseContent();
        ASSERT_EQ(problems.size(), 1u) << describeAll(problems);
        EXPECT_EQ(problems[0].table, c.table);
        // The row is empty because the problem belongs to the column as a whole.
        EXPECT_EQ(problems[0].row, "");
        EXPECT_EQ(problems[0].message, c.message);
    }
}

TEST_F(DatabaseContent, EveryProblemIsLoggedAndTheFirstStopsStartUp) {
    // Removing Molotov's identity row leaves its damage, cost and ammunition rows behind. They are
    // not reported separately, so the two deletions make exactly two problems.
    editPackaged("DELETE FROM Armory WHERE Name = 'Molotov'; DELETE FROM WorldLevelReward WHERE WorldLevel = 35;");
    ASSERT_EQ(initError(), "");
    try {
        VerifyDatabaseContent();
        FAIL() << "start-up accepted the broken database";
    } catch (const DatabaseError& error) {
        // Armory is checked before WorldLevelReward, so Molotov is named and the other problem
        // appears only as the count. The log lines below are where the full list can be read.
        EXPECT_EQ(std::string(error.what()),
                  "Balance database table Armory, row Name Molotov: no row for this item kind (and 1 more)");
    }
    EXPECT_TRUE(logged(engine::LogLevel::Error, "table Armory, row Name Molotov"));
    EXPECT_TRUE(logged(engine::LogLevel::Error, "table WorldLevelReward, row WorldLevel 35"));
}

// Lists handed over without a file are checked the same way, minus the column declarations.
TEST_F(DatabaseContent, ListsGivenDirectlyAreChecked) {
    ASSERT_EQ(initError(), "");
    // The members are filled by position, so this order must follow the declaration of
    // DatabaseTables. The lists loaded from the good file are reused, and the powerups are left
    // empty.
    DatabaseTables tables{DatabaseQueryManager::GetArmoryModels(),
                          DatabaseQueryManager::GetArmoryCostModels(),
                          DatabaseQueryManager::GetArmoryDamageModels(),
                          DatabaseQueryManager::GetArmoryAmmoModels(),
                          DatabaseQueryManager::GetLevelRewardModels(),
                          DatabaseQueryManager::GetLeaderboardRewardModels(),
                          {},
                          {}};
    DatabaseQueryManager::SetForTests(tables);
    const auto problems = CheckDatabaseContent();
    // An empty list is reported once for each powerup type the game looks up, 0, 1 and 2, and not
    // once for the table.
    ASSERT_EQ(problems.size(), 3u) << describeAll(problems);
    for (const auto& problem : problems) EXPECT_EQ(problem.table, "Powerup");
}

TEST(StageRewardKey, IsTheWorldDigitsFollowedByTheStageDigits) {
    struct Case {
        int world;
        int stage;
        int key;
    };
    // The last two cases tell joining digits apart from world*10+stage: world 1, stage 12 gives
    // 112, where the sum would give 22.
    for (const auto& c : std::vector<Case>{{1, 1, 11}, {2, 3, 23}, {3, 5, 35}, {1, 12, 112}, {10, 2, 102}}) {
        EXPECT_EQ(StageRewardKey(c.world, c.stage), c.key) << c.world << "-" << c.stage;
    }
}

}  // namespace
