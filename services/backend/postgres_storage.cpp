/*
 * Keeps the backend's accounts, sessions, player data, statistics, title data and social tokens in
 * PostgreSQL through libpq. The constructor opens a fixed pool of connections and creates the
 * schema. After that, a call that reads or writes data borrows a connection through With and sends
 * its statements through Run, with values bound as parameters. Statements that must succeed
 * together are wrapped in Transaction. An error from the server is thrown to the caller, and the
 * connection still goes back to the pool, so calls from several threads can run side by side.
 */
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "services/backend/backend_storage.h"

namespace services {
namespace {

// This runs at every start, so each statement has to accept a database that already has its
// object. `reached` is added by ALTER TABLE so that a statistics table without it gains the
// column; rows already there get 0 and win ties against later ones, whose sequence numbers start
// at 1.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (player_id TEXT PRIMARY KEY, display_name TEXT NOT NULL DEFAULT '',
                                     created_at BIGINT NOT NULL, serial BIGSERIAL);
CREATE TABLE IF NOT EXISTS logins (kind TEXT NOT NULL, external_id TEXT NOT NULL, player_id TEXT NOT NULL,
                                   PRIMARY KEY (kind, external_id));
CREATE TABLE IF NOT EXISTS sessions (ticket_digest TEXT PRIMARY KEY, player_id TEXT NOT NULL, expires_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS user_data (player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
                                      updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, key));
CREATE TABLE IF NOT EXISTS statistics (player_id TEXT NOT NULL, name TEXT NOT NULL, value BIGINT NOT NULL,
                                       PRIMARY KEY (player_id, name));
CREATE INDEX IF NOT EXISTS statistics_by_value ON statistics (name, value DESC);
ALTER TABLE statistics ADD COLUMN IF NOT EXISTS reached BIGINT NOT NULL DEFAULT 0;
CREATE SEQUENCE IF NOT EXISTS statistics_reached;
CREATE TABLE IF NOT EXISTS title_data (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_tokens (token_digest TEXT PRIMARY KEY, user_id TEXT NOT NULL, expires_at BIGINT NOT NULL);
)";

// Any number that identifies the schema lock among the database's advisory locks.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7340116)";
// This is also how many storage calls can run at once in one process; a ninth waits in With.
constexpr std::size_t kConnections = 8;

// The rows of one statement's answer.
class Result {
public:
    // Takes ownership of the PGresult, which the destructor clears. Copying is deleted because two
    // owners would clear it twice; Run can still return a Result by value, since C++17 builds the
    // returned temporary in place.
    explicit Result(PGresult* result) : _result(result) {}
    ~Result() { PQclear(_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int Rows() const { return PQntuples(_result); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(_result, row, column), PQgetlength(_result, row, column));
    }
    std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }

private:
    PGresult* _result;
};

// One connection, taken from the pool for the span of one call.
class Connection {
public:
    explicit Connection(PGconn* connection) : _connection(connection) {}
    // Runs one statement with its parameters bound as text; throws on an error.
    Result Run(const char* sql, const std::vector<std::string>& parameters = {}) {
        std::vector<const char*> values;
        values.reserve(parameters.size());
        for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
        // The parameter types are null, so the server infers them from the statement: the text
        // 1700000000 becomes a BIGINT for expires_at. The final 0 asks for results as text, which
        // Result::Int relies on.
        PGresult* result = PQexecParams(_connection, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                        nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        // A statement without rows ends in PGRES_COMMAND_OK, a SELECT or RETURNING in
        // PGRES_TUPLES_OK. A null result, which libpq can give when sending fails, counts as a
        // fatal error and throws here too.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error("PostgreSQL: " + message);
        }
        return Result(result);
    }
    template <class F>
    auto Transaction(F&& work) {
        Run("BEGIN");
        try {
            // `work` has to return a value, which is why lambdas with nothing to report return 0.
            auto result = work();
            Run("COMMIT");
            return result;
        } catch (...) {
            // A failed COMMIT lands here too. ROLLBACK goes through PQexec because a throw from
            // Run would replace the error being passed on.
            PQclear(PQexec(_connection, "ROLLBACK"));
            throw;
        }
    }
    PGconn* Raw() const { return _connection; }

private:
    PGconn* _connection;
};

// A method must not call another one that uses With from inside its own With lambda: if eight
// threads each held a connection and waited for a second, none would come free.
class PostgresStorage : public IBackendStorage {
    // Runs `work` on an idle connection, waiting for one when all are busy. A connection that
    // broke is reset before it goes back.
    template <class F>
    auto With(F&& work) {
        PGconn* raw = nullptr;
        {
            std::unique_lock lock(_mutex);
            _available.wait(lock, [this] { return !_idle.empty(); });
            raw = _idle.back();
            _idle.pop_back();
        }
        struct GiveBack {
            PostgresStorage* storage;
            PGconn* raw;
            ~GiveBack() {
                // The reset comes before the lock because reconnecting can block. If it fails, the
                // broken connection goes back all the same, which keeps the pool at full size; the
                // next call on it throws, and the reset is tried again.
                if (PQstatus(raw) != CONNECTION_OK) PQreset(raw);
                std::lock_guard lock(storage->_mutex);
                storage->_idle.push_back(raw);
                storage->_available.notify_one();
            }
        } giveBack{this, raw};
        Connection connection(raw);
        return work(connection);
    }


public:
    explicit PostgresStorage(const std::string& url) {
        for (std::size_t i = 0; i < kConnections; ++i) {
            PGconn* connection = PQconnectdb(url.c_str());
            if (PQstatus(connection) != CONNECTION_OK) {
                // The message names host and port, never the password.
                const std::string message = PQerrorMessage(connection);
                PQfinish(connection);
                // The destructor does not run for an object whose constructor throws, so the
                // connections opened so far are closed by hand.
                for (PGconn* open : _idle) PQfinish(open);
                throw std::runtime_error("Cannot connect to PostgreSQL: " + message);
            }
            // Drops the notices that CREATE with IF NOT EXISTS sends for things already there,
            // which libpq would print to stderr.
            PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
            _idle.push_back(connection);
        }
        PGconn* first = _idle.front();
        _description = std::string("PostgreSQL ") + PQdb(first) + " at " + PQhost(first) + ":" + PQport(first);
        With([](Connection& c) {
            return c.Transaction([&] {
                // Two servers starting at once could both try to create the same table, and one
                // would fail. The lock makes the second wait until the first one's transaction
                // ends.
                c.Run(kSchemaLock);
                // Run would not do, as PQexecParams accepts only one statement. PQexec stops at
                // the first statement that fails and returns the last result, so one status check
                // covers the whole script.
                PGresult* schema = PQexec(c.Raw(), kSchema);
                const bool ok = PQresultStatus(schema) == PGRES_COMMAND_OK;
                const std::string message = PQresultErrorMessage(schema);
                PQclear(schema);
                if (!ok) throw std::runtime_error("PostgreSQL schema: " + message);
                return 0;
            });
        });
    }
    // Closes only what is in the pool. A connection still lent out would be missed, so all calls
    // must have ended by now.
    ~PostgresStorage() override {
        for (PGconn* connection : _idle) PQfinish(connection);
    }

    AccountLogin FindOrCreateAccount(const std::string& kind, const std::string& externalId, const std::string& newPlayerId,
                                     bool create, std::int64_t now) override {
        return With([&](Connection& c) {
            if (!create) {
                Result found = c.Run("SELECT player_id FROM logins WHERE kind = $1 AND external_id = $2", {kind, externalId});
                return found.Rows() ? AccountLogin{found.Text(0, 0), false} : AccountLogin{};
            }
            // Inserting the login first settles who makes the account. Say two calls bring ids A
            // and B for the same new login: the first inserts its row, and the second waits until
            // that commits, gets no row back, reads A and returns {A, false}. No account is made
            // for B.
            return c.Transaction([&] {
                Result made = c.Run(
                    "INSERT INTO logins (kind, external_id, player_id) VALUES ($1, $2, $3) "
                    "ON CONFLICT (kind, external_id) DO NOTHING RETURNING player_id",
                    {kind, externalId, newPlayerId});
                if (made.Rows() == 0) {
                    // Under PostgreSQL's default isolation each statement sees what was committed
                    // before it began, so this finds a login another call has just made. No method
                    // here deletes logins.
                    Result found =
                        c.Run("SELECT player_id FROM logins WHERE kind = $1 AND external_id = $2", {kind, externalId});
                    return AccountLogin{found.Text(0, 0), false};
                }
                c.Run("INSERT INTO accounts (player_id, created_at) VALUES ($1, $2)", {newPlayerId, std::to_string(now)});
                return AccountLogin{newPlayerId, true};
            });
        });
    }

    bool AccountExists(const std::string& playerId) override {
        return With([&](Connection& c) { return c.Run("SELECT 1 FROM accounts WHERE player_id = $1", {playerId}).Rows() > 0; });
    }

    void SaveSession(const std::string& ticketDigest, const SessionRecord& session) override {
        With([&](Connection& c) {
            c.Run("INSERT INTO sessions (ticket_digest, player_id, expires_at) VALUES ($1, $2, $3) "
                  "ON CONFLICT (ticket_digest) DO UPDATE SET player_id = EXCLUDED.player_id, expires_at = EXCLUDED.expires_at",
                  {ticketDigest, session.playerId, std::to_string(session.expiresAt)});
            return 0;
        });
    }

    // Does not look at the time: an expired session is returned until its row is deleted, and
    // PlayerOfTicket makes the comparison.
    std::optional<SessionRecord> FindSession(const std::string& ticketDigest) override {
        return With([&](Connection& c) -> std::optional<SessionRecord> {
            Result found = c.Run("SELECT player_id, expires_at FROM sessions WHERE ticket_digest = $1", {ticketDigest});
            if (!found.Rows()) return std::nullopt;
            return SessionRecord{found.Text(0, 0), found.Int(0, 1)};
        });
    }

    void DeleteSession(const std::string& ticketDigest) override {
        With([&](Connection& c) {
            c.Run("DELETE FROM sessions WHERE ticket_digest = $1", {ticketDigest});
            return 0;
        });
    }

    void DeleteExpired(std::int64_t now) override {
        With([&](Connection& c) {
            return c.Transaction([&] {
                // Uses the same `<=` as PlayerOfTicket, so at a given time both agree on which
                // sessions are over.
                c.Run("DELETE FROM sessions WHERE expires_at <= $1", {std::to_string(now)});
                c.Run("DELETE FROM social_tokens WHERE expires_at <= $1", {std::to_string(now)});
                return 0;
            });
        });
    }

    void SetDisplayName(const std::string& playerId, const std::string& displayName) override {
        With([&](Connection& c) {
            c.Run("UPDATE accounts SET display_name = $1 WHERE player_id = $2", {displayName, playerId});
            return 0;
        });
    }

    std::string GetDisplayName(const std::string& playerId) override {
        return With([&](Connection& c) {
            Result found = c.Run("SELECT display_name FROM accounts WHERE player_id = $1", {playerId});
            return found.Rows() ? found.Text(0, 0) : std::string();
        });
    }

    void SetUserData(const std::string& playerId, const std::map<std::string, std::string>& data, std::int64_t now) override {
        With([&](Connection& c) {
            return c.Transaction([&] {
                // std::map yields its keys in sorted order, so two calls that write the same
                // player's keys lock the rows in the same order and do not deadlock on them.
                // Stored keys that are not in `data` stay.
                for (const auto& [key, value] : data) {
                    c.Run("INSERT INTO user_data (player_id, key, value, updated_at) VALUES ($1, $2, $3, $4) "
                          "ON CONFLICT (player_id, key) DO UPDATE SET value = EXCLUDED.value, updated_at = EXCLUDED.updated_at",
                          {playerId, key, value, std::to_string(now)});
                }
                return 0;
            });
        });
    }

    std::map<std::string, UserDataRecord> GetUserData(const std::string& playerId) override {
        return With([&](Connection& c) {
            std::map<std::string, UserDataRecord> data;
            Result found = c.Run("SELECT key, value, updated_at FROM user_data WHERE player_id = $1", {playerId});
            for (int row = 0; row < found.Rows(); ++row) data[found.Text(row, 0)] = {found.Text(row, 1), found.Int(row, 2)};
            return data;
        });
    }

    void UpdateStatistics(const std::string& playerId, const std::map<std::string, std::int64_t>& values) override {
        With([&](Connection& c) {
            return c.Transaction([&] {
                // Say A holds 50 with reached 7 and B gets to 50 with 9: A ranks first. Reporting
                // 50 again leaves A at 7, but falling to 40 and coming back to 50 gives A a new
                // number, such as 12, behind B. Gaps in the numbers do no harm, since only their
                // order counts.
                for (const auto& [name, value] : values) {
                    // A changed value takes the next place in the order of arrival; the same value
                    // keeps the place it had, so ties go to whoever reached the value first.
                    c.Run("INSERT INTO statistics (player_id, name, value, reached) VALUES ($1, $2, $3, nextval('statistics_reached')) "
                          "ON CONFLICT (player_id, name) DO UPDATE SET value = EXCLUDED.value, reached = EXCLUDED.reached "
                          "WHERE statistics.value <> EXCLUDED.value",
                          {playerId, name, std::to_string(value)});
                }
                return 0;
            });
        });
    }

    std::map<std::string, std::int64_t> GetStatistics(const std::string& playerId) override {
        return With([&](Connection& c) {
            std::map<std::string, std::int64_t> values;
            Result found = c.Run("SELECT name, value FROM statistics WHERE player_id = $1", {playerId});
            for (int row = 0; row < found.Rows(); ++row) values[found.Text(row, 0)] = found.Int(row, 1);
            return values;
        });
    }

    // The inner join leaves out statistics whose player has no account row. `serial` decides
    // between rows equal in both value and `reached`, such as those at the default 0, so the order
    // does not vary between pages while the data stays the same.
    std::vector<LeaderboardRow> GetLeaderboard(const std::string& statistic, int start, int max) override {
        return With([&](Connection& c) {
            std::vector<LeaderboardRow> rows;
            Result found = c.Run(
                "SELECT s.player_id, a.display_name, s.value FROM statistics s JOIN accounts a ON a.player_id = s.player_id "
                "WHERE s.name = $1 ORDER BY s.value DESC, s.reached ASC, a.serial ASC LIMIT $2 OFFSET $3",
                {statistic, std::to_string(max), std::to_string(start)});
            for (int row = 0; row < found.Rows(); ++row) {
                // Positions carry on across pages: with start 100, the first row gets position
                // 100, which is the 101st place.
                rows.push_back({start + row, found.Text(row, 0), found.Text(row, 1), found.Int(row, 2)});
            }
            return rows;
        });
    }

    void SetTitleData(const std::string& key, const std::string& value) override {
        With([&](Connection& c) {
            c.Run("INSERT INTO title_data (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value",
                  {key, value});
            return 0;
        });
    }

    std::map<std::string, std::string> GetTitleData() override {
        return With([&](Connection& c) {
            std::map<std::string, std::string> data;
            Result found = c.Run("SELECT key, value FROM title_data");
            for (int row = 0; row < found.Rows(); ++row) data[found.Text(row, 0)] = found.Text(row, 1);
            return data;
        });
    }

    void SaveSocialToken(const std::string& tokenDigest, const SocialTokenRecord& record) override {
        With([&](Connection& c) {
            c.Run("INSERT INTO social_tokens (token_digest, user_id, expires_at) VALUES ($1, $2, $3) "
                  "ON CONFLICT (token_digest) DO UPDATE SET user_id = EXCLUDED.user_id, expires_at = EXCLUDED.expires_at",
                  {tokenDigest, record.userId, std::to_string(record.expiresAt)});
            return 0;
        });
    }

    // As with sessions, an expired token is still returned, along with its expiry time for the
    // caller to check.
    std::optional<SocialTokenRecord> FindSocialToken(const std::string& tokenDigest) override {
        return With([&](Connection& c) -> std::optional<SocialTokenRecord> {
            Result found = c.Run("SELECT user_id, expires_at FROM social_tokens WHERE token_digest = $1", {tokenDigest});
            if (!found.Rows()) return std::nullopt;
            return SocialTokenRecord{found.Text(0, 0), found.Int(0, 1)};
        });
    }

    void DeleteSocialToken(const std::string& tokenDigest) override {
        With([&](Connection& c) {
            c.Run("DELETE FROM social_tokens WHERE token_digest = $1", {tokenDigest});
            return 0;
        });
    }

    std::string Describe() const override { return _description; }

private:
    // Guards `_idle`. The constructor's loop fills the pool without it, because no other thread
    // has the object yet.
    std::mutex _mutex;
    std::condition_variable _available;
    std::vector<PGconn*> _idle;
    std::string _description;
};

}  // namespace

std::unique_ptr<IBackendStorage> OpenPostgresStorage(const std::string& url) { return std::make_unique<PostgresStorage>(url); }

}  // namespace services
