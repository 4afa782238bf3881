#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "game/online/backend_manager.h"
#include "game/online/http_json_client.h"

/// The game backend over HTTP. The session ticket of the last login is kept here, in memory
/// only, and sent with each call after it.
class HttpBackendService : public IBackendService {
public:
    explicit HttpBackendService(ServiceAddress address, HttpTimeouts timeouts = HttpTimeouts());

    void SetStartWhenAbsent(HttpJsonClient::StartWhenAbsent start) { _client.SetStartWhenAbsent(std::move(start)); }

    void LoginWithSocialToken(const std::string& accessToken, bool createAccount, BackendReply<LoginResult> reply) override;
    void LoginWithDeviceId(const std::string& deviceId, bool createAccount, BackendReply<LoginResult> reply) override;
    void ForgetSession() override;
    void UpdateUserTitleDisplayName(const std::string& displayName,
                                    BackendReply<UpdateUserTitleDisplayNameResult> reply) override;
    void UpdateUserData(const std::map<std::string, std::string>& data, BackendReply<ServiceDone> reply) override;
    void GetUserData(const std::string& playerId, BackendReply<GetUserDataResult> reply) override;
    void UpdatePlayerStatistics(const std::map<std::string, std::int64_t>& values, BackendReply<ServiceDone> reply) override;
    void GetLeaderboard(const std::string& statistic, int start, int max, BackendReply<GetLeaderboardResult> reply) override;
    void GetTitleData(BackendReply<GetTitleDataResult> reply) override;
    void GetTime(BackendReply<GetTimeResult> reply) override;

private:
    // The session's header, or none before a login.
    HttpJsonClient::Headers SessionHeaders();
    // `replacesSession`: the answer's session takes the place of the current one; otherwise it
    // is taken only when there is none.
    void Login(const std::string& path, nlohmann::json body, BackendReply<LoginResult> reply, bool replacesSession);

    std::mutex _mutex;
    std::string _ticket;
    std::uint64_t _sessionGeneration = 0;  // a login answered after ForgetSession is not adopted
    // Last, so that its worker thread has ended before the members above go.
    HttpJsonClient _client;
};
