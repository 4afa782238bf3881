#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/online/backend_error.h"
#include "game/online/backend_models.h"
#include "game/online/i_login_component.h"
#include "game/online/social_network.h"

class BackendAuthService;

/// The login: the social network's token exchanged for a backend login, silently at start when
/// the player logged in before, or from the login window. One save belongs to one backend
/// account: the first account that logs in with a save is stored as its PlayerId, and a login
/// with another account is refused (its session dropped, and nobody logged in afterwards, even
/// when someone was before). Registered
/// screens are told whether the player is logged in.
class LoginManager {
public:
    static constexpr const char* LoginCancelled = "Login Cancelled";
    static constexpr const char* DifferentAccountLinked =
        "Your current data has a different account linked. Please login to correct account";

    /// Start-up: the social network, the login service's events, then Authenticate.
    static void Init();
    /// The login button: the social network's login window, then the backend login. Ignored
    /// while a login is under way.
    static void Login();

    static void AddLoginComponent(engine::Ref<ILoginComponent> component);
    static void RemoveLoginComponent(engine::Ref<ILoginComponent> component);
    /// Tells every live registered screen, in registration order.
    static void ShowLoggedIn(bool isLoggedIn);

    static bool IsLoggedIn();
    /// The player id of the last backend login, also one that the account check refused.
    static std::string GetBackendPlayerId();

    // The handlers of the social network and the login service.
    static void OnFBInitComplete();
    static void OnHandleFBResult(const SocialLoginResult& result);
    static void OnDisplayAuthentication();
    static void OnLoginSuccess(const LoginResult& result);
    static void LoginSuccess();
    static void OnBackendError(const BackendError& error);

    static BackendAuthService& AuthService();
    static void ResetForTests();
};
