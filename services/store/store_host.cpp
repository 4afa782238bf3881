/*
 * Ties the store, its HTTP server and the listener together and controls their start and stop.
 */
#include "services/store/store_host.h"

#include <httplib.h>

#include "services/store/store_routes.h"
#include "services/store/store_service.h"

namespace services {

StoreHost::StoreHost(std::unique_ptr<StoreLedger> ledger)
    : _store(std::make_unique<StoreService>(std::move(ledger))), _server(std::make_unique<httplib::Server>()) {
    // Routes are added before the listener exists, so the server never answers without them.
    // Members are destroyed in reverse order, which keeps the store alive longer than the server
    // whose routes use it.
    AddStoreRoutes(*_server, *_store);
    _listener = std::make_unique<HttpListener>(*_server);
}

StoreHost::~StoreHost() { Stop(); }

bool StoreHost::Start(const std::string& host, int port) {
    if (!_listener->Bind(host, port)) return false;
    _listener->Listen();
    return true;
}

void StoreHost::Stop() { _listener->Stop(); }

std::string DefaultStoreLedgerFile() { return DefaultServiceFile("quillfire-store", "store.db"); }

}  // namespace services
