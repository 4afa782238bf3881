/*
 * Holds the process's one choice of backend and hands it out. GetService returns the service set
 * with SetService if there is one, and otherwise builds the HTTP service on first use from the
 * stored address and start function. Changing either of those drops the built service, so the next
 * call that needs it makes a new one with the new settings.
 */
#include "game/online/backend_manager.h"

#include <mutex>

#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/online/http_backend_service.h"

namespace {
struct State {
    std::shared_ptr<IBackendService> installed;
    std::shared_ptr<HttpBackendService> http;
    std::string address = ConstantsManager::BackendUrl;
    std::function<bool(const std::string&, int)> startWhenAbsent;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

IBackendService& BackendManager::GetService() {
    State& s = state();
    if (s.installed) return *s.installed;
    if (!s.http) {
        auto address = ServiceAddress::Parse(s.address);
        s.http = std::make_shared<HttpBackendService>(address.value_or(ServiceAddress{"127.0.0.1", 1}));
        if (s.startWhenAbsent) {
            auto start = s.startWhenAbsent;
            s.http->SetStartWhenAbsent([start](const ServiceAddress& at) {
                // Only a loopback address is ever served from this process.
                return at.IsLoopback() && start(at.host, at.port);
            });
        }
    }
    return *s.http;
}

void BackendManager::SetService(std::shared_ptr<IBackendService> service) { state().installed = std::move(service); }

bool BackendManager::SetAddress(const std::string& url) {
    if (!ServiceAddress::Parse(url)) {
        engine::Log::warning("Not a backend address (http://host:port): " + url);
        return false;
    }
    state().address = url;
    // References that GetService gave out to the dropped service end here, and its destructor
    // waits until the calls already queued are made.
    state().http.reset();
    return true;
}

std::string BackendManager::Address() { return state().address; }

void BackendManager::SetStartWhenAbsent(std::function<bool(const std::string&, int)> start) {
    state().startWhenAbsent = std::move(start);
    state().http.reset();
}

std::function<bool(const std::string&, int)> BackendManager::StartWhenAbsent() { return state().startWhenAbsent; }

void BackendManager::ResetForTests() { state() = State{}; }
