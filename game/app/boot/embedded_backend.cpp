#include "game/app/boot/embedded_backend.h"

#include <memory>
#include <mutex>

#include "engine/platform/log.h"
#include "services/backend/backend_host.h"

namespace {
struct Embedded {
    std::mutex mutex;
    std::unique_ptr<services::BackendHost> host;
};
Embedded& embedded() {
    static Embedded e;
    return e;
}
}  // namespace

bool StartEmbeddedBackend(const std::string& host, int port) {
    Embedded& e = embedded();
    std::lock_guard lock(e.mutex);
    if (e.host) return e.host->Port() == port;
    try {
        const std::string file = services::DefaultBackendDatabaseFile();
        auto backend = std::make_unique<services::BackendHost>(services::OpenSqliteStorage(file),
                                                               std::make_shared<services::SystemClock>());
        if (!backend->Start(host, port)) {
            engine::Log::warning("No game backend answers at " + host + ":" + std::to_string(port) +
                                 " and none can be started there");
            return false;
        }
        engine::Log::info("Game backend started in this process on " + host + ":" + std::to_string(port) + " (" + file + ")");
        e.host = std::move(backend);
        return true;
    } catch (const std::exception& error) {
        engine::Log::warning(std::string("The game backend cannot be started here: ") + error.what());
        return false;
    }
}

void StopEmbeddedBackend() {
    Embedded& e = embedded();
    std::lock_guard lock(e.mutex);
    e.host.reset();
}
