#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "services/backend/backend_storage.h"
#include "services/common/clock.h"

namespace httplib {
class Server;
}

namespace services {

class BackendService;
class SocialNetworkService;

/// The game backend and the local social network served over HTTP from one port, on a thread
/// of their own (the server's worker threads answer the requests). Used by quillfire-backend,
/// by the game for its embedded backend, and by the tests.
class BackendHost {
public:
    BackendHost(std::unique_ptr<IBackendStorage> storage, std::shared_ptr<const IClock> clock);
    ~BackendHost();
    BackendHost(const BackendHost&) = delete;
    BackendHost& operator=(const BackendHost&) = delete;

    /// Binds `host`:`port` (0: any free port) and starts answering. False, logged to standard
    /// error, when the address is taken or cannot be bound.
    bool Start(const std::string& host, int port);
    /// Stops answering and waits for the server thread. Also done by the destructor.
    void Stop();

    int Port() const { return _port; }
    bool Running() const;
    BackendService& Backend() { return *_backend; }
    SocialNetworkService& Social() { return *_social; }
    IBackendStorage& Storage() { return *_storage; }

private:
    std::unique_ptr<IBackendStorage> _storage;
    std::shared_ptr<const IClock> _clock;
    std::unique_ptr<SocialNetworkService> _social;
    std::unique_ptr<BackendService> _backend;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::atomic<bool> _listenEnded{false};
    int _port = 0;
};

/// Where a backend keeps its SQLite file unless told otherwise: the user's data home
/// ($XDG_DATA_HOME, else ~/.local/share) + "/quillfire-backend/backend.db". The folder is made.
std::string DefaultBackendDatabaseFile();

}  // namespace services
