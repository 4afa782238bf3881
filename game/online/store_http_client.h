#pragma once
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/online/http_json_client.h"
#include "game/online/serial_worker.h"

// One answer of the store: its JSON, or why there is none ("Unavailable" when nothing answered
// in time or the answer was not the store's).
struct StoreAnswer {
    bool ok = false;
    nlohmann::json body;
    std::string errorName;
    std::string errorMessage;
};

// JSON over HTTP to the store on one worker thread: calls are made one after another in the
// order asked, and each answer goes to its callback on the worker thread.
class StoreHttpClient {
public:
    using Callback = std::function<void(StoreAnswer)>;
    // Called on the worker thread when nothing answers at the address: may start a store there
    // and says whether one listens now; the call is then made once more.
    using StartWhenAbsent = std::function<bool(const ServiceAddress&)>;

    StoreHttpClient(ServiceAddress address, StartWhenAbsent startWhenAbsent = nullptr);
    // Makes the calls still queued (a purchase's completion, say), each within its time-outs,
    // then stops; their answers go nowhere the main thread will look.
    ~StoreHttpClient();
    StoreHttpClient(const StoreHttpClient&) = delete;
    StoreHttpClient& operator=(const StoreHttpClient&) = delete;

    const ServiceAddress& Address() const { return _address; }

    // Any thread.
    void Post(const std::string& path, nlohmann::json body, Callback callback);
    void Get(const std::string& path, Callback callback);

private:
    struct Call {
        bool post = false;
        std::string path;
        std::string body;
        Callback callback;
    };
    void Queue(Call call);
    StoreAnswer Make(const Call& call);

    const ServiceAddress _address;
    const StartWhenAbsent _startWhenAbsent;
    // Last, so that it finishes the queued calls while the rest is still there.
    SerialWorker _worker;
};
