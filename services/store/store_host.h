#pragma once
#include <memory>
#include <string>

#include "services/common/http_listener.h"
#include "services/store/store_ledger.h"

namespace httplib {
class Server;
}

namespace services {

class StoreService;

/// The store served over HTTP from one port, on a thread of its own (the server's workers
/// answer the requests). Used by quillfire-store, by the game for its embedded store, and by
/// the tests.
class StoreHost {
public:
    explicit StoreHost(std::unique_ptr<StoreLedger> ledger);
    ~StoreHost();
    StoreHost(const StoreHost&) = delete;
    StoreHost& operator=(const StoreHost&) = delete;

    /// Binds `host`:`port` (0: any free port) and starts answering. False when it cannot be
    /// bound (the port is taken).
    bool Start(const std::string& host, int port);
    /// Stops answering and waits for the server thread. Also done by the destructor.
    void Stop();

    int Port() const { return _listener->Port(); }
    StoreService& Store() { return *_store; }

private:
    std::unique_ptr<StoreService> _store;
    std::unique_ptr<httplib::Server> _server;
    std::unique_ptr<HttpListener> _listener;
};

/// Where a store keeps its ledger unless told otherwise: the user's data home ($XDG_DATA_HOME,
/// else ~/.local/share) + "/quillfire-store/store.db". The folder is made.
std::string DefaultStoreLedgerFile();

}  // namespace services
