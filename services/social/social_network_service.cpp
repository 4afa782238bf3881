/*
 * Plays a small social network for a fixed list of test users. LogIn issues a random token and
 * stores only its digest with the user and expiry; the other token calls hash what they are given
 * and look that digest up. Share and AppRequest both go through Verify first, so a bad token is
 * reported before a bad link, message or recipient. They return a fresh id and store nothing.
 */
#include "services/social/social_network_service.h"

#include "services/common/secure_token.h"
#include "services/common/service_error.h"

namespace services {

SocialNetworkService::SocialNetworkService(ISocialTokenStore& store, const IClock& clock) : _store(store), _clock(clock) {}

const std::vector<SocialUser>& SocialNetworkService::TestUsers() {
    // Built once and kept for the life of the program, so callers may hold the reference.
    static const std::vector<SocialUser> users{
        {"ann", "Ann Tester"},
        {"bo", "Bo Tester"},
        {"cy", "Cy Tester"},
        {"dee", "Dee Tester"},
    };
    return users;
}

std::optional<SocialUser> SocialNetworkService::FindTestUser(const std::string& id) {
    for (const SocialUser& user : TestUsers()) {
        if (user.id == id) return user;
    }
    return std::nullopt;
}

SocialLogin SocialNetworkService::LogIn(const std::string& userId) {
    auto user = FindTestUser(userId);
    if (!user) throw ServiceError(EnumServiceError::UnknownTestUser, "There is no test user with that name");
    SocialLogin login{NewSecureToken(), *user, _clock.Now() + std::chrono::duration_cast<std::chrono::seconds>(TokenLifetime)};
    // The raw token exists only in the returned login; the store cannot give it back.
    _store.SaveSocialToken(Sha256Hex(login.accessToken), {user->id, ToUnixSeconds(login.expiresAt)});
    return login;
}

SocialUser SocialNetworkService::Verify(const std::string& accessToken) {
    const std::string digest = Sha256Hex(accessToken);
    auto record = _store.FindSocialToken(digest);
    if (!record) throw ServiceError(EnumServiceError::InvalidSocialToken, "The social network does not know this login");
    // The token is already expired in the second it names. With a lifetime of 168 hours, or 604800
    // seconds, a login at second 1000 expires at 605800: 605799 still passes, 605800 does not.
    if (record->expiresAt <= ToUnixSeconds(_clock.Now())) {
        _store.DeleteSocialToken(digest);
        throw ServiceError(EnumServiceError::ExpiredSocialToken, "The social network login has expired");
    }
    auto user = FindTestUser(record->userId);
    // A stored token can name a user who is not in the list; it is then treated like an unknown
    // token.
    if (!user) throw ServiceError(EnumServiceError::InvalidSocialToken, "The social network does not know this login");
    return *user;
}

// Deletes by digest without Verify, so neither expiry nor the user is checked.
void SocialNetworkService::LogOut(const std::string& accessToken) { _store.DeleteSocialToken(Sha256Hex(accessToken)); }

std::string SocialNetworkService::Share(const std::string& accessToken, const std::string& link) {
    Verify(accessToken);
    if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) {
        throw ServiceError(EnumServiceError::InvalidRequest, "Only web addresses can be shared");
    }
    return "post-" + NewSecureToken(8);
}

std::string SocialNetworkService::AppRequest(const std::string& accessToken, const std::string& message,
                                             const std::vector<std::string>& to) {
    const SocialUser from = Verify(accessToken);
    if (message.empty() || message.size() > 500) {
        throw ServiceError(EnumServiceError::InvalidRequest, "An app request needs a message of at most 500 characters");
    }
    for (const std::string& id : to) {
        // One unknown recipient, or the sender among the recipients, refuses the whole request.
        if (!FindTestUser(id) || id == from.id) {
            throw ServiceError(EnumServiceError::UnknownTestUser, "An app request can only go to other test users");
        }
    }
    return "request-" + NewSecureToken(8);
}

}  // namespace services
