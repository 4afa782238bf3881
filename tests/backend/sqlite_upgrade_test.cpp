/*
 * Opens a database in an older table layout through the current storage code, then checks that its
 * rows survive and that equal scores rank by who reached them first. The old file is written with
 * plain SQLite calls and closed before the storage opens it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "services/backend/backend_storage.h"
#include "support/temp_folder.h"

namespace {

// A backend database from before statistics remembered when their value was reached.
void WriteOlderDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Both players hold 40 and were created at time 0, so among the stored account fields only the
    // serial tells which is older.
    const char* older = R"(
CREATE TABLE accounts (player_id TEXT PRIMARY KEY, display_name TEXT NOT NULL DEFAULT '',
                       created_at INTEGER NOT NULL, serial INTEGER NOT NULL);
CREATE TABLE statistics (player_id TEXT NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL,
                         PRIMARY KEY (player_id, name));
INSERT INTO accounts VALUES ('P1', 'Ann', 0, 1), ('P2', 'Bo', 0, 2);
INSERT INTO statistics VALUES ('P1', 'EnemyKills', 40), ('P2', 'EnemyKills', 40);
)";
    EXPECT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(SqliteStorageUpgrade, AnOlderDatabaseKeepsItsBoardsAndTiesGoToWhoReachesAValueFirst) {
    TempFolder folder{"quillfire_backend_upgrade"};
    const std::string file = (folder.path() / "backend.db").string();
    WriteOlderDatabase(file);
    auto storage = services::OpenSqliteStorage(file);

    auto board = storage->GetLeaderboard("EnemyKills", 0, 10);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].playerId, "P1");  // kept values tie by the older account

    // P1 reaches 50 first and P2 second, so P1's repeat must not move it behind P2.
    storage->UpdateStatistics("P1", {{"EnemyKills", 50}});
    storage->UpdateStatistics("P2", {{"EnemyKills", 50}});
    storage->UpdateStatistics("P1", {{"EnemyKills", 50}});  // the same value keeps its place
    board = storage->GetLeaderboard("EnemyKills", 0, 10);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].playerId, "P1");

    // Dropping to 49 gives up the place: the return to 50 counts as a new arrival, and P2, who
    // held 50 throughout, moves ahead.
    storage->UpdateStatistics("P1", {{"EnemyKills", 49}});
    storage->UpdateStatistics("P1", {{"EnemyKills", 50}});  // reached again, now after Bo
    board = storage->GetLeaderboard("EnemyKills", 0, 10);
    EXPECT_EQ(board[0].playerId, "P2");
}

}  // namespace
