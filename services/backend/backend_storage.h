#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/social/social_token_store.h"

namespace services {

/// A login's link to its account. `created` when this call made the account.
struct AccountLogin {
    std::string playerId;  // empty: no account (and none was to be made)
    bool created = false;
};

/// A session as stored under its ticket's digest.
struct SessionRecord {
    std::string playerId;
    std::int64_t expiresAt = 0;  // Unix seconds
};

struct UserDataRecord {
    std::string value;
    std::int64_t updatedAt = 0;
};

struct LeaderboardRow {
    int position = 0;  // 0 for the first place
    std::string playerId;
    std::string displayName;
    std::int64_t value = 0;
};

/// Everything the backend keeps. Every call is one transaction and may come from any of the
/// server's threads. Values go in as bound parameters, never as SQL text. Failures throw
/// std::runtime_error.
class IBackendStorage : public ISocialTokenStore {
public:
    /// The account of (`kind`, `externalId`); made under `newPlayerId` when there is none and
    /// `create` is set, in one step, so two logins at once make one account.
    virtual AccountLogin FindOrCreateAccount(const std::string& kind, const std::string& externalId,
                                             const std::string& newPlayerId, bool create, std::int64_t now) = 0;
    virtual bool AccountExists(const std::string& playerId) = 0;

    virtual void SaveSession(const std::string& ticketDigest, const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> FindSession(const std::string& ticketDigest) = 0;
    virtual void DeleteSession(const std::string& ticketDigest) = 0;
    /// Drops sessions and social tokens whose time is up.
    virtual void DeleteExpired(std::int64_t now) = 0;

    virtual void SetDisplayName(const std::string& playerId, const std::string& displayName) = 0;
    virtual std::string GetDisplayName(const std::string& playerId) = 0;

    /// Writes every entry (replacing one of the same key), all or none.
    virtual void SetUserData(const std::string& playerId, const std::map<std::string, std::string>& data,
                             std::int64_t now) = 0;
    virtual std::map<std::string, UserDataRecord> GetUserData(const std::string& playerId) = 0;

    virtual void UpdateStatistics(const std::string& playerId, const std::map<std::string, std::int64_t>& values) = 0;
    virtual std::map<std::string, std::int64_t> GetStatistics(const std::string& playerId) = 0;
    /// Highest value first, ties by the earlier account; `max` rows from `start`.
    virtual std::vector<LeaderboardRow> GetLeaderboard(const std::string& statistic, int start, int max) = 0;

    virtual void SetTitleData(const std::string& key, const std::string& value) = 0;
    virtual std::map<std::string, std::string> GetTitleData() = 0;

    /// For the log: which storage this is, without any password.
    virtual std::string Describe() const = 0;
};

/// The SQLite storage in `file` (made with its tables when missing).
std::unique_ptr<IBackendStorage> OpenSqliteStorage(const std::string& file);
/// The PostgreSQL storage at `url` (a libpq connection string or postgresql:// address); the
/// tables are made when missing.
std::unique_ptr<IBackendStorage> OpenPostgresStorage(const std::string& url);

}  // namespace services
