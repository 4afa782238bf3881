#include "game/online/store_http_client.h"

#include <httplib.h>

#include "engine/platform/bounded_json.h"

namespace {
constexpr std::chrono::seconds kConnectTime{2};
constexpr std::chrono::seconds kAnswerTime{5};

StoreAnswer Unavailable(const std::string& message) { return {false, {}, "Unavailable", message}; }
}  // namespace

StoreHttpClient::StoreHttpClient(ServiceAddress address, StartWhenAbsent startWhenAbsent)
    : _address(std::move(address)), _startWhenAbsent(std::move(startWhenAbsent)) {}

StoreHttpClient::~StoreHttpClient() = default;

void StoreHttpClient::Post(const std::string& path, nlohmann::json body, Callback callback) {
    Queue({true, path, body.dump(), std::move(callback)});
}

void StoreHttpClient::Get(const std::string& path, Callback callback) { Queue({false, path, "", std::move(callback)}); }

void StoreHttpClient::Queue(Call call) {
    _worker.Post([this, call = std::move(call)] {
        StoreAnswer answer = Make(call);
        if (call.callback) call.callback(std::move(answer));
    });
}

StoreAnswer StoreHttpClient::Make(const Call& call) {
    auto send = [&] {
        httplib::Client client(_address.host, _address.port);
        client.set_connection_timeout(kConnectTime);
        client.set_read_timeout(kAnswerTime);
        client.set_write_timeout(kAnswerTime);
        return call.post ? client.Post(call.path.c_str(), call.body, "application/json") : client.Get(call.path.c_str());
    };
    httplib::Result result = send();
    if (!result && result.error() == httplib::Error::Connection && _startWhenAbsent && _startWhenAbsent(_address)) {
        result = send();
    }
    if (!result) return Unavailable("The store cannot be reached at " + _address.Url());
    nlohmann::json body = engine::parseJsonBounded(result->body).value_or(nlohmann::json());
    if (!body.is_object()) return Unavailable("The store gave an answer it should not give");
    if (result->status == 200) return {true, std::move(body), "", ""};
    const nlohmann::json error = body.value("error", nlohmann::json::object());
    if (!error.is_object() || !error.contains("name") || !error["name"].is_string()) {
        return Unavailable("The store gave an answer it should not give");
    }
    const bool explained = error.contains("message") && error["message"].is_string();
    return {false, {}, error["name"].get<std::string>(), explained ? error["message"].get<std::string>() : ""};
}
