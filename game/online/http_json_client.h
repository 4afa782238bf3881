#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "game/online/backend_error.h"

/// Where a service is reached: "http://127.0.0.1:47615".
struct ServiceAddress {
    std::string host;
    int port = 0;

    /// Nothing for text that is not http://host:port.
    static std::optional<ServiceAddress> Parse(const std::string& url);
    std::string Url() const;
    bool IsLoopback() const;
};

/// How long a call waits to connect, and then for the answer.
struct HttpTimeouts {
    std::chrono::milliseconds connect{2000};
    std::chrono::milliseconds answer{5000};
};

/// JSON over HTTP on one worker thread: calls are queued and made one after another, and each
/// answer is handed to its callback on the worker thread (callers forward it to the main thread
/// through a ServiceReply). A call that gets no answer within the time-out fails with
/// ServiceUnavailable. Header values (tickets, tokens) are never logged.
class HttpJsonClient {
public:
    using Headers = std::map<std::string, std::string>;
    using Callback = std::function<void(BackendResult<nlohmann::json>)>;
    /// Called on the worker thread when nothing answers at the address: may start a service
    /// there (the game's embedded backend) and says whether one now listens; the call is then
    /// made once more.
    using StartWhenAbsent = std::function<bool(const ServiceAddress&)>;

    HttpJsonClient(ServiceAddress address, HttpTimeouts timeouts = HttpTimeouts());
    ~HttpJsonClient();
    HttpJsonClient(const HttpJsonClient&) = delete;
    HttpJsonClient& operator=(const HttpJsonClient&) = delete;

    void SetStartWhenAbsent(StartWhenAbsent start);
    const ServiceAddress& Address() const { return _address; }

    /// Any thread. Queues a GET (body ignored) or POST of `path`.
    void Get(const std::string& path, Headers headers, Callback callback);
    void Post(const std::string& path, nlohmann::json body, Headers headers, Callback callback);

    /// Any thread. Whether something answers at the address now (a GET of `path`), on the
    /// caller's thread, with the connect time-out.
    bool Answers(const std::string& path) const;

private:
    struct Call {
        bool post = false;
        std::string path;
        std::string body;
        Headers headers;
        Callback callback;
    };
    void Queue(Call call);
    void Work();
    BackendResult<nlohmann::json> Make(const Call& call);

    ServiceAddress _address;
    HttpTimeouts _timeouts;
    StartWhenAbsent _startWhenAbsent;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Call> _calls;
    bool _stopping = false;
    std::thread _worker;
};
