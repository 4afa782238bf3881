#pragma once
#include <functional>
#include <string>

#include "game/online/backend_error.h"
#include "game/online/backend_models.h"
#include "game/online/service_request.h"

/// How the last login was made; remembered between runs.
enum class Authtypes : int {
    None = 0,
    Facebook = 6,
};

/// The login service between the social network and the game backend. It remembers the login
/// method in the device preferences (never a token) and, on Authenticate, logs in to the
/// backend with the social network's token, creating the account when there is none.
class BackendAuthService {
public:
    static constexpr const char* AuthTypePrefsKey = "BackendAuthType";
    /// The flow of the backend login requests.
    static constexpr const char* LoginFlow = "Login";

    /// The social network's access token for the next Authenticate; kept in memory only.
    std::string AuthTicket;

    Authtypes GetAuthType() const;
    void SetAuthType(Authtypes type);

    std::function<void()> OnDisplayAuthentication;
    std::function<void(const LoginResult&)> OnLoginSuccess;
    std::function<void(const BackendError&)> OnBackendError;

    /// With the remembered type Facebook, a ready and logged-in social network and a ticket:
    /// the backend login (its answer raises login-success or error). Otherwise
    /// display-authentication, at once.
    void Authenticate(EnumRequestStart start = EnumRequestStart::Quietly);
};
