/*
 * Stores accounts, logins, sessions, player data, statistics, title data and social tokens in one
 * SQLite file behind the IBackendStorage interface. All calls that touch the database share one
 * connection and go through Locked or Transaction, which hold the same mutex until the work is
 * done. Inside, short-lived Statement objects are prepared, bound in order, stepped and read, and
 * are finalized before the lock is released. SQLite failures reach the caller as
 * std::runtime_error. Opening the storage also creates missing tables and upgrades older ones, so
 * the methods can rely on the full schema.
 */
#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "services/backend/backend_storage.h"

namespace services {
namespace {

// Runs on every open. IF NOT EXISTS leaves a present table as it is, so a change to a column list
// here does not reach existing databases and needs an ALTER of its own. The reached column of
// statistics is absent from this text, so a new database gains it by the same ALTER as an old one.
// The index matches the leaderboard query, which filters on name and sorts by value downwards.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (player_id TEXT PRIMARY KEY, display_name TEXT NOT NULL DEFAULT '',
                                     created_at INTEGER NOT NULL, serial INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS logins (kind TEXT NOT NULL, external_id TEXT NOT NULL, player_id TEXT NOT NULL,
                                   PRIMARY KEY (kind, external_id));
CREATE TABLE IF NOT EXISTS sessions (ticket_digest TEXT PRIMARY KEY, player_id TEXT NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_data (player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
                                      updated_at INTEGER NOT NULL, PRIMARY KEY (player_id, key));
CREATE TABLE IF NOT EXISTS statistics (player_id TEXT NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL,
                                       PRIMARY KEY (player_id, name));
CREATE INDEX IF NOT EXISTS statistics_by_value ON statistics (name, value DESC);
CREATE TABLE IF NOT EXISTS title_data (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_tokens (token_digest TEXT PRIMARY KEY, user_id TEXT NOT NULL, expires_at INTEGER NOT NULL);
)";

// Databases made before a statistic remembered when its value was reached gain the column.
constexpr const char* kStatisticsReachedColumn = "ALTER TABLE statistics ADD COLUMN reached INTEGER NOT NULL DEFAULT 0";

// One prepared statement with its parameters bound in order.
class Statement {
public:
    // When preparation fails SQLite leaves the statement null, so throwing here, where the
    // destructor will not run, leaks nothing.
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) Fail("prepare");
    }
    // Finalizing also ends a read that was not stepped to its end, such as a lookup that stops
    // after one row.
    ~Statement() { sqlite3_finalize(_statement); }
    // Calls must follow the order of the question marks in the SQL. Parameters count from 1, hence
    // the increment before use. SQLITE_TRANSIENT makes SQLite take its own copy, so the string may
    // be gone before the statement is stepped.
    Statement& Bind(const std::string& text) {
        Check(sqlite3_bind_text(_statement, ++_bound, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        Check(sqlite3_bind_int64(_statement, ++_bound, value));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        // The first call executes the statement, so a write takes effect here and not when it is
        // bound. A lock still held by another connection after the busy timeout also ends in the
        // exception.
        const int result = sqlite3_step(_statement);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) Fail("step");
        return false;
    }
    // For statements whose rows, if there are any, are not wanted.
    void Run() {
        while (Step()) {
        }
    }
    // Columns count from 0, unlike parameters. The pointer is valid only until the next step or
    // finalize, so the text is copied. Taking the length from SQLite keeps embedded zero bytes,
    // and a NULL column reads as an empty string.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text ? std::string(text, sqlite3_column_bytes(_statement, column)) : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }

private:
    void Check(int result) {
        if (result != SQLITE_OK) Fail("bind");
    }
    // sqlite3_errmsg describes the latest call on the connection, so this has to run before any
    // other call uses it. The storage's mutex keeps other threads from getting in between.
    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string("SQLite ") + what + ": " + sqlite3_errmsg(_db));
    }
    // Borrowed from the storage, which must outlive the statement.
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
    int _bound = 0;
};

class SqliteStorage : public IBackendStorage {
    // Takes several statements separated by semicolons but no parameters, so it serves fixed SQL
    // only. It takes no lock itself.
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied first because the buffer belongs to SQLite and is freed on the
            // next line.
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("SQLite: " + message);
        }
    }
    // The mutex is not recursive: work that calls another public method of the storage, or
    // Transaction, would deadlock. A single statement needs no more than this, since SQLite
    // commits it on its own.
    template <class F>
    auto Locked(F&& work) {
        std::lock_guard lock(_mutex);
        return work();
    }
    // Commits when work returns and rolls back when it throws, so a group of writes is stored
    // whole or not at all. The result is held in a variable across the COMMIT, so work must return
    // a value; callers with nothing to report return 0. As with Locked, work must not call back
    // into a locking method.
    template <class F>
    auto Transaction(F&& work) {
        std::lock_guard lock(_mutex);
        // IMMEDIATE takes the write lock at once, so what work reads cannot be changed by another
        // process before it writes. It stands outside the try because a failed BEGIN leaves
        // nothing to roll back.
        Exec("BEGIN IMMEDIATE");
        try {
            auto result = work();
            Exec("COMMIT");
            return result;
        } catch (...) {
            // Called directly instead of through Exec, so a failing ROLLBACK cannot replace the
            // exception being passed on. A failed COMMIT comes here too.
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }


    // The table name becomes part of the SQL text, so it must be a plain constant name. The column
    // name is compared exactly, including case.
    bool HasColumn(const std::string& table, const std::string& column) {
        Statement columns(_db, ("SELECT name FROM pragma_table_info('" + table + "')").c_str());
        while (columns.Step()) {
            if (columns.Text(0) == column) return true;
        }
        return false;
    }

public:
    explicit SqliteStorage(const std::string& file) : _file(file) {
        if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails. It carries the
            // reason and still has to be closed, so the message is read before the close.
            const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw std::runtime_error("Cannot open the backend database " + file + ": " + message);
        }
        // Waits up to 5000 ms for another connection's lock instead of failing at once. It is set
        // first so that the setup statements below wait too.
        sqlite3_busy_timeout(_db, 5000);
        // WAL lets readers in other connections go on during a write. With NORMAL, a power loss
        // may drop the latest commits but leaves the database consistent.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        Exec(kSchema);
        // Must follow kSchema, which makes sure the table exists. The check is needed because
        // SQLite reports an error when a column is added twice. Existing rows start with reached
        // 0.
        if (!HasColumn("statistics", "reached")) Exec(kStatisticsReachedColumn);
    }
    // sqlite3_close refuses while statements are open; each Statement lives only within one call,
    // so none is left by now.
    ~SqliteStorage() override { sqlite3_close(_db); }

    // A known login returns its player and false, and newPlayerId goes unused. An unknown login
    // returns a default AccountLogin when create is false, otherwise newPlayerId and true. Lookup
    // and inserts share one transaction, so two simultaneous first logins cannot both create an
    // account.
    AccountLogin FindOrCreateAccount(const std::string& kind, const std::string& externalId, const std::string& newPlayerId,
                                     bool create, std::int64_t now) override {
        return Transaction([&] {
            Statement find(_db, "SELECT player_id FROM logins WHERE kind = ? AND external_id = ?");
            find.Bind(kind).Bind(externalId);
            if (find.Step()) return AccountLogin{find.Text(0), false};
            if (!create) return AccountLogin{};
            // Gives the first account serial 1; after serials 1, 2 and 3 the next is 4. The
            // aggregate yields a row even for an empty table, so the result of Step needs no
            // check.
            Statement serial(_db, "SELECT COALESCE(MAX(serial), 0) + 1 FROM accounts");
            serial.Step();
            // A newPlayerId that is already taken breaks the primary key and throws, which rolls
            // everything back.
            Statement account(_db, "INSERT INTO accounts (player_id, created_at, serial) VALUES (?, ?, ?)");
            account.Bind(newPlayerId).Bind(now).Bind(serial.Int(0)).Run();
            Statement login(_db, "INSERT INTO logins (kind, external_id, player_id) VALUES (?, ?, ?)");
            login.Bind(kind).Bind(externalId).Bind(newPlayerId).Run();
            return AccountLogin{newPlayerId, true};
        });
    }

    bool AccountExists(const std::string& playerId) override {
        return Locked([&] {
            Statement find(_db, "SELECT 1 FROM accounts WHERE player_id = ?");
            return find.Bind(playerId).Step();
        });
    }

    void SaveSession(const std::string& ticketDigest, const SessionRecord& session) override {
        Locked([&] {
            Statement save(_db, "INSERT OR REPLACE INTO sessions (ticket_digest, player_id, expires_at) VALUES (?, ?, ?)");
            save.Bind(ticketDigest).Bind(session.playerId).Bind(session.expiresAt).Run();
        });
    }

    // Does not compare the expiry with the time: a lapsed session is still returned until
    // DeleteExpired removes it, so the caller has to look at expiresAt.
    std::optional<SessionRecord> FindSession(const std::string& ticketDigest) override {
        return Locked([&]() -> std::optional<SessionRecord> {
            Statement find(_db, "SELECT player_id, expires_at FROM sessions WHERE ticket_digest = ?");
            if (!find.Bind(ticketDigest).Step()) return std::nullopt;
            return SessionRecord{find.Text(0), find.Int(1)};
        });
    }

    void DeleteSession(const std::string& ticketDigest) override {
        Locked([&] { Statement(_db, "DELETE FROM sessions WHERE ticket_digest = ?").Bind(ticketDigest).Run(); });
    }

    // The limit is inclusive: with now at 100, a record expiring at 100 goes and one expiring at
    // 101 stays.
    void DeleteExpired(std::int64_t now) override {
        Transaction([&] {
            Statement(_db, "DELETE FROM sessions WHERE expires_at <= ?").Bind(now).Run();
            Statement(_db, "DELETE FROM social_tokens WHERE expires_at <= ?").Bind(now).Run();
            return 0;
        });
    }

    // An unknown player matches no row, and the call then changes nothing without an error.
    void SetDisplayName(const std::string& playerId, const std::string& displayName) override {
        Locked([&] {
            Statement(_db, "UPDATE accounts SET display_name = ? WHERE player_id = ?").Bind(displayName).Bind(playerId).Run();
        });
    }

    // An empty result means either an unknown player or a name not set yet.
    std::string GetDisplayName(const std::string& playerId) override {
        return Locked([&] {
            Statement find(_db, "SELECT display_name FROM accounts WHERE player_id = ?");
            return find.Bind(playerId).Step() ? find.Text(0) : std::string();
        });
    }

    // Merges into what is stored: keys missing from data keep their values, and given keys get the
    // new value and time. If one write fails, none of them remain.
    void SetUserData(const std::string& playerId, const std::map<std::string, std::string>& data, std::int64_t now) override {
        Transaction([&] {
            for (const auto& [key, value] : data) {
                Statement(_db, "INSERT OR REPLACE INTO user_data (player_id, key, value, updated_at) VALUES (?, ?, ?, ?)")
                    .Bind(playerId).Bind(key).Bind(value).Bind(now).Run();
            }
            return 0;
        });
    }

    std::map<std::string, UserDataRecord> GetUserData(const std::string& playerId) override {
        return Locked([&] {
            std::map<std::string, UserDataRecord> data;
            Statement find(_db, "SELECT key, value, updated_at FROM user_data WHERE player_id = ?");
            find.Bind(playerId);
            while (find.Step()) data[find.Text(0)] = UserDataRecord{find.Text(1), find.Int(2)};
            return data;
        });
    }

    // The arrival number counts over the whole table, not per statistic. If the highest is 7, A
    // reaching 50 gets 8 and B reaching 50 gets 9, so A ranks first. A sending 50 again keeps 8,
    // but going to 60 and back to 50 earns 10 and then 11, which puts A behind B. The newest value
    // wins even when it is lower.
    void UpdateStatistics(const std::string& playerId, const std::map<std::string, std::int64_t>& values) override {
        Transaction([&] {
            for (const auto& [name, value] : values) {
                // A changed value takes the next place in the order of arrival; the same value
                // keeps the place it had, so ties go to whoever reached the value first.
                Statement(_db,
                          "INSERT INTO statistics (player_id, name, value, reached) VALUES (?, ?, ?, "
                          "(SELECT COALESCE(MAX(reached), 0) + 1 FROM statistics)) "
                          "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, reached = excluded.reached "
                          "WHERE statistics.value <> excluded.value")
                    .Bind(playerId).Bind(name).Bind(value).Run();
            }
            return 0;
        });
    }

    std::map<std::string, std::int64_t> GetStatistics(const std::string& playerId) override {
        return Locked([&] {
            std::map<std::string, std::int64_t> values;
            Statement find(_db, "SELECT name, value FROM statistics WHERE player_id = ?");
            find.Bind(playerId);
            while (find.Step()) values[find.Text(0)] = find.Int(1);
            return values;
        });
    }

    // Statistics of players without an account row are left out by the join. Equal values are
    // ordered by arrival, then by account serial, which decides between rows that still have
    // reached 0 from the upgrade.
    std::vector<LeaderboardRow> GetLeaderboard(const std::string& statistic, int start, int max) override {
        return Locked([&] {
            std::vector<LeaderboardRow> rows;
            Statement find(_db,
                           "SELECT s.player_id, a.display_name, s.value FROM statistics s JOIN accounts a "
                           "ON a.player_id = s.player_id WHERE s.name = ? ORDER BY s.value DESC, s.reached ASC, a.serial ASC "
                           "LIMIT ? OFFSET ?");
            // LIMIT comes before OFFSET in the SQL, so max is bound before start.
            find.Bind(statistic).Bind(static_cast<std::int64_t>(max)).Bind(static_cast<std::int64_t>(start));
            // Positions count from 0 over the whole board: start 10 with three rows gives 10, 11
            // and 12.
            int position = start;
            while (find.Step()) rows.push_back({position++, find.Text(0), find.Text(1), find.Int(2)});
            return rows;
        });
    }

    void SetTitleData(const std::string& key, const std::string& value) override {
        Locked([&] { Statement(_db, "INSERT OR REPLACE INTO title_data (key, value) VALUES (?, ?)").Bind(key).Bind(value).Run(); });
    }

    std::map<std::string, std::string> GetTitleData() override {
        return Locked([&] {
            std::map<std::string, std::string> data;
            Statement find(_db, "SELECT key, value FROM title_data");
            while (find.Step()) data[find.Text(0)] = find.Text(1);
            return data;
        });
    }

    void SaveSocialToken(const std::string& tokenDigest, const SocialTokenRecord& record) override {
        Locked([&] {
            Statement(_db, "INSERT OR REPLACE INTO social_tokens (token_digest, user_id, expires_at) VALUES (?, ?, ?)")
                .Bind(tokenDigest).Bind(record.userId).Bind(record.expiresAt).Run();
        });
    }

    // As with sessions, a lapsed token is still found until DeleteExpired runs.
    std::optional<SocialTokenRecord> FindSocialToken(const std::string& tokenDigest) override {
        return Locked([&]() -> std::optional<SocialTokenRecord> {
            Statement find(_db, "SELECT user_id, expires_at FROM social_tokens WHERE token_digest = ?");
            if (!find.Bind(tokenDigest).Step()) return std::nullopt;
            return SocialTokenRecord{find.Text(0), find.Int(1)};
        });
    }

    void DeleteSocialToken(const std::string& tokenDigest) override {
        Locked([&] { Statement(_db, "DELETE FROM social_tokens WHERE token_digest = ?").Bind(tokenDigest).Run(); });
    }

    // Needs no lock, because _file is not changed after construction.
    std::string Describe() const override { return "SQLite " + _file; }

private:
    std::string _file;
    // Owned: opened by the constructor and closed by the destructor.
    sqlite3* _db = nullptr;
    // Guards each use of _db once construction is over.
    std::mutex _mutex;
};

}  // namespace

// Throws std::runtime_error when the file cannot be opened or set up, so a returned storage is
// ready for use.
std::unique_ptr<IBackendStorage> OpenSqliteStorage(const std::string& file) { return std::make_unique<SqliteStorage>(file); }

}  // namespace services
