/*
 * Exchanges a social network token for a backend login and tells the registered screens the
 * outcome. The token comes either from a kept session, through OnFBInitComplete, or from the login
 * window, through Login and OnHandleFBResult. Both routes put it in the shared auth service and
 * call Authenticate, whose results return to OnLoginSuccess or OnBackendError. Init must run
 * first, since it connects those handlers.
 */
#include "game/online/login_manager.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "game/app/popup_manager.h"
#include "game/online/backend_auth_service.h"
#include "game/online/backend_manager.h"
#include "game/online/online_requester.h"
#include "game/online/service_request.h"
#include "game/online/update_game_manager.h"
#include "game/persistence/player_data_manager.h"

namespace {
struct State {
    BackendAuthService authService;
    std::vector<engine::Ref<ILoginComponent>> loginComponents;
    bool isLoggedIn = false;
    std::string backendPlayerId;
};
// Built on first use and shared by all the static methods.
State& state() {
    static State s;
    return s;
}

// The social network's flow: the login window until the player picks or cancels.
constexpr const char* kSocialLoginFlow = "SocialLogin";
const std::vector<std::string> kReadPermissions{"public_profile", "email"};
}  // namespace

BackendAuthService& LoginManager::AuthService() { return state().authService; }

void LoginManager::Init() {
    SocialNetworkManager::Get().Init(&LoginManager::OnFBInitComplete);
    BackendAuthService& auth = AuthService();
    auth.OnDisplayAuthentication = &LoginManager::OnDisplayAuthentication;
    auth.OnLoginSuccess = &LoginManager::OnLoginSuccess;
    auth.OnBackendError = &LoginManager::OnBackendError;
    auth.Authenticate();
}

// The silent login at start. Without a kept token it does nothing, and the player has to use the
// login button.
void LoginManager::OnFBInitComplete() {
    auto token = SocialNetworkManager::Get().CurrentAccessToken();
    if (!token) return;
    // Ticket and type are set before Authenticate, which takes no token of its own.
    AuthService().AuthTicket = *token;
    AuthService().SetAuthType(Authtypes::Facebook);
    AuthService().Authenticate();
}

// Tells the screens "logged out" when the network is not ready or holds no login. With a login at
// hand it stays silent, as the backend's answer decides what they show.
void LoginManager::OnDisplayAuthentication() {
    ISocialNetwork& social = SocialNetworkManager::Get();
    if (!social.IsInitialized()) {
        ShowLoggedIn(false);
        engine::Log::info("FB Not Init");
    } else if (!social.CurrentAccessToken() || !social.IsLoggedIn()) {
        ShowLoggedIn(false);
    }
}

void LoginManager::Login() {
    // A login has two stages, the network's window and then the backend call, and each is awaited
    // under its own flow. Checking only one would let a second press start another login during
    // the other stage.
    if (ServiceRequest::IsAwaited(kSocialLoginFlow) || ServiceRequest::IsAwaited(BackendAuthService::LoginFlow)) {
        engine::Log::info("A login is already under way");
        return;
    }
    ServiceRequest::Send<SocialLoginResult>(
        kSocialLoginFlow, OnlineRequesterComponent::Get(), EnumRequestStart::FromButton,
        [](ServiceReply<SocialLoginResult> reply) {
            SocialNetworkManager::Get().LogInWithReadPermissions(kReadPermissions,
                                                                 [reply](SocialLoginResult result) { reply.Succeed(result); });
        },
        [](OnlineRequesterComponent&, SocialLoginResult result) { OnHandleFBResult(result); });
}

// Cancelling is checked first, so it wins over an error text. A result with neither an error nor a
// token still counts as a failure and gets a general message.
void LoginManager::OnHandleFBResult(const SocialLoginResult& result) {
    if (result.Cancelled) {
        PopUpManager::ShowPopUpOk(nullptr, LoginCancelled, true);
    } else if (!result.Error.empty() || !result.AccessToken) {
        PopUpManager::ShowPopUpOk(nullptr, result.Error.empty() ? "The social network gave no login" : result.Error, true);
    } else {
        AuthService().AuthTicket = *result.AccessToken;
        AuthService().SetAuthType(Authtypes::Facebook);
        AuthService().Authenticate(EnumRequestStart::FromButton);
    }
}

// Ties the save to one account. With nothing stored, a login as "A" stores "A" and goes on; a
// later login as "B" is refused and "A" stays stored.
void LoginManager::OnLoginSuccess(const LoginResult& result) {
    state().backendPlayerId = result.PlayerId;
    const std::string stored = PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId);
    if (stored.empty()) {
        PlayerDataManager::SetValue(EnumPlayerDetails::PlayerId, result.PlayerId);
    } else if (stored != result.PlayerId) {
        PopUpManager::ShowPopUpOk(nullptr, DifferentAccountLinked, true);
        SocialNetworkManager::Get().LogOut();
        // The refused account keeps no session: nothing after this acts on its behalf, and as
        // that login took the place of any earlier one, nobody is logged in any more.
        BackendManager::GetService().ForgetSession();
        // Screens are told only if an earlier login is lost here; otherwise their state has not
        // changed.
        if (state().isLoggedIn) {
            state().isLoggedIn = false;
            ShowLoggedIn(false);
        }
        return;
    }
    LoginSuccess();
}

void LoginManager::LoginSuccess() {
    UpdateGameManager::CheckUpdate();
    // Set before the screens are told, so that one asking IsLoggedIn sees the login.
    state().isLoggedIn = true;
    ShowLoggedIn(true);
}

// AccountNotFound ends here without a pop-up or a log entry. For other errors the player sees the
// short name, while the log gets the full report.
void LoginManager::OnBackendError(const BackendError& error) {
    if (error.Is(EnumBackendErrorCode::AccountNotFound)) return;
    // A social login the network no longer takes is dropped, so that it is not tried at every start.
    if (error.Is(EnumBackendErrorCode::InvalidSocialToken) || error.Is(EnumBackendErrorCode::ExpiredSocialToken)) {
        SocialNetworkManager::Get().LogOut();
    }
    PopUpManager::ShowPopUpOk(nullptr, error.ErrorName, true);
    engine::Log::warning("Backend error " + std::to_string(error.Error) + ": " + error.GenerateErrorReport());
}

void LoginManager::AddLoginComponent(engine::Ref<ILoginComponent> component) {
    auto& list = state().loginComponents;
    // Null and repeated registrations are ignored, so a screen is told once per change.
    if (!component || std::find(list.begin(), list.end(), component) != list.end()) return;
    list.push_back(component);
}

// Removing a screen that is not registered changes nothing.
void LoginManager::RemoveLoginComponent(engine::Ref<ILoginComponent> component) {
    auto& list = state().loginComponents;
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

void LoginManager::ShowLoggedIn(bool isLoggedIn) {
    // A copy: a screen may register or leave while being told.
    const auto listeners = state().loginComponents;
    for (const auto& listener : listeners) {
        // A screen destroyed during the round is skipped. One that only unregisters is still told
        // this time, and one that registers waits for the next change.
        if (ILoginComponent* live = listener.get()) live->ShowLoggedIn(isLoggedIn);
    }
}

bool LoginManager::IsLoggedIn() { return state().isLoggedIn; }

std::string LoginManager::GetBackendPlayerId() { return state().backendPlayerId; }

// Also disconnects the auth handlers, so Init has to run again before a login can be reported.
void LoginManager::ResetForTests() {
    auto& s = state();
    s.loginComponents.clear();
    s.isLoggedIn = false;
    s.backendPlayerId.clear();
    s.authService.AuthTicket.clear();
    s.authService.OnDisplayAuthentication = nullptr;
    s.authService.OnLoginSuccess = nullptr;
    s.authService.OnBackendError = nullptr;
}
