#include "game/app/boot/local_store.h"

#include <memory>
#include <mutex>

#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/online/local_store_service.h"
#include "game/online/store_window_component.h"
#include "game/armory/screens/iap_manager.h"
#include "services/store/store_host.h"

namespace {

struct Embedded {
    std::mutex mutex;
    std::unique_ptr<services::StoreHost> host;
};
// Never destroyed: the store client may still call on it while the process ends.
Embedded& embedded() {
    static Embedded* e = new Embedded;
    return *e;
}

// On the store client's worker: a store of this process on the default port, unless one is
// already listening there.
bool StartEmbeddedStore(const ServiceAddress& address) {
    Embedded& e = embedded();
    std::lock_guard lock(e.mutex);
    if (e.host) return e.host->Port() == address.port;
    try {
        const std::string file = services::DefaultStoreLedgerFile();
        auto host = std::make_unique<services::StoreHost>(std::make_unique<services::StoreLedger>(file));
        if (!host->Start(address.host, address.port)) {
            engine::Log::warning("No store answers at " + address.Url() + " and none can be started there");
            return false;
        }
        engine::Log::info("Store started in this process on " + address.Url() + " (" + file + ")");
        e.host = std::move(host);
        return true;
    } catch (const std::exception& error) {
        engine::Log::warning(std::string("The store cannot be started here: ") + error.what());
        return false;
    }
}

}  // namespace

bool UseLocalStore(const std::string& storeUrl, const std::string& outcome) {
    LocalStoreService::Settings settings;
    const std::string url = storeUrl.empty() ? ConstantsManager::PurchaseStoreUrl : storeUrl;
    auto address = ServiceAddress::Parse(url);
    if (!address) {
        engine::Log::error("--store takes http://HOST:PORT, not " + url);
        return false;
    }
    settings.address = *address;
    // A store named on the command line is used as it is, never replaced by one of ours.
    if (storeUrl.empty()) settings.startWhenAbsent = &StartEmbeddedStore;
    settings.cardDeclined = outcome == StoreOutcomeDecline;
    StoreWindowComponent::SetChoice(outcome.empty()                    ? EnumStoreWindowChoice::Person
                                    : outcome == StoreOutcomeCancel    ? EnumStoreWindowChoice::Cancel
                                                                       : EnumStoreWindowChoice::Buy);
    IAPManager::SetPurchaseService(std::make_shared<LocalStoreService>(settings));
    return true;
}

void FinishLocalStore() {
    // The service goes first: its client makes the calls still queued (a completion) while the
    // store of this process still answers.
    IAPManager::SetPurchaseService(nullptr);
    Embedded& e = embedded();
    std::lock_guard lock(e.mutex);
    e.host.reset();
}
