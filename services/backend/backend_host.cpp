#include "services/backend/backend_host.h"

#include <httplib.h>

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
    _listener = std::make_unique<HttpListener>(*_server);
}

BackendHost::~BackendHost() { Stop(); }

bool BackendHost::Start(const std::string& host, int port) {
    if (_listener->Running()) return false;
    if (!_listener->Bind(host, port)) {
        std::cerr << "quillfire-backend: cannot listen on " << host << ":" << port << "\n";
        return false;
    }
    // Expired sessions and tokens go at each start; between starts they are refused when used.
    _storage->DeleteExpired(ToUnixSeconds(_clock->Now()));
    _listener->Listen();
    return true;
}

void BackendHost::Stop() { _listener->Stop(); }

std::string DefaultBackendDatabaseFile() { return DefaultServiceFile("quillfire-backend", "backend.db"); }

}  // namespace services
