/*
 * Checks how the packaged database reaches the data directory when the game starts. The tests put
 * the packaged and installed files into some state, run the fixture's initError(), which gives ""
 * on success or the reason for failure, and then compare file bytes, log lines and rows read
 * through DatabaseQueryManager. The manager and the paths are shared static state, so a test that
 * changes files in a loop restores its starting point at the top of each round.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

#include "tests/armory/database_test_fixture.h"

namespace {

// Binary mode keeps the bytes untouched for comparison. A file that cannot be opened reads as "",
// so equality alone does not prove that a file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Looks up the Level2 price in the row with ArmoryId 2. The result is -1 when no such row was
// loaded, which no expected price here equals.
int machineGunUpgradePrice() {
    for (const auto& row : DatabaseQueryManager::GetArmoryCostModels()) {
        if (row.ArmoryId == 2) return row.Level2;
    }
    return -1;
}

class DatabaseInstall : public DatabaseFixture {};

// Whatever an earlier run left in the data directory, the start installs the
// packaged copy byte for byte and reads from it.
TEST_F(DatabaseInstall, StaleInstalledCopyIsReplacedAtStart) {
    struct Case {
        const char* name;
        std::function<void(DatabaseInstall&)> leaveBehind;
    };
    const std::vector<Case> cases = {
        {"altered copy",
         [](DatabaseInstall& t) {
             std::filesystem::copy_file(t.packagedPath(), t.installedPath());
             // Both edits would show in the checks below: a price of 1 instead of 250, and no
             // power-ups instead of three.
             runSql(t.installedPath(), "UPDATE ArmoryCost SET Level2 = 1 WHERE ArmoryId = 2; DELETE FROM Powerup;");
         }},
        {"copy with an extra table",
         [](DatabaseInstall& t) {
             std::filesystem::copy_file(t.packagedPath(), t.installedPath());
             runSql(t.installedPath(), "CREATE TABLE Cheats (Gold INTEGER);");
         }},
        {"not a database", [](DatabaseInstall& t) { writeFile(t.installedPath(), "garbage that is no database"); }},
        {"empty file", [](DatabaseInstall& t) { writeFile(t.installedPath(), ""); }},
        {"journal and log beside it",
         [](DatabaseInstall& t) {
             std::filesystem::copy_file(t.packagedPath(), t.installedPath());
             // SQLite looks for these two names beside a database file, so leftovers from an
             // earlier run could be taken as belonging to the new copy.
             writeFile(t.installedPath() + "-journal", "stale journal");
             writeFile(t.installedPath() + "-wal", "stale log");
         }},
    };
    // Read once before the loop, since the packaged file stays the same for every case.
    const std::string packaged = readFile(packagedPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseManager::Close();
        // The cases use copy_file, which throws when its target exists, so the previous round's
        // file has to go first. Removing a name that is not there is no error.
        for (const char* suffix : {"", "-journal", "-wal"}) std::filesystem::remove(installedPath() + suffix);
        c.leaveBehind(*this);

        ASSERT_EQ(initError(), "");
        EXPECT_EQ(readFile(installedPath()), packaged);
        EXPECT_FALSE(std::filesystem::exists(installedPath() + "-journal"));
        EXPECT_FALSE(std::filesystem::exists(installedPath() + "-wal"));
        EXPECT_EQ(machineGunUpgradePrice(), 250);
        EXPECT_EQ(DatabaseQueryManager::GetPowerupModels().size(), 3u);
        EXPECT_TRUE(logged(engine::LogLevel::Info, "Database written"));
    }
}

TEST_F(DatabaseInstall, InstallFailuresStopInitWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(DatabaseInstall&)> breakIt;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"packaged copy missing", [](DatabaseInstall& t) { std::filesystem::remove(t.packagedPath()); },
         "packaged database"},
        {"packaged copy is not a database", [](DatabaseInstall& t) { writeFile(t.packagedPath(), "not sqlite"); },
         "Table Armory cannot be read"},
        {"packaged copy is empty", [](DatabaseInstall& t) { writeFile(t.packagedPath(), ""); },
         "Table Armory cannot be read: no such table: Armory"},
        {"data directory unusable",
         [](DatabaseInstall& t) {
             // A plain file stands where a parent directory is needed, so "data" cannot be created
             // beneath it.
             writeFile((t.root() / "blocker").string(), "a file, not a directory");
             engine::Paths::setPersistentDataPath((t.root() / "blocker" / "data").string());
         },
         "cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case, which may have deleted or overwritten the packaged file or
        // redirected the data path.
        std::filesystem::remove(packagedPath());
        std::filesystem::copy_file(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/QuillfireDB.db", packagedPath());
        engine::Paths::setPersistentDataPath((root() / "data").string());
        c.breakIt(*this);
        // The streamed initError() runs only when the expectation fails, so a passing case starts
        // the database once.
        EXPECT_NE(initError().find(c.expected), std::string::npos) << initError();
    }
}

// The stale copy goes even when the packaged one cannot be installed, so a
// failed start never runs on an earlier run's data.
TEST_F(DatabaseInstall, StaleCopyIsRemovedWhenThePackagedOneIsMissing) {
    std::filesystem::copy_file(packagedPath(), installedPath());
    std::filesystem::remove(packagedPath());
    EXPECT_NE(initError(), "");
    EXPECT_FALSE(std::filesystem::exists(installedPath()));
    EXPECT_FALSE(DatabaseManager::IsOpen());
}

TEST_F(DatabaseInstall, SecondInitInstallsAgainAndReplacesEveryList) {
    ASSERT_EQ(initError(), "");
    editPackaged(
        "UPDATE ArmoryCost SET Level2 = 275 WHERE ArmoryId = 2; DELETE FROM LeaderboardReward WHERE Rank > 5;");
    // The second start runs without an explicit Close. The new price and the shortened list show
    // that rows are replaced, not added to those of the first start.
    ASSERT_EQ(initError(), "");
    EXPECT_EQ(machineGunUpgradePrice(), 275);
    EXPECT_EQ(DatabaseQueryManager::GetLeaderboardRewardModels().size(), 5u);
}

}  // namespace

namespace {

class DatabaseReinstall : public DatabaseFixture {};

// A copy identical to the packaged one is kept as it is: the start neither removes nor rewrites it.
TEST_F(DatabaseReinstall, IdenticalInstalledCopyIsNotWrittenAgain) {
    ASSERT_EQ(initError(), "");
    DatabaseManager::Close();
    // The inode number identifies the file behind the name. A byte comparison alone could not tell
    // a kept file from an equal one written in its place.
    const auto inodeOf = [](const std::string& path) {
        struct stat info{};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inodeOf(installedPath());
    // A failed stat gives 0, so without this check two missing files would count as the same file.
    ASSERT_NE(before, 0u);

    ASSERT_EQ(initError(), "");
    EXPECT_EQ(inodeOf(installedPath()), before);
    EXPECT_EQ(readFile(installedPath()), readFile(packagedPath()));
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Database already installed"));
    EXPECT_EQ(machineGunUpgradePrice(), 250);
}

}  // namespace
