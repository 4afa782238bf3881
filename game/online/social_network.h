#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// What a social login answers: cancelled, an error text, or an access token.
struct SocialLoginResult {
    bool Cancelled = false;
    std::string Error;
    std::optional<std::string> AccessToken;
};

/// What an app-request dialog answers: cancelled, an error text, or the recipients it went to
/// ("to": their identifiers separated by commas; absent when the dialog sent nothing).
struct SocialAppRequestResult {
    bool Cancelled = false;
    std::string Error;
    std::optional<std::string> To;
};

/// The social network as the game uses it. Every callback runs on the main thread.
class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;
    /// `onInitComplete` runs once the network is ready (at a later frame).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    /// The current access token; none when not logged in.
    virtual std::optional<std::string> CurrentAccessToken() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(SocialLoginResult)> onResult) = 0;
    virtual void LogOut() = 0;
    /// Shares a link on the player's page: (true, "") or (false, error).
    virtual void ShareLink(const std::string& link, std::function<void(bool, std::string)> onResult) = 0;
    /// Sends an app request with `message` to the friends the player picks in the dialog.
    virtual void AppRequest(const std::string& message, std::function<void(SocialAppRequestResult)> onResult) = 0;
};

/// The social network the game talks to: the local one at the backend's address unless
/// another is set.
class SocialNetworkManager {
public:
    static ISocialNetwork& Get();
    /// nullptr goes back to the local social network.
    static void Set(std::shared_ptr<ISocialNetwork> network);

    /// Headless runs choose in the login window without showing it: a test user's name, or
    /// "cancel". Empty: the window is shown.
    static void SetAutomaticChoice(const std::string& choice);
    static const std::string& AutomaticChoice();

    static void ResetForTests();
};
