/*
 * Turns each backend operation into one JSON request and its answer into a typed result. An
 * operation builds a path and body, takes the current session header on the caller's thread where
 * one is needed, and queues the call; the client's worker thread later runs the callback, which
 * reads the JSON and replies. Logins go through Login, which may store the ticket, while the
 * player, leaderboard, title and time calls share Answer. The ticket and the session generation
 * are used from both threads, so they are touched only under _mutex.
 */
#include "game/online/http_backend_service.h"

#include "game/persistence/player_data_time.h"

namespace {
using Json = nlohmann::json;
constexpr const char* kTicketHeader = "X-Session-Ticket";

// Forwards the answer, or the error, turning the JSON into a value with `read`. A JSON answer
// of the wrong shape fails as an unavailable backend.
template <class T, class Read>
HttpJsonClient::Callback Answer(BackendReply<T> reply, const std::string& request, Read read) {
    return [reply, request, read](BackendResult<Json> result) {
        if (!result.Ok()) {
            // A backend error also travels through Succeed, as a result whose Ok is false, so
            // receivers must check Ok before using the value.
            reply.Succeed(BackendResult<T>::Failed(std::move(result.Failure)));
            return;
        }
        // The read functions can use at and get without checks of their own: a missing key or a
        // wrong type throws, and the catch turns that into an error reply.
        try {
            reply.Succeed(BackendResult<T>::Success(read(*result.Value)));
        } catch (const std::exception&) {
            reply.Succeed(BackendResult<T>::Failed(
                BackendError::Unavailable(request, "The game backend gave an answer it should not give")));
        }
    };
}

// Percent-encodes text byte by byte for a query value, keeping letters, digits and - _ . ~ as they
// are. "a b&c" becomes "a%20b%26c": the space is 0x20, so its digits are kDigits[2] and
// kDigits[0].
std::string Escape(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    // unsigned char keeps bytes above 0x7f positive; a negative value would be invalid for
    // isalnum, and c >> 4 would index before kDigits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped.push_back(static_cast<char>(c));
        } else {
            escaped += '%';
            escaped += kDigits[c >> 4];
            escaped += kDigits[c & 0x0f];
        }
    }
    return escaped;
}
}  // namespace

HttpBackendService::HttpBackendService(ServiceAddress address, HttpTimeouts timeouts)
    : _client(std::move(address), timeouts) {}

// The header is copied when a call is queued, not when it is sent, so a call made before a login
// has been answered goes out without that login's ticket.
HttpJsonClient::Headers HttpBackendService::SessionHeaders() {
    std::lock_guard lock(_mutex);
    if (_ticket.empty()) return {};
    return {{kTicketHeader, _ticket}};
}

void HttpBackendService::Login(const std::string& path, Json body, BackendReply<LoginResult> reply, bool replacesSession) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        generation = _sessionGeneration;
    }
    // Capturing this relies on _client being destroyed first, which joins the worker before the
    // ticket and the mutex go.
    _client.Post(path, std::move(body), {}, [this, reply, path, generation, replacesSession](BackendResult<Json> result) {
        if (!result.Ok()) {
            reply.Succeed(BackendResult<LoginResult>::Failed(std::move(result.Failure)));
            return;
        }
        const Json& answer = *result.Value;
        if (!answer.contains("playerId") || !answer["playerId"].is_string() || !answer.contains("sessionTicket") ||
            !answer["sessionTicket"].is_string()) {
            reply.Succeed(BackendResult<LoginResult>::Failed(
                BackendError::Unavailable("POST " + path, "The game backend gave an answer it should not give")));
            return;
        }
        {
            std::lock_guard lock(_mutex);
            // A login sent at generation 0 but answered after ForgetSession made it 1 has its
            // ticket dropped. With equal generations, a social login overwrites the ticket, while
            // a device login fills only an empty one. The reply below succeeds whether or not the
            // ticket was kept.
            if (generation == _sessionGeneration && (replacesSession || _ticket.empty())) {
                _ticket = answer["sessionTicket"].get<std::string>();
            }
        }
        // Replying after the lock is released lets the receiver call this service without blocking
        // on _mutex.
        reply.Succeed(BackendResult<LoginResult>::Success(
            LoginResult{answer["playerId"].get<std::string>(), answer.value("newlyCreated", false)}));
    });
}

void HttpBackendService::LoginWithSocialToken(const std::string& accessToken, bool createAccount,
                                              BackendReply<LoginResult> reply) {
    Login("/v1/login/social", Json{{"accessToken", accessToken}, {"createAccount", createAccount}}, std::move(reply), true);
}

void HttpBackendService::LoginWithDeviceId(const std::string& deviceId, bool createAccount, BackendReply<LoginResult> reply) {
    // A device check must not take the place of the player's own login.
    Login("/v1/login/device", Json{{"deviceId", deviceId}, {"createAccount", createAccount}}, std::move(reply), false);
}

// The ticket is taken out and the generation raised under one lock, so no login answer can slip in
// between. Calls queued earlier still carry the old ticket, and they are made before the logout
// because the client works in order.
void HttpBackendService::ForgetSession() {
    std::string ticket;
    {
        std::lock_guard lock(_mutex);
        ticket = std::exchange(_ticket, std::string());
        ++_sessionGeneration;
    }
    // The backend drops the session too, so the ticket is worth nothing afterwards.
    if (!ticket.empty()) _client.Post("/v1/logout", Json::object(), {{kTicketHeader, ticket}}, nullptr);
}

void HttpBackendService::UpdateUserTitleDisplayName(const std::string& displayName,
                                                    BackendReply<UpdateUserTitleDisplayNameResult> reply) {
    _client.Post("/v1/player/display-name", Json{{"displayName", displayName}}, SessionHeaders(),
                 Answer(std::move(reply), "POST /v1/player/display-name", [](const Json& answer) {
                     return UpdateUserTitleDisplayNameResult{answer.at("displayName").get<std::string>()};
                 }));
}

void HttpBackendService::UpdateUserData(const std::map<std::string, std::string>& data, BackendReply<ServiceDone> reply) {
    _client.Post("/v1/player/data", Json{{"data", data}}, SessionHeaders(),
                 Answer(std::move(reply), "POST /v1/player/data", [](const Json&) { return ServiceDone{}; }));
}

void HttpBackendService::GetUserData(const std::string& playerId, BackendReply<GetUserDataResult> reply) {
    const std::string path = "/v1/player/data" + (playerId.empty() ? std::string() : "?playerId=" + Escape(playerId));
    _client.Get(path, SessionHeaders(), Answer(std::move(reply), "GET /v1/player/data", [](const Json& answer) {
                    GetUserDataResult result;
                    const Json& data = answer.at("data");
                    // empty is true for null, {} and [], and each of these leaves Data absent; a
                    // missing "data" key throws at the line above and becomes an error.
                    if (data.empty()) return result;
                    result.Data.emplace();
                    for (const auto& [key, record] : data.items()) {
                        (*result.Data)[key] = UserDataRecord{record.at("value").get<std::string>()};
                    }
                    return result;
                }));
}

void HttpBackendService::UpdatePlayerStatistics(const std::map<std::string, std::int64_t>& values,
                                                BackendReply<ServiceDone> reply) {
    _client.Post("/v1/player/statistics", Json{{"statistics", values}}, SessionHeaders(),
                 Answer(std::move(reply), "POST /v1/player/statistics", [](const Json&) { return ServiceDone{}; }));
}

void HttpBackendService::GetLeaderboard(const std::string& statistic, int start, int max,
                                        BackendReply<GetLeaderboardResult> reply) {
    // No count (0 or less) asks for the backend's default page.
    const std::string path = "/v1/leaderboard?statistic=" + Escape(statistic) + "&start=" + std::to_string(start) +
                             (max > 0 ? "&max=" + std::to_string(max) : std::string());
    // GetLeaderboard("wins", 0, 10) asks for /v1/leaderboard?statistic=wins&start=0&max=10. One
    // row lacking a field fails the whole page.
    _client.Get(path, SessionHeaders(), Answer(std::move(reply), "GET /v1/leaderboard", [](const Json& answer) {
                    GetLeaderboardResult result;
                    for (const Json& row : answer.at("rows")) {
                        result.Leaderboard.push_back({row.at("position").get<int>(), row.at("playerId").get<std::string>(),
                                                      row.at("displayName").get<std::string>(),
                                                      row.at("value").get<std::int64_t>()});
                    }
                    return result;
                }));
}

void HttpBackendService::GetTitleData(BackendReply<GetTitleDataResult> reply) {
    _client.Get("/v1/title-data", {}, Answer(std::move(reply), "GET /v1/title-data", [](const Json& answer) {
                    GetTitleDataResult result;
                    const Json& data = answer.at("data");
                    // The values must be strings; one of another type makes the conversion throw,
                    // and the whole answer fails.
                    if (!data.empty()) result.Data = data.get<std::map<std::string, std::string>>();
                    return result;
                }));
}

void HttpBackendService::GetTime(BackendReply<GetTimeResult> reply) {
    _client.Get("/v1/time", {}, Answer(std::move(reply), "GET /v1/time", [](const Json& answer) {
                    return GetTimeResult{ParsePlayerDataTime(answer.at("time").get<std::string>())};
                }));
}
