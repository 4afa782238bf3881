#include "services/common/http_listener.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>

namespace services {

bool HttpListener::Bind(const std::string& host, int port) {
    if (_thread.joinable()) return false;
    _port = 0;
    if (port == 0) {
        const int bound = _server.bind_to_any_port(host);
        _port = bound > 0 ? bound : 0;
    } else if (_server.bind_to_port(host, port)) {
        _port = port;
    }
    return _port != 0;
}

void HttpListener::Listen() {
    // The socket is listening once bound: requests made from now on wait for the first accept.
    _listenEnded = false;
    _thread = std::thread([this] {
        _server.listen_after_bind();
        _listenEnded = true;
    });
}

void HttpListener::Stop() {
    if (!_thread.joinable()) return;
    // A stop before the accept loop has begun would be lost, so wait for it to begin.
    while (!_server.is_running() && !_listenEnded) std::this_thread::yield();
    _server.stop();
    _thread.join();
}

std::string DefaultServiceFile(const std::string& folder, const std::string& file) {
    std::filesystem::path home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        home = xdg;
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        home = std::filesystem::path(user) / ".local" / "share";
    } else {
        home = std::filesystem::temp_directory_path();
    }
    const std::filesystem::path place = home / folder;
    std::filesystem::create_directories(place);
    return (place / file).string();
}

}  // namespace services
