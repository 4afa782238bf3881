#pragma once
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "services/backend/backend_storage.h"
#include "services/common/secure_token.h"
#include "support/temp_folder.h"

// The storages the suite runs on. PostgreSQL comes from QUILLFIRE_TEST_POSTGRES (libpq keywords,
// "host=127.0.0.1 port=N user=U", as scripts/test.sh exports for the cluster it starts); each
// test gets a database of its own. Without it the PostgreSQL cases fail, unless
// QUILLFIRE_ALLOW_NO_POSTGRES=1 lets them skip (a developer's machine without the cluster).
enum class StorageKind { Sqlite, Postgres };

inline std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info) {
    return info.param == StorageKind::Sqlite ? "Sqlite" : "Postgres";
}

// Makes and drops one throwaway PostgreSQL database.
class ThrowawayPostgresDatabase {
public:
    explicit ThrowawayPostgresDatabase(std::string server) : _server(std::move(server)) {
        _name = "quillfire_test_" + services::NewSecureToken(6);
        Admin("CREATE DATABASE " + _name);
    }
    ~ThrowawayPostgresDatabase() {
        try {
            Admin("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
        } catch (...) {
        }
    }
    std::string Url() const { return _server + " dbname=" + _name; }

private:
    void Admin(const std::string& sql) const {
        PGconn* connection = PQconnectdb((_server + " dbname=postgres").c_str());
        if (PQstatus(connection) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(connection);
            PQfinish(connection);
            throw std::runtime_error("cannot reach the test PostgreSQL server: " + message);
        }
        PGresult* result = PQexec(connection, sql.c_str());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        PQfinish(connection);
        if (!ok) throw std::runtime_error(message);
    }
    std::string _server;
    std::string _name;
};

// Where the PostgreSQL half of the suite connects; empty after a skip or failure was reported.
inline std::string TestPostgresServer() {
    const char* server = std::getenv("QUILLFIRE_TEST_POSTGRES");
    return server ? server : "";
}
inline bool PostgresMaySkip() {
    const char* allow = std::getenv("QUILLFIRE_ALLOW_NO_POSTGRES");
    return allow && std::string(allow) == "1";
}

// A fresh storage of the test's kind.
class StorageTest : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        if (GetParam() == StorageKind::Sqlite) {
            storage = services::OpenSqliteStorage((folder.path() / "backend.db").string());
            return;
        }
        const std::string server = TestPostgresServer();
        if (server.empty()) {
            if (PostgresMaySkip()) GTEST_SKIP() << "QUILLFIRE_TEST_POSTGRES is not set";
            FAIL() << "QUILLFIRE_TEST_POSTGRES is not set: scripts/test.sh starts a PostgreSQL cluster and sets it "
                      "(QUILLFIRE_ALLOW_NO_POSTGRES=1 skips these cases)";
        }
        database = std::make_unique<ThrowawayPostgresDatabase>(server);
        storage = services::OpenPostgresStorage(database->Url());
    }
    // Another storage on the same database (a second backend process).
    std::unique_ptr<services::IBackendStorage> openAgain() {
        if (GetParam() == StorageKind::Sqlite) return services::OpenSqliteStorage((folder.path() / "backend.db").string());
        return services::OpenPostgresStorage(database->Url());
    }

    TempFolder folder{"quillfire_backend"};
    std::unique_ptr<ThrowawayPostgresDatabase> database;
    std::unique_ptr<services::IBackendStorage> storage;
};
