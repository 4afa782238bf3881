#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/paths.h"
#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "support/log_capture.h"
#include "support/temp_game_dir.h"

// A temporary assets directory holding a copy of the built balance database and
// an empty persistent data directory. Tests edit the packaged copy with SQL
// before calling DatabaseQueryManager::Init.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _gameDir.emplace("quillfire_database");
        std::filesystem::create_directories(root() / "assets");
        engine::Paths::setAssetsPath((root() / "assets").string());
        std::filesystem::copy_file(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/QuillfireDB.db", packagedPath());
        CaptureLog(_log);
        DatabaseManager::Close();
        DatabaseQueryManager::SetForTests({});
    }

    void TearDown() override {
        DatabaseManager::Close();
        DatabaseQueryManager::SetForTests({});
        StopCapturingLog();
        engine::Paths::reset();
        _gameDir.reset();
    }

public:
    std::string packagedPath() const { return (root() / "assets" / "QuillfireDB.db").string(); }
    std::string installedPath() const { return (_gameDir->dataDir() / "QuillfireDB.db").string(); }
    const std::filesystem::path& root() const { return _gameDir->root(); }

    static void runSql(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(result, SQLITE_OK) << message << "\n" << sql;
    }

    void editPackaged(const std::string& sql) { runSql(packagedPath(), sql); }

    // Rebuilds `table` without constraints and with `column` declared as
    // `declaredType` (the other columns keep their declarations), keeping rows
    // and their order. Values then go in exactly as written.
    void loosenTable(const std::string& table, const std::string& column = "", const std::string& declaredType = "") {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(packagedPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* info = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ");").c_str(), -1, &info, nullptr), SQLITE_OK);
        std::string columns;
        while (sqlite3_step(info) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
            if (!columns.empty()) columns += ", ";
            columns += name + " " + (name == column ? declaredType : type);
        }
        sqlite3_finalize(info);
        sqlite3_close(db);
        editPackaged("CREATE TABLE Loose (" + columns + "); INSERT INTO Loose SELECT * FROM " + table +
                     " ORDER BY rowid; DROP TABLE " + table + "; ALTER TABLE Loose RENAME TO " + table + ";");
    }

    bool logged(engine::LogLevel level, const std::string& fragment) const { return AnyLineContains(_log, level, fragment); }

    // The message of the DatabaseError that Init throws, or "" when it succeeds.
    static std::string initError() {
        try {
            DatabaseQueryManager::Init();
        } catch (const DatabaseError& error) {
            return error.what();
        }
        return "";
    }

private:
    std::optional<TempGameDir> _gameDir;
    LoggedLines _log;
};
