#pragma once

namespace httplib {
class Server;
}

namespace services {

class BackendService;

/// The game backend's routes. Calls after login carry the session ticket in the
/// "X-Session-Ticket" header; errors answer {"error":{"code","name","message"}}.
///   GET  /v1/health                                       {"service":"quillfire-backend"}
///   POST /v1/login/device {"deviceId","createAccount"}    {"playerId","sessionTicket","expiresAt","newlyCreated"}
///   POST /v1/login/social {"accessToken","createAccount"} the same
///   POST /v1/logout                                       {}
///   GET  /v1/player/profile                               {"playerId","displayName"}
///   POST /v1/player/display-name {"displayName"}          {"displayName"}
///   POST /v1/player/data {"data":{key:text}}              {}
///   GET  /v1/player/data[?playerId=]                      {"playerId","data":{key:{"value","updatedAt"}}}
///   POST /v1/player/statistics {"statistics":{name:int}}  {}
///   GET  /v1/player/statistics                            {"statistics":{name:int}}
///   GET  /v1/leaderboard?statistic=&start=&max=           {"rows":[{"position","playerId","displayName","value"}]}
///   GET  /v1/title-data                                   {"data":{key:text}}
///   GET  /v1/time                                         {"time":"2024-03-05T14:07:09Z"}
void AddBackendRoutes(httplib::Server& server, BackendService& backend);

inline constexpr const char* SessionTicketHeader = "X-Session-Ticket";

}  // namespace services
