#pragma once
#include <functional>

#include "game/online/backend_error.h"
#include "game/online/backend_models.h"

/// The backend's clock, the trusted time of the daily rewards.
class ServerTimeManager {
public:
    /// Asks quietly; on the main thread, `onGetTimeSuccess` gets the backend's current UTC time
    /// (its Time field) or `onGetTimeFail` the error. Either may be empty.
    static void GetCurrentTime(std::function<void(const GetTimeResult&)> onGetTimeSuccess,
                               std::function<void(const BackendError&)> onGetTimeFail);
};
