#pragma once

/// What the settings tab's online buttons call. Each plays the click sound itself.
///   login button      -> OnlineSettings::OnClickLoginButton()     (opens the login window)
///   online save button -> OnlineSettings::OnClickSaveDataButton() (the confirmed online save)
///   online load button -> OnlineSettings::OnClickLoadDataButton() (the confirmed online load)
/// The tab learns of logins by registering as an ILoginComponent with LoginManager
/// (AddLoginComponent when enabled, RemoveLoginComponent when disabled) and reads
/// LoginManager::IsLoggedIn() when enabled.
class OnlineSettings {
public:
    static void OnClickLoginButton();
    static void OnClickSaveDataButton();
    static void OnClickLoadDataButton();
};
