#include "services/store/store_host.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>

#include "services/store/store_routes.h"
#include "services/store/store_service.h"

namespace services {

StoreHost::StoreHost(std::unique_ptr<StoreLedger> ledger)
    : _store(std::make_unique<StoreService>(std::move(ledger))), _server(std::make_unique<httplib::Server>()) {
    AddStoreRoutes(*_server, *_store);
}

StoreHost::~StoreHost() { Stop(); }

bool StoreHost::Start(const std::string& host, int port) {
    if (_thread.joinable()) return false;
    if (port == 0) {
        const int bound = _server->bind_to_any_port(host);
        _port = bound > 0 ? bound : 0;
    } else if (_server->bind_to_port(host, port)) {
        _port = port;
    }
    if (_port == 0) return false;
    _listenEnded = false;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        _listenEnded = true;
    });
    return true;
}

void StoreHost::Stop() {
    if (!_thread.joinable()) return;
    // A stop before the accept loop has begun would be lost, so wait for it to begin.
    while (!_server->is_running() && !_listenEnded) std::this_thread::yield();
    _server->stop();
    _thread.join();
}

std::string DefaultStoreLedgerFile() {
    std::filesystem::path home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        home = xdg;
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        home = std::filesystem::path(user) / ".local" / "share";
    } else {
        home = std::filesystem::temp_directory_path();
    }
    const std::filesystem::path folder = home / "quillfire-store";
    std::filesystem::create_directories(folder);
    return (folder / "store.db").string();
}

}  // namespace services
