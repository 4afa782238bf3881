#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "game/armory/database_models.h"

struct sqlite3;

// A fault in the balance database. The message names the table and, where
// there is one, the row and the column.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One result column of a table as the database file declares it.
struct DatabaseColumn {
    std::string name;
    std::string declaredType;
};

// Owns the connection to the installed balance database and turns statements
// into records, each field filled from the result column of the same name.
class DatabaseManager {
public:
    // Replaces the installed copy in the persistent data directory with the
    // packaged one and opens it. Throws DatabaseError when any step fails.
    static void Open();

    // Each runs `query` and returns one record per result row, in the order the
    // statement returns them. An integer field must hold an INTEGER within 32
    // bits and a text field must hold TEXT; anything else (REAL, NULL, text in
    // an integer column, a missing column) throws DatabaseError naming the
    // table, the column and the row. When `columns` is given it receives the
    // statement's result columns with their declared types.
    static std::vector<ArmoryModel> GetArmoryModels(const std::string& query,
                                                    std::vector<DatabaseColumn>* columns = nullptr);
    static std::vector<BaseArmoryLevelModel> GetArmoryLevelModels(const std::string& query,
                                                                  std::vector<DatabaseColumn>* columns = nullptr);
    static std::vector<LevelRewardModel> GetLevelRewardModels(const std::string& query,
                                                              std::vector<DatabaseColumn>* columns = nullptr);
    static std::vector<LeaderboardRewardModel> GetLeaderboardRewardModels(
        const std::string& query, std::vector<DatabaseColumn>* columns = nullptr);
    static std::vector<PowerUpModel> GetPowerupModels(const std::string& query,
                                                      std::vector<DatabaseColumn>* columns = nullptr);

    // The packaged copy (read from the assets) and the installed copy.
    static std::string GetPackagedPath();
    static std::string GetInstalledPath();

    // Throws DatabaseError unless every name is a table of the file (a view, which may run
    // without end, or a missing table is refused by name).
    static void RequireTables(const std::vector<std::string>& tables);

    // Every statement stops with a DatabaseError once SQLite has run this many of its
    // progress intervals (ProgressInterval virtual machine steps each) on it.
    static constexpr int ProgressInterval = 1000;
    static constexpr int MaxProgressPerStatement = 20000;
    // Progress intervals the last statement ran (tests and tools).
    static int LastStatementProgress();

    static bool IsOpen();
    // Closes the connection; the game itself keeps it open for the whole run.
    static void Close();

private:
    static sqlite3* _connection;
};
