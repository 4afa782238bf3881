#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace services {

/// Serves one httplib server from one port on a thread of its own (the server's workers answer
/// the requests).
class HttpListener {
public:
    explicit HttpListener(httplib::Server& server) : _server(server) {}
    ~HttpListener() { Stop(); }
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    /// Binds `host`:`port` (0: any free port); false when it cannot be bound (the port is taken).
    bool Bind(const std::string& host, int port);
    /// Starts answering on the bound port.
    void Listen();
    /// Stops answering and waits for the server thread.
    void Stop();

    int Port() const { return _port; }
    bool Running() const { return _thread.joinable(); }

private:
    httplib::Server& _server;
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    int _port = 0;
};

/// Where a service keeps its file unless told otherwise: the user's data home ($XDG_DATA_HOME,
/// else ~/.local/share, else the temporary folder) + "/<folder>/<file>". The folder is made.
std::string DefaultServiceFile(const std::string& folder, const std::string& file);

}  // namespace services
