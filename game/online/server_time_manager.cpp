/*
 * Fetches the backend's time with a quiet request and passes the outcome to one of two callbacks,
 * either of which may be empty.
 */
#include "game/online/server_time_manager.h"

#include "game/online/backend_manager.h"
#include "game/online/online_requester.h"

#include <string>

namespace {
// Each caller waits for its own answer: a second ask must not drop the first one's.
std::string NextServerTimeFlow() {
    // Gives "ServerTime 1", "ServerTime 2" and so on. The plain counter relies on asks being made
    // on the main thread, as Send requires.
    static unsigned long long asked = 0;
    return "ServerTime " + std::to_string(++asked);
}
}  // namespace

void ServerTimeManager::GetCurrentTime(std::function<void(const GetTimeResult&)> onGetTimeSuccess,
                                       std::function<void(const BackendError&)> onGetTimeFail) {
    ServiceRequest::Send<BackendResult<GetTimeResult>>(
        NextServerTimeFlow(), OnlineRequesterComponent::Get(), EnumRequestStart::Quietly,
        [](ServiceReply<BackendResult<GetTimeResult>> reply) { BackendManager::GetService().GetTime(reply); },
        [onGetTimeSuccess, onGetTimeFail](OnlineRequesterComponent&, BackendResult<GetTimeResult> result) {
            if (result.Ok()) {
                if (onGetTimeSuccess) onGetTimeSuccess(*result.Value);
            } else if (onGetTimeFail) {
                onGetTimeFail(result.Failure);
            }
        },
        [onGetTimeFail](OnlineRequesterComponent&, const std::string& error) {
            // Text from a provider that threw or called Fail is wrapped as a BackendError, so
            // callers handle one error type. Without this handler ServiceRequest would open a
            // dialog for a quiet check.
            if (onGetTimeFail) onGetTimeFail(BackendError::Unavailable("GET /v1/time", error));
        });
}
