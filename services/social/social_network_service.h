#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "services/common/clock.h"
#include "services/social/social_token_store.h"

namespace services {

/// A user of the local social network.
struct SocialUser {
    std::string id;    // "ann": what --social-user names
    std::string name;  // "Ann Tester"
};

/// An access token handed to a client at login.
struct SocialLogin {
    std::string accessToken;
    SocialUser user;
    TimePoint expiresAt;
};

/// The local social network: a fixed set of test users, access tokens that expire, log-out,
/// and the share and app-request dialogs. Thread-safe as far as its store is.
class SocialNetworkService {
public:
    static constexpr std::chrono::hours TokenLifetime{24 * 7};

    SocialNetworkService(ISocialTokenStore& store, const IClock& clock);

    static const std::vector<SocialUser>& TestUsers();
    static std::optional<SocialUser> FindTestUser(const std::string& id);

    /// UnknownTestUser for a name that is no test user.
    SocialLogin LogIn(const std::string& userId);
    /// The user a token belongs to. InvalidSocialToken when unknown, ExpiredSocialToken when
    /// past its time (and then forgotten).
    SocialUser Verify(const std::string& accessToken);
    void LogOut(const std::string& accessToken);

    /// A share of a link on the user's page: the post's id.
    std::string Share(const std::string& accessToken, const std::string& link);
    /// App requests to other test users: the request's id. Unknown recipients are refused.
    std::string AppRequest(const std::string& accessToken, const std::string& message,
                           const std::vector<std::string>& to);

private:
    ISocialTokenStore& _store;
    const IClock& _clock;
};

}  // namespace services
