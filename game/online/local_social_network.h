#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "game/online/http_json_client.h"
#include "game/online/social_network.h"

/// The local social network, reached over HTTP beside the game backend. Its login window lets
/// the player pick one of the network's test users or cancel. The login stays on this device
/// between runs (as a social network's app keeps it) in "social_session.json" in the
/// configuration folder, readable by the user only, until the player logs out or the network
/// refuses it.
class LocalSocialNetwork : public ISocialNetwork, public std::enable_shared_from_this<LocalSocialNetwork> {
public:
    static constexpr const char* SessionFileName = "social_session.json";
    static constexpr const char* CancelChoice = "cancel";

    // Made shared (answers that come after it is replaced are dropped).
    explicit LocalSocialNetwork(ServiceAddress address);

    void SetStartWhenAbsent(HttpJsonClient::StartWhenAbsent start) { _client->SetStartWhenAbsent(std::move(start)); }

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return _initialized; }
    bool IsLoggedIn() const override { return _accessToken.has_value(); }
    std::optional<std::string> CurrentAccessToken() const override { return _accessToken; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(SocialLoginResult)> onResult) override;
    void LogOut() override;
    void ShareLink(const std::string& link, std::function<void(bool, std::string)> onResult) override;
    void AppRequest(const std::string& message, std::function<void(SocialAppRequestResult)> onResult) override;

private:
    void LogInAs(const std::string& user, const std::vector<std::string>& permissions,
                 std::function<void(SocialLoginResult)> onResult);
    void LoadSession();
    void StoreSession(const std::string& token, const std::string& expiresAt);
    void ForgetStoredSession();
    std::string SessionPath() const;

    // Shared with the callbacks, which may come after this object is replaced.
    std::shared_ptr<HttpJsonClient> _client;
    bool _initialized = false;
    std::optional<std::string> _accessToken;
};
