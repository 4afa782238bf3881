#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/online/purchase_service.h"
#include "game/online/store_http_client.h"

// The in-app purchase service over the local store: the store's answers come from the HTTP
// worker and are handed to the main thread through the runtime's inbox; each purchase asks
// the buyer in the store's confirmation window. One purchase at a time.
class LocalStoreService : public IPurchaseService, public std::enable_shared_from_this<LocalStoreService> {
public:
    struct Settings {
        ServiceAddress address;
        StoreHttpClient::StartWhenAbsent startWhenAbsent;
        bool cardDeclined = false;  // Buy pays with a card the store declines (headless runs)
    };

    explicit LocalStoreService(Settings settings);

    void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<IStoreListener> listener) override;

private:
    class Controller;
    using Answered = std::function<void(StoreAnswer)>;

    // Calls the store; `answered` runs on the main thread.
    void Call(const std::string& route, nlohmann::json body, Answered answered);
    void Initialized(const StoreAnswer& answer);
    void Purchase(const StoreProduct& product);
    void Confirm(const StoreProduct& product, const std::string& transaction, bool buy);
    void Deliver(const PurchasedProduct& purchase);
    void Complete(const std::string& transaction);
    void Fail(const std::optional<StoreProduct>& product, EnumPurchaseFailureReason reason);

    const Settings _settings;
    StoreHttpClient _client;
    std::string _install;
    std::weak_ptr<IStoreListener> _listener;
    std::shared_ptr<Controller> _controller;
    bool _purchasing = false;
};
