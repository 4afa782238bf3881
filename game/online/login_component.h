#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/online/backend_error.h"
#include "game/online/backend_models.h"
#include "game/online/i_login_component.h"

/// The login window: the social login choices, and after a first login the display-name
/// prompt. Scene fields, paths below this entity: "loginOptions", "userName" (the prompt),
/// "userNameInputField" (a UITextField), "loginFacebookButton", "closeButton",
/// "userNameOkButton".
class LoginComponent : public engine::Component, public ILoginComponent {
public:
    static constexpr const char* Template = "UI/LoginWindow";
    static constexpr const char* DisplayNameFlow = "DisplayName";

    std::string loginOptions = "LoginOptions";
    std::string userName = "UserName";
    std::string userNameInputField = "UserName/InputField";
    std::string loginFacebookButton = "LoginOptions/LoginFacebookButton";
    std::string closeButton = "LoginOptions/CloseButton";
    std::string userNameOkButton = "UserName/OkButton";

    /// The live login window, made from its template (persistent) when there is none.
    static LoginComponent* FindOrCreate();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onDisable() override;
    void onDestroy() override;

    void ShowLogin();
    void OnClickLoginFacebookButton();
    void OnClickCloseButton();
    void ShowLoggedIn(bool isLoggedIn) override;
    /// Ignored with an empty name or while a name is being set.
    void OnClickUSerNameOkButton();
    void OnUserNameSuccess(const UpdateUserTitleDisplayNameResult& result);
    void OnUserNameError(const BackendError& error);

    bool IsLoginShown() const;
    bool IsUserNameShown() const;

private:
    bool Shown(const std::string& path) const;
};
