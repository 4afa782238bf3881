/*
 * Maps the social network's HTTP routes onto SocialNetworkService and builds the JSON answers.
 * Handlers that act for a user take the token from the Authorization header with BearerToken and
 * pass it on; the service decides whether it is valid, and failures leave as ServiceError
 * exceptions. The handlers keep a reference to the service, so it must outlive the server's use of
 * them.
 */
#include "services/social/social_routes.h"

#include <httplib.h>

#include "services/common/http_routes.h"
#include "services/common/service_error.h"
#include "services/social/social_network_service.h"

namespace services {
namespace {
using Json = nlohmann::json;

// Strips the 7 characters of "Bearer ", so "Bearer abc" gives "abc". A missing header, another
// scheme, different letter case or an empty token all raise the same error.
std::string BearerToken(const httplib::Request& request) {
    auto header = HeaderValue(request, "Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (!header || header->rfind(kBearer, 0) != 0 || header->size() == kBearer.size()) {
        throw ServiceError(EnumServiceError::InvalidSocialToken, "The social network needs an access token");
    }
    return header->substr(kBearer.size());
}
}  // namespace

void AddSocialRoutes(httplib::Server& server, SocialNetworkService& social) {
    // Captures nothing and asks for no token: the list is static and can be read before any login.
    AddJsonGet(server, "/social/v1/test-users", [](const httplib::Request&, const Json&) {
        Json users = Json::array();
        for (const SocialUser& user : SocialNetworkService::TestUsers()) users.push_back({{"id", user.id}, {"name", user.name}});
        return Json{{"users", users}};
    });
    AddJsonPost(server, "/social/v1/login", [&social](const httplib::Request&, const Json& body) {
        // The answer is where the client receives the raw token, since the store holds only its
        // digest.
        SocialLogin login = social.LogIn(RequireText(body, "user"));
        return Json{{"accessToken", login.accessToken},
                    {"userId", login.user.id},
                    {"name", login.user.name},
                    {"expiresAt", FormatUtc(login.expiresAt)}};
    });
    AddJsonGet(server, "/social/v1/me", [&social](const httplib::Request& request, const Json&) {
        SocialUser user = social.Verify(BearerToken(request));
        return Json{{"userId", user.id}, {"name", user.name}};
    });
    AddJsonPost(server, "/social/v1/logout", [&social](const httplib::Request& request, const Json&) {
        // Verify is not called here, so this route does not turn away an expired token itself.
        social.LogOut(BearerToken(request));
        return Json::object();
    });
    AddJsonPost(server, "/social/v1/share", [&social](const httplib::Request& request, const Json& body) {
        // C++ does not fix the order in which arguments are evaluated, so with both the token and
        // the link missing, either error may be the one reported.
        return Json{{"postId", social.Share(BearerToken(request), RequireText(body, "link"))}};
    });
    AddJsonPost(server, "/social/v1/app-request", [&social](const httplib::Request& request, const Json& body) {
        std::vector<std::string> to;
        if (body.contains("to")) {
            // Throws when "to" is not an array of strings; names that are not test users are
            // caught later by AppRequest.
            to = body.at("to").get<std::vector<std::string>>();
        } else {
            // The dialog without preset recipients: every other test user is a friend.
            const std::string from = social.Verify(BearerToken(request)).id;
            // The sender is left out because AppRequest refuses a request to oneself: for "ann"
            // the list becomes bo, cy and dee.
            for (const SocialUser& user : SocialNetworkService::TestUsers()) {
                if (user.id != from) to.push_back(user.id);
            }
        }
        const std::string id = social.AppRequest(BearerToken(request), RequireText(body, "message"), to);
        // Returns the recipients as well, so a caller that sent no "to" learns who was chosen.
        return Json{{"requestId", id}, {"to", to}};
    });
}

}  // namespace services
