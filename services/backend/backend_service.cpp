/*
 * Checks what callers send to the game backend and hands accepted requests to the storage. Both
 * logins find or make an account and end in StartSession, which returns a fresh ticket and stores
 * its digest; PlayerOfTicket later turns that ticket back into a player id. Methods that take a
 * player id do not look at a session themselves, so the ticket has to be resolved first. A broken
 * rule throws a ServiceError before anything is written. The service holds only references, so the
 * storage, the social service and the clock must outlive it.
 */
#include "services/backend/backend_service.h"

#include <algorithm>

#include "services/common/secure_token.h"
#include "services/common/service_error.h"
#include "services/social/social_network_service.h"

namespace services {
namespace {

// These words are stored as the `kind` of a login, so changing one would cut existing logins off
// from their accounts. They also keep social user ids and device digests apart.
constexpr const char* kDeviceLogin = "device";
constexpr const char* kSocialLogin = "social";

// The range leaves out the space (0x20) and DEL (0x7f). Bytes from 0x80 up fail whether char is
// signed or not, being either negative or above 0x7e.
bool IsPrintableAsciiName(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// Code points of valid UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& text) {
    // Malformed text gives an empty list, but so does empty text, and callers must tell the two
    // apart. For example, E2 82 AC has length 3: E2 & 0x0f is 2, then 2 << 6 | 0x02 is 0x82, and
    // 0x82 << 6 | 0x2c is U+20AC.
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > text.size()) return {};
        char32_t point = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return {};
            point = (point << 6) | (next & 0x3f);
        }
        // Indexed by length: the smallest code point that needs that many bytes. C0 AF decodes to
        // 0x2f, which is below 0x80, so it is refused as an overlong form.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return {};
        points.push_back(point);
        i += length;
    }
    return points;
}

// Besides control characters this catches line separators, zero-width characters, direction marks
// and the byte order mark, which are invisible in a name or change how the text around it is
// shown.
bool IsControl(char32_t point) {
    return point < 0x20 || (point >= 0x7f && point < 0xa0) || point == 0x2028 || point == 0x2029 ||
           (point >= 0x200b && point <= 0x200f) || (point >= 0x202a && point <= 0x202e) || point == 0xfeff;
}

}  // namespace

BackendService::BackendService(IBackendStorage& storage, SocialNetworkService& social, const IClock& clock)
    : _storage(storage), _social(social), _clock(clock) {}

// A new player id is made on each call, but it is used only when the storage has to make the
// account.
BackendLoginResult BackendService::LoginWithDevice(const std::string& deviceId, bool createAccount) {
    if (deviceId.size() < 8 || deviceId.size() > 128 || !IsValidUtf8(deviceId)) {
        throw ServiceError(EnumServiceError::InvalidRequest, "A device identifier has 8 to 128 characters");
    }
    // A device identifier lets its holder in, so only its digest is kept.
    const AccountLogin account = _storage.FindOrCreateAccount(kDeviceLogin, Sha256Hex(deviceId), NewSecureToken(8),
                                                              createAccount, ToUnixSeconds(_clock.Now()));
    if (account.playerId.empty()) throw ServiceError(EnumServiceError::AccountNotFound, "account not found");
    return StartSession(account);
}

BackendLoginResult BackendService::LoginWithSocialToken(const std::string& accessToken, bool createAccount) {
    // The account hangs on the id that Verify returns and not on the token, so another token that
    // yields the same id reaches the same account.
    const SocialUser user = _social.Verify(accessToken);
    const AccountLogin account =
        _storage.FindOrCreateAccount(kSocialLogin, user.id, NewSecureToken(8), createAccount, ToUnixSeconds(_clock.Now()));
    if (account.playerId.empty()) throw ServiceError(EnumServiceError::AccountNotFound, "account not found");
    return StartSession(account);
}

// The plain ticket goes only into the result, while the storage gets its digest. Earlier sessions
// of the player are left alone, so one player can hold several at once.
BackendLoginResult BackendService::StartSession(const AccountLogin& account) {
    BackendLoginResult result;
    result.playerId = account.playerId;
    result.newlyCreated = account.created;
    result.sessionTicket = NewSecureToken();
    result.expiresAt = _clock.Now() + std::chrono::duration_cast<std::chrono::seconds>(TicketLifetime);
    _storage.SaveSession(Sha256Hex(result.sessionTicket), {account.playerId, ToUnixSeconds(result.expiresAt)});
    return result;
}

std::string BackendService::PlayerOfTicket(const std::string& ticket) {
    const bool wellFormed = ticket.size() == 64 && std::all_of(ticket.begin(), ticket.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                            });
    if (!wellFormed) throw ServiceError(EnumServiceError::InvalidSessionTicket, "The request has no valid session ticket");
    const std::string digest = Sha256Hex(ticket);
    auto session = _storage.FindSession(digest);
    if (!session) throw ServiceError(EnumServiceError::InvalidSessionTicket, "The request has no valid session ticket");
    // A session ends at the very second it names: with expiresAt 1000 it works at 999 and is
    // refused at 1000. Once the row is deleted, the same ticket gets InvalidSessionTicket instead.
    if (session->expiresAt <= ToUnixSeconds(_clock.Now())) {
        _storage.DeleteSession(digest);
        throw ServiceError(EnumServiceError::ExpiredSessionTicket, "The session has expired; please log in again");
    }
    return session->playerId;
}

void BackendService::Logout(const std::string& ticket) { _storage.DeleteSession(Sha256Hex(ticket)); }

// CodePoints returns nothing for malformed text, so empty text, which is valid, has to be let
// through first.
bool BackendService::IsValidUtf8(const std::string& text) { return text.empty() || !CodePoints(text).empty(); }

// Length counts code points, so a two-byte letter counts once. Malformed UTF-8 yields no points
// and fails the minimum, which also keeps front() and back() off an empty vector.
bool BackendService::IsValidDisplayName(const std::string& name) {
    const std::vector<char32_t> points = CodePoints(name);
    if (points.size() < MinDisplayNameLength || points.size() > MaxDisplayNameLength) return false;
    if (points.front() == U' ' || points.back() == U' ') return false;
    return std::none_of(points.begin(), points.end(), IsControl);
}

std::string BackendService::SetDisplayName(const std::string& playerId, const std::string& displayName) {
    if (!IsValidDisplayName(displayName)) {
        throw ServiceError(EnumServiceError::InvalidDisplayName,
                           "A display name has 3 to 25 printable characters and no spaces at either end");
    }
    _storage.SetDisplayName(playerId, displayName);
    return displayName;
}

std::string BackendService::GetDisplayName(const std::string& playerId) { return _storage.GetDisplayName(playerId); }

void BackendService::UpdateUserData(const std::string& playerId, const std::map<std::string, std::string>& data) {
    if (data.empty() || data.size() > MaxUserDataKeys) {
        throw ServiceError(EnumServiceError::InvalidUserData, "User data takes 1 to 16 keys at a time");
    }
    // All entries are checked before the one write below, so a single bad entry leaves the stored
    // data unchanged.
    for (const auto& [key, value] : data) {
        if (!IsPrintableAsciiName(key)) {
            throw ServiceError(EnumServiceError::InvalidUserData, "A user data key has 1 to 64 printable characters");
        }
        if (value.size() > MaxUserDataValueBytes) {
            throw ServiceError(EnumServiceError::InvalidUserData, "A user data value holds at most 64 KiB");
        }
        if (!IsValidUtf8(value)) throw ServiceError(EnumServiceError::InvalidUserData, "A user data value must be text");
    }
    _storage.SetUserData(playerId, data, ToUnixSeconds(_clock.Now()));
}

std::map<std::string, UserDataRecord> BackendService::GetUserData(const std::string& sessionPlayerId,
                                                                  const std::string& requestedPlayerId) {
    if (!requestedPlayerId.empty() && requestedPlayerId != sessionPlayerId) {
        throw ServiceError(EnumServiceError::NotAuthorizedForPlayer, "A player can read only their own data");
    }
    return _storage.GetUserData(sessionPlayerId);
}

bool BackendService::IsLeaderboardStatistic(const std::string& name) {
    return std::find(std::begin(LeaderboardStatistics), std::end(LeaderboardStatistics), name) != std::end(LeaderboardStatistics);
}

void BackendService::UpdateStatistics(const std::string& playerId, const std::map<std::string, std::int64_t>& values) {
    // The limit follows the size of LeaderboardStatistics, but the messages spell out the count
    // and the names, so a new statistic means changing them too.
    if (values.empty() || values.size() > std::size(LeaderboardStatistics)) {
        throw ServiceError(EnumServiceError::InvalidStatistic, "Statistics take 1 to 3 names at a time");
    }
    for (const auto& [name, value] : values) {
        if (!IsLeaderboardStatistic(name)) {
            throw ServiceError(EnumServiceError::InvalidStatistic, "The statistics are EnemyKills, Rescues and Coins");
        }
        if (value < 0 || value > MaxStatisticValue) {
            throw ServiceError(EnumServiceError::InvalidStatistic, "A statistic value is a whole number from 0 to 2147483647");
        }
    }
    _storage.UpdateStatistics(playerId, values);
}

std::map<std::string, std::int64_t> BackendService::GetStatistics(const std::string& playerId) {
    return _storage.GetStatistics(playerId);
}

std::vector<LeaderboardRow> BackendService::GetLeaderboard(const std::string& statistic, int start, int max) {
    if (!IsLeaderboardStatistic(statistic)) {
        throw ServiceError(EnumServiceError::InvalidStatistic, "The statistics are EnemyKills, Rescues and Coins");
    }
    // `start` is a zero-based row offset and not a page number: the second page of 100 rows has
    // start 100.
    if (start < 0 || max < 1 || max > 100) {
        throw ServiceError(EnumServiceError::InvalidRequest, "A leaderboard page starts at 0 and has 1 to 100 rows");
    }
    return _storage.GetLeaderboard(statistic, start, max);
}

std::map<std::string, std::string> BackendService::GetTitleData() { return _storage.GetTitleData(); }

void BackendService::SetTitleData(const std::string& key, const std::string& value) {
    if (!IsPrintableAsciiName(key) || value.size() > MaxUserDataValueBytes || !IsValidUtf8(value)) {
        throw ServiceError(EnumServiceError::InvalidRequest, "A title data key has 1 to 64 printable characters");
    }
    _storage.SetTitleData(key, value);
}

}  // namespace services
