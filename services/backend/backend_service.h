#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/backend/backend_storage.h"
#include "services/common/clock.h"

namespace services {

class SocialNetworkService;

/// A login that was accepted: the account and the session ticket for the calls that follow.
struct BackendLoginResult {
    std::string playerId;
    std::string sessionTicket;
    TimePoint expiresAt;
    bool newlyCreated = false;
};

/// The game backend's rules, apart from HTTP: accounts with device and social logins, session
/// tickets, display names, per-player data, statistics and leaderboards, title data, the time.
/// Every failure is a ServiceError with its named code. Sessions live in the storage, so any
/// number of these may serve one database.
class BackendService {
public:
    static constexpr std::chrono::hours TicketLifetime{24};
    static constexpr std::size_t MaxUserDataValueBytes = 64 * 1024;
    static constexpr std::size_t MaxUserDataKeys = 16;
    static constexpr std::size_t MinDisplayNameLength = 3;
    static constexpr std::size_t MaxDisplayNameLength = 25;
    /// The only statistics kept; each holds the player's latest value (coins fall when spent).
    static constexpr const char* LeaderboardStatistics[] = {"EnemyKills", "Rescues", "Coins"};
    static constexpr std::int64_t MaxStatisticValue = 2147483647;
    static constexpr int DefaultLeaderboardPage = 100;

    BackendService(IBackendStorage& storage, SocialNetworkService& social, const IClock& clock);

    /// AccountNotFound when there is no account and `createAccount` is not set.
    BackendLoginResult LoginWithDevice(const std::string& deviceId, bool createAccount);
    BackendLoginResult LoginWithSocialToken(const std::string& accessToken, bool createAccount);
    /// The player of a live session. InvalidSessionTicket (missing or unknown),
    /// ExpiredSessionTicket (past its time, and then forgotten).
    std::string PlayerOfTicket(const std::string& ticket);
    void Logout(const std::string& ticket);

    /// 3 to 25 printable characters (letters of any script, digits, punctuation, inner spaces);
    /// InvalidDisplayName otherwise. Returns the name as stored.
    std::string SetDisplayName(const std::string& playerId, const std::string& displayName);
    std::string GetDisplayName(const std::string& playerId);

    /// InvalidUserData for an empty map, more than 16 keys, a key that is not 1 to 64 printable
    /// ASCII characters, or a value over 64 KiB or not valid UTF-8.
    void UpdateUserData(const std::string& playerId, const std::map<std::string, std::string>& data);
    /// The session's own data. `requestedPlayerId` (empty: the session's own) naming another
    /// player is refused with NotAuthorizedForPlayer.
    std::map<std::string, UserDataRecord> GetUserData(const std::string& sessionPlayerId,
                                                      const std::string& requestedPlayerId);

    /// Replaces the named values. InvalidStatistic for a name that is not one of the three, or a
    /// value outside 0 to 2^31 - 1.
    void UpdateStatistics(const std::string& playerId, const std::map<std::string, std::int64_t>& values);
    std::map<std::string, std::int64_t> GetStatistics(const std::string& playerId);
    /// At most 100 rows: highest value first, ties to whoever reached the value first, display names
    /// joined in.
    std::vector<LeaderboardRow> GetLeaderboard(const std::string& statistic, int start, int max);

    std::map<std::string, std::string> GetTitleData();
    void SetTitleData(const std::string& key, const std::string& value);

    TimePoint Now() const { return _clock.Now(); }

    /// Whether the text is valid UTF-8 (no overlong forms, no surrogates).
    static bool IsValidUtf8(const std::string& text);
    /// The display-name rule above.
    static bool IsValidDisplayName(const std::string& name);
    static bool IsLeaderboardStatistic(const std::string& name);

private:
    BackendLoginResult StartSession(const AccountLogin& account);

    IBackendStorage& _storage;
    SocialNetworkService& _social;
    const IClock& _clock;
};

}  // namespace services
