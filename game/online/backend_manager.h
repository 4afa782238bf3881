#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/online/backend_error.h"
#include "game/online/backend_models.h"
#include "game/online/service_request.h"

template <class T>
using BackendReply = ServiceReply<BackendResult<T>>;

/// The game backend as the game uses it. Every operation answers through its reply exactly
/// once, with the value or the backend's error; calls after a login use its session.
class IBackendService {
public:
    virtual ~IBackendService() = default;
    virtual void LoginWithSocialToken(const std::string& accessToken, bool createAccount, BackendReply<LoginResult> reply) = 0;
    virtual void LoginWithDeviceId(const std::string& deviceId, bool createAccount, BackendReply<LoginResult> reply) = 0;
    /// Forgets the session (a login the game refused): later calls are made without one.
    virtual void ForgetSession() = 0;
    virtual void UpdateUserTitleDisplayName(const std::string& displayName,
                                            BackendReply<UpdateUserTitleDisplayNameResult> reply) = 0;
    virtual void UpdateUserData(const std::map<std::string, std::string>& data, BackendReply<ServiceDone> reply) = 0;
    virtual void GetUserData(const std::string& playerId, BackendReply<GetUserDataResult> reply) = 0;
    virtual void UpdatePlayerStatistics(const std::map<std::string, std::int64_t>& values, BackendReply<ServiceDone> reply) = 0;
    virtual void GetLeaderboard(const std::string& statistic, int start, int max, BackendReply<GetLeaderboardResult> reply) = 0;
    virtual void GetTitleData(BackendReply<GetTitleDataResult> reply) = 0;
    virtual void GetTime(BackendReply<GetTimeResult> reply) = 0;
};

/// The backend the game talks to. Until one is set, it is the HTTP backend at the configured
/// address (ConstantsManager::BackendUrl unless SetAddress was called).
class BackendManager {
public:
    static IBackendService& GetService();
    /// nullptr goes back to the HTTP backend at the configured address.
    static void SetService(std::shared_ptr<IBackendService> service);

    /// Address of the HTTP backend (http://host:port). False, changing nothing, for one that is
    /// not of that form.
    static bool SetAddress(const std::string& url);
    static std::string Address();

    /// What runs when nothing answers at the address (the boot layer starts the embedded
    /// backend there): called on the client's worker thread, says whether one now listens.
    static void SetStartWhenAbsent(std::function<bool(const std::string& host, int port)> start);

    static std::function<bool(const std::string& host, int port)> StartWhenAbsent();

    /// Drops the HTTP backend (its worker thread ends) and the address; tests.
    static void ResetForTests();
};
