// A packaged database that would pay a negative reward or never finish a read is refused at
// start-up with one reason; how long a read may run is counted in SQLite's progress steps.
#include <gtest/gtest.h>

#include "game/app/boot/game_start_up_services.h"
#include "game/armory/database_content_check.h"
#include "tests/armory/database_test_fixture.h"

namespace {

// Adds start-up through GameStartUpServices to the fixture, so the refusals are checked on the
// path the game itself takes.
class DatabaseBounds : public DatabaseFixture {
protected:
    // The reason start-up gives for the database, or "" when it comes up.
    static std::string startUpError() {
        // Only DatabaseError becomes text here; an exception of another type passes through and
        // fails the test.
        try {
            GameStartUpServices().InitDatabase();
        } catch (const DatabaseError& error) {
            return error.what();
        }
        return "";
    }
};

// The recursive step has no WHERE or LIMIT, so n yields 1, 2, 3 and so on without end. The
// trailing space lets a SELECT be appended directly.
constexpr const char* kEndlessRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";

TEST_F(DatabaseBounds, DatabasesThatWouldPayWrongOrNeverFinishAreRefusedAtStartWithinTheStepBound) {
    struct Case {
        const char* name;
        std::string edit;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"negative reward", "UPDATE WorldLevelReward SET GoldPerStar = -1000000 WHERE WorldLevel = 11;",
         "Balance database table WorldLevelReward, row WorldLevel 11: GoldPerStar is -1000000"},
        {"recursive view",
         std::string("DROP TABLE Powerup; CREATE VIEW Powerup AS ") + kEndlessRows +
             "SELECT i AS Id, 'Plus' AS Name, 'More' AS Description, 0 AS Type, 1 AS Value, 1 AS Cost FROM n;",
         "Table Powerup is a view, not a table"},
        {"plain view over a table",
         "ALTER TABLE Armory RENAME TO ArmoryRows; CREATE VIEW Armory AS SELECT * FROM ArmoryRows;",
         "Table Armory is a view, not a table"},
        {"missing table", "DROP TABLE LeaderboardReward;", "Table LeaderboardReward cannot be read: no such table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits the packaged file, so the database is closed and a fresh copy laid down
        // first; otherwise one case's dropped table would still be missing in the next.
        DatabaseManager::Close();
        std::filesystem::remove(packagedPath());
        std::filesystem::copy_file(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/QuillfireDB.db", packagedPath());
        editPackaged(c.edit);

        const std::string error = startUpError();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The refusal itself has to stay within the bound: an endless view must be turned down
        // without being read to exhaustion.
        EXPECT_LE(DatabaseManager::LastStatementProgress(), DatabaseManager::MaxProgressPerStatement);
    }
}

TEST_F(DatabaseBounds, AStatementThatRunsOnIsStoppedAtTheBoundWithTheTableNamed) {
    // The database must be up first, so that the error caught below comes from the endless
    // statement and not from start-up.
    ASSERT_EQ(initError(), "");
    try {
        DatabaseManager::GetPowerupModels(
            std::string(kEndlessRows) +
            "SELECT i AS Id, 'Plus' AS Name, 'More' AS Description, 0 AS Type, 1 AS Value, 1 AS Cost FROM n;");
        FAIL() << "the endless statement returned";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot be read"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("was stopped"), std::string::npos) << error.what();
    }
    // The step that breaks the bound is counted too, hence exactly one more than the maximum.
    EXPECT_EQ(DatabaseManager::LastStatementProgress(), DatabaseManager::MaxProgressPerStatement + 1);
}

TEST_F(DatabaseBounds, ThePackagedTablesLoadWellInsideTheBound) {
    ASSERT_EQ(initError(), "");
    // Less than a hundredth of the bound leaves room for the tables to grow before the limit could
    // refuse real data.
    EXPECT_LT(DatabaseManager::LastStatementProgress(), DatabaseManager::MaxProgressPerStatement / 100);
}

}  // namespace
