/*
 * Maps the backend's HTTP addresses to calls on BackendService and turns the results into JSON. A
 * handler for player data first resolves the session ticket to a player, then checks the input,
 * then calls the service; malformed input is raised as a ServiceError. Login, health, title data
 * and time need no session. The handlers keep no state of their own.
 */
#include "services/backend/backend_routes.h"

#include <httplib.h>

#include <charconv>

#include "services/backend/backend_service.h"
#include "services/common/http_routes.h"
#include "services/common/service_error.h"

namespace services {
namespace {
using Json = nlohmann::json;

// A request without the header is looked up with an empty ticket, so the service decides about a
// missing ticket as it does about a wrong one.
std::string SessionPlayer(BackendService& backend, const httplib::Request& request) {
    return backend.PlayerOfTicket(HeaderValue(request, SessionTicketHeader).value_or(""));
}

bool CreateAccountFlag(const Json& body) {
    auto found = body.find("createAccount");
    // A login without the field creates the account when needed. A field that is present must be a
    // real boolean: null, 1 or the text "true" are refused.
    if (found == body.end()) return true;
    if (!found->is_boolean()) throw ServiceError(EnumServiceError::InvalidRequest, "createAccount is true or false");
    return found->get<bool>();
}

Json LoginAnswer(const BackendLoginResult& login) {
    return Json{{"playerId", login.playerId},
                {"sessionTicket", login.sessionTicket},
                {"expiresAt", FormatUtc(login.expiresAt)},
                {"newlyCreated", login.newlyCreated}};
}

int QueryInt(const httplib::Request& request, const char* name, int fallback) {
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits an int: "20" and "-5" pass, while an empty text,
    // "20x", "+5" and 99999999999 are refused. Whether a negative number makes sense is left to
    // the caller.
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw ServiceError(EnumServiceError::InvalidRequest, std::string(name) + " is a whole number");
    }
    return value;
}

// A JSON object of texts (user data) or of whole numbers (statistics).
template <class Value>
std::map<std::string, Value> ObjectOf(const Json& body, const char* field, EnumServiceError error) {
    // A missing field and one of another type get the same error, which the caller chooses so that
    // data and statistics report their own kind. An empty object is accepted and gives an empty
    // map.
    auto found = body.find(field);
    if (found == body.end() || !found->is_object()) {
        throw ServiceError(error, std::string("The request needs the object ") + field);
    }
    std::map<std::string, Value> values;
    for (const auto& [key, value] : found->items()) {
        if constexpr (std::is_same_v<Value, std::string>) {
            if (!value.is_string()) throw ServiceError(error, "Every value of " + std::string(field) + " is text");
        } else {
            // The test is on the JSON type, not the value, so 3 is accepted while 3.0 and "3" are
            // refused.
            if (!value.is_number_integer()) throw ServiceError(error, "Every value of " + std::string(field) + " is a whole number");
        }
        // The map is filled completely before the service is called, so one wrong value refuses
        // the request before any of its entries is stored.
        values[key] = value.template get<Value>();
    }
    return values;
}

}  // namespace

// The handlers keep a reference to the backend, so it must outlive the server's last request.
void AddBackendRoutes(httplib::Server& server, BackendService& backend) {
    AddJsonGet(server, "/v1/health", [](const httplib::Request&, const Json&) { return Json{{"service", "quillfire-backend"}}; });
    AddJsonPost(server, "/v1/login/device", [&backend](const httplib::Request&, const Json& body) {
        return LoginAnswer(backend.LoginWithDevice(RequireText(body, "deviceId"), CreateAccountFlag(body)));
    });
    AddJsonPost(server, "/v1/login/social", [&backend](const httplib::Request&, const Json& body) {
        return LoginAnswer(backend.LoginWithSocialToken(RequireText(body, "accessToken"), CreateAccountFlag(body)));
    });
    AddJsonPost(server, "/v1/logout", [&backend](const httplib::Request& request, const Json&) {
        // The player is not needed here; the lookup is made for its check, and an error it throws
        // ends the request before Logout.
        SessionPlayer(backend, request);
        backend.Logout(HeaderValue(request, SessionTicketHeader).value_or(""));
        return Json::object();
    });
    AddJsonGet(server, "/v1/player/profile", [&backend](const httplib::Request& request, const Json&) {
        const std::string player = SessionPlayer(backend, request);
        return Json{{"playerId", player}, {"displayName", backend.GetDisplayName(player)}};
    });
    AddJsonPost(server, "/v1/player/display-name", [&backend](const httplib::Request& request, const Json& body) {
        const std::string player = SessionPlayer(backend, request);
        return Json{{"displayName", backend.SetDisplayName(player, RequireText(body, "displayName"))}};
    });
    AddJsonPost(server, "/v1/player/data", [&backend](const httplib::Request& request, const Json& body) {
        const std::string player = SessionPlayer(backend, request);
        // The field is refused whenever it is present, even with the caller's own id, so a client
        // that tries to name a player gets an error instead of a write to its own record.
        if (body.contains("playerId")) {
            throw ServiceError(EnumServiceError::NotAuthorizedForPlayer, "A player writes only their own data");
        }
        backend.UpdateUserData(player, ObjectOf<std::string>(body, "data", EnumServiceError::InvalidUserData));
        return Json::object();
    });
    AddJsonGet(server, "/v1/player/data", [&backend](const httplib::Request& request, const Json&) {
        const std::string player = SessionPlayer(backend, request);
        // Without the parameter the asked id is empty. Both ids go to the service, which can then
        // tell who asks from whose data is wanted.
        const std::string asked = request.has_param("playerId") ? request.get_param_value("playerId") : "";
        // Starting from an empty object makes a player without data get {} instead of null.
        Json data = Json::object();
        for (const auto& [key, record] : backend.GetUserData(player, asked)) {
            data[key] = {{"value", record.value}, {"updatedAt", FormatUtc(FromUnixSeconds(record.updatedAt))}};
        }
        return Json{{"playerId", player}, {"data", data}};
    });
    AddJsonPost(server, "/v1/player/statistics", [&backend](const httplib::Request& request, const Json& body) {
        const std::string player = SessionPlayer(backend, request);
        backend.UpdateStatistics(player, ObjectOf<std::int64_t>(body, "statistics", EnumServiceError::InvalidStatistic));
        return Json::object();
    });
    AddJsonGet(server, "/v1/player/statistics", [&backend](const httplib::Request& request, const Json&) {
        return Json{{"statistics", backend.GetStatistics(SessionPlayer(backend, request))}};
    });
    AddJsonGet(server, "/v1/leaderboard", [&backend](const httplib::Request& request, const Json&) {
        // The rows do not depend on who asks; the lookup makes the leaderboard subject to the
        // session check.
        SessionPlayer(backend, request);
        const std::string statistic = request.has_param("statistic") ? request.get_param_value("statistic") : "";
        Json rows = Json::array();
        // Without parameters the page starts at 0 and has the service's default size. A missing
        // statistic is passed on as an empty name.
        for (const LeaderboardRow& row : backend.GetLeaderboard(statistic, QueryInt(request, "start", 0), QueryInt(request, "max", BackendService::DefaultLeaderboardPage))) {
            rows.push_back({{"position", row.position}, {"playerId", row.playerId}, {"displayName", row.displayName},
                            {"value", row.value}});
        }
        return Json{{"rows", rows}};
    });
    AddJsonGet(server, "/v1/title-data", [&backend](const httplib::Request&, const Json&) {
        return Json{{"data", backend.GetTitleData()}};
    });
    AddJsonGet(server, "/v1/time", [&backend](const httplib::Request&, const Json&) {
        return Json{{"time", FormatUtc(backend.Now())}};
    });
}

}  // namespace services
