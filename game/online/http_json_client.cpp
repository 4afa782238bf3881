/*
 * Carries JSON requests over HTTP one at a time on a worker thread. Get and Post put a Call in the
 * queue and wake Work, which takes calls in order, has Make send them and hands the result to the
 * callback. Make turns an outcome into either a JSON object or a BackendError, sending once more
 * if the start function says a service now listens. _mutex guards the queue, the stop flag and the
 * start function; the address and time-outs are set in the constructor and not changed after.
 */
#include "game/online/http_json_client.h"
#include "engine/platform/bounded_json.h"

#include <httplib.h>

#include <charconv>

namespace {
constexpr const char* kJson = "application/json";

BackendError ErrorFromAnswer(const std::string& request, const httplib::Result& answer) {
    BackendError error;
    error.Request = request;
    error.HttpStatus = answer->status;
    // A body that gives no JSON becomes null, fails the is_object test and takes the
    // ServiceUnavailable path below, while HttpStatus keeps the status received.
    const auto body = engine::parseJsonBounded(answer->body).value_or(nlohmann::json());
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const auto& named = body["error"];
        error.Error = named.value("code", static_cast<int>(EnumBackendErrorCode::InternalError));
        error.ErrorName = named.value("name", std::string("InternalError"));
        error.ErrorMessage = named.value("message", std::string());
        return error;
    }
    error.Error = static_cast<int>(EnumBackendErrorCode::ServiceUnavailable);
    error.ErrorName = "ServiceUnavailable";
    error.ErrorMessage = "The game backend gave an answer it should not give";
    return error;
}
}  // namespace

std::optional<ServiceAddress> ServiceAddress::Parse(const std::string& url) {
    constexpr std::string_view kScheme = "http://";
    if (url.rfind(kScheme, 0) != 0) return std::nullopt;
    std::string rest = url.substr(kScheme.size());
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    ServiceAddress address;
    address.host = rest.substr(0, colon);
    const std::string port = rest.substr(colon + 1);
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    // from_chars must use up the whole text, so "80/path" is rejected because parsing stops at the
    // slash; an empty port is an error too.
    if (error != std::errc{} || end != port.data() + port.size() || address.port < 1 || address.port > 65535) {
        return std::nullopt;
    }
    if (address.host.find_first_of("/?#@ ") != std::string::npos) return std::nullopt;
    return address;
}

std::string ServiceAddress::Url() const { return "http://" + host + ":" + std::to_string(port); }

bool ServiceAddress::IsLoopback() const { return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]"; }

// _worker is declared last, so the mutex, queue and flag that Work uses are built before the
// thread starts.
HttpJsonClient::HttpJsonClient(ServiceAddress address, HttpTimeouts timeouts)
    : _address(std::move(address)), _timeouts(timeouts), _worker([this] { Work(); }) {}

// Work leaves only once the queue is empty, so this waits for the calls still queued, and their
// callbacks run before it returns. It must not run on the worker thread, which cannot join itself.
HttpJsonClient::~HttpJsonClient() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}

void HttpJsonClient::SetStartWhenAbsent(StartWhenAbsent start) {
    std::lock_guard lock(_mutex);
    _startWhenAbsent = std::move(start);
}

void HttpJsonClient::Get(const std::string& path, Headers headers, Callback callback) {
    Queue({false, path, "", std::move(headers), std::move(callback)});
}

void HttpJsonClient::Post(const std::string& path, nlohmann::json body, Headers headers, Callback callback) {
    Queue({true, path, body.dump(), std::move(headers), std::move(callback)});
}

void HttpJsonClient::Queue(Call call) {
    {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }
    _wake.notify_one();
}

void HttpJsonClient::Work() {
    for (;;) {
        Call call;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_calls.empty(); });
            if (_calls.empty()) return;
            call = std::move(_calls.front());
            _calls.pop_front();
        }
        // The lock is released by now, so other threads can queue calls during the request, and
        // the callback may queue more itself.
        BackendResult<nlohmann::json> result = Make(call);
        if (call.callback) call.callback(std::move(result));
    }
}

bool HttpJsonClient::Answers(const std::string& path) const {
    httplib::Client client(_address.host, _address.port);
    client.set_connection_timeout(_timeouts.connect);
    client.set_read_timeout(_timeouts.connect);
    auto answer = client.Get(path.c_str());
    return answer && answer->status == 200;
}

BackendResult<nlohmann::json> HttpJsonClient::Make(const Call& call) {
    const std::string request = std::string(call.post ? "POST " : "GET ") + call.path;
    httplib::Headers headers;
    for (const auto& [name, value] : call.headers) headers.emplace(name, value);

    auto send = [&]() {
        httplib::Client client(_address.host, _address.port);
        client.set_connection_timeout(_timeouts.connect);
        client.set_read_timeout(_timeouts.answer);
        client.set_write_timeout(_timeouts.answer);
        client.set_tcp_nodelay(true);
        return call.post ? client.Post(call.path.c_str(), headers, call.body, kJson) : client.Get(call.path.c_str(), headers);
    };
    httplib::Result answer = send();
    // Only a failed connection leads to a second try, not a time-out: the first request was not
    // delivered, so sending it again cannot apply it twice. The start function is copied so that
    // it runs without the lock.
    if (!answer && answer.error() == httplib::Error::Connection) {
        StartWhenAbsent start;
        {
            std::lock_guard lock(_mutex);
            start = _startWhenAbsent;
        }
        if (start && start(_address)) answer = send();
    }
    if (!answer) {
        const bool timedOut = answer.error() == httplib::Error::Read || answer.error() == httplib::Error::Write ||
                              answer.error() == httplib::Error::ConnectionTimeout;
        return BackendResult<nlohmann::json>::Failed(BackendError::Unavailable(
            request, timedOut ? "The game backend did not answer in time" : "The game backend cannot be reached"));
    }
    // Any status but 200 is a failure, 201 and 204 included.
    if (answer->status != 200) return BackendResult<nlohmann::json>::Failed(ErrorFromAnswer(request, answer));
    auto body = engine::parseJsonBounded(answer->body).value_or(nlohmann::json());
    if (!body.is_object()) {
        return BackendResult<nlohmann::json>::Failed(
            BackendError::Unavailable(request, "The game backend gave an answer it should not give"));
    }
    return BackendResult<nlohmann::json>::Success(std::move(body));
}
