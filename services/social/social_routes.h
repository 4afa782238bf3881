#pragma once

namespace httplib {
class Server;
}

namespace services {

class SocialNetworkService;

/// The social network's routes (the access token goes in "Authorization: Bearer <token>"):
///   GET  /social/v1/test-users                          {"users":[{"id","name"}]}
///   POST /social/v1/login {"user","permissions":[...]}  {"accessToken","userId","name","expiresAt"}
///   GET  /social/v1/me                                  {"userId","name"}
///   POST /social/v1/logout                              {}
///   POST /social/v1/share {"link"}                      {"postId"}
///   POST /social/v1/app-request {"message","to":[...]}  {"requestId","to":[...]}
void AddSocialRoutes(httplib::Server& server, SocialNetworkService& social);

}  // namespace services
