/*
 * Turns a social network login into a backend login and reports the outcome through three optional
 * callbacks. Authenticate either asks for the login display at once or sends one request, whose
 * reply ends in success or error.
 */
#include "game/online/backend_auth_service.h"

#include "game/online/backend_manager.h"
#include "game/online/online_requester.h"
#include "game/online/social_network.h"
#include "game/persistence/prefs_manager.h"

Authtypes BackendAuthService::GetAuthType() const {
    // A missing preference reads as 0 and an unknown number falls to None, so only the stored
    // value 6 allows a login.
    return PrefsManager::LoadInt(AuthTypePrefsKey, 0) == static_cast<int>(Authtypes::Facebook) ? Authtypes::Facebook
                                                                                               : Authtypes::None;
}

void BackendAuthService::SetAuthType(Authtypes type) { PrefsManager::SaveInt(AuthTypePrefsKey, static_cast<int>(type)); }

void BackendAuthService::Authenticate(EnumRequestStart start) {
    ISocialNetwork& social = SocialNetworkManager::Get();
    const bool canLogIn = GetAuthType() == Authtypes::Facebook && social.IsInitialized() && social.IsLoggedIn() &&
                          !AuthTicket.empty();
    if (!canLogIn) {
        if (OnDisplayAuthentication) OnDisplayAuthentication();
        return;
    }
    // Copied, so a later change of AuthTicket does not alter a request already under way.
    const std::string ticket = AuthTicket;
    ServiceRequest::Send<BackendResult<LoginResult>>(
        LoginFlow, OnlineRequesterComponent::Get(), start,
        [ticket](ServiceReply<BackendResult<LoginResult>> reply) {
            BackendManager::GetService().LoginWithSocialToken(ticket, true, reply);
        },
        [this](OnlineRequesterComponent&, BackendResult<LoginResult> result) {
            if (result.Ok()) {
                if (OnLoginSuccess) OnLoginSuccess(*result.Value);
            } else if (OnBackendError) {
                OnBackendError(result.Failure);
            }
        },
        [this](OnlineRequesterComponent&, const std::string& error) {
            // The request itself failed, without a backend result, so the text is wrapped to reach
            // the same callback.
            if (OnBackendError) OnBackendError(BackendError::Unavailable("login", error));
        });
}
