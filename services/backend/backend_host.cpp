#include "services/backend/backend_host.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "services/backend/backend_routes.h"
#include "services/backend/backend_service.h"
#include "services/common/http_routes.h"
#include "services/social/social_network_service.h"
#include "services/social/social_routes.h"

namespace services {

BackendHost::BackendHost(std::unique_ptr<IBackendStorage> storage, std::shared_ptr<const IClock> clock)
    : _storage(std::move(storage)), _clock(std::move(clock)) {
    _social = std::make_unique<SocialNetworkService>(*_storage, *_clock);
    _backend = std::make_unique<BackendService>(*_storage, *_social, *_clock);
    _server = std::make_unique<httplib::Server>();
    PrepareJsonServer(*_server);
    AddBackendRoutes(*_server, *_backend);
    AddSocialRoutes(*_server, *_social);
}

BackendHost::~BackendHost() { Stop(); }

bool BackendHost::Start(const std::string& host, int port) {
    if (_thread.joinable()) return false;
    if (port == 0) {
        _port = _server->bind_to_any_port(host);
        if (_port < 0) _port = 0;
    } else if (_server->bind_to_port(host, port)) {
        _port = port;
    }
    if (_port == 0) {
        std::cerr << "quillfire-backend: cannot listen on " << host << ":" << port << "\n";
        return false;
    }
    // Expired sessions and tokens go at each start; between starts they are refused when used.
    _storage->DeleteExpired(ToUnixSeconds(_clock->Now()));
    // The socket is listening once bound: requests made from now on wait for the first accept.
    _listenEnded = false;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        _listenEnded = true;
    });
    return true;
}

void BackendHost::Stop() {
    if (!_thread.joinable()) return;
    // A stop before the accept loop has begun would be lost, so wait for it to begin.
    while (!_server->is_running() && !_listenEnded) std::this_thread::yield();
    _server->stop();
    _thread.join();
}

bool BackendHost::Running() const { return _thread.joinable(); }

std::string DefaultBackendDatabaseFile() {
    std::filesystem::path home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        home = xdg;
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        home = std::filesystem::path(user) / ".local" / "share";
    } else {
        home = std::filesystem::temp_directory_path();
    }
    const std::filesystem::path folder = home / "quillfire-backend";
    std::filesystem::create_directories(folder);
    return (folder / "backend.db").string();
}

}  // namespace services
