/*
 * Runs in-app purchases against the store over HTTP, moving each answer to the main thread before
 * it touches any state. Initialize has to come first, as it supplies the listener and the install
 * id sent with each call. A purchase then goes through Purchase, the confirmation window, Confirm
 * and Deliver, and ends in Complete once the listener has processed it. The service must be owned
 * by a shared_ptr, because answers are dropped when its weak self reference is empty.
 */
#include "game/online/local_store_service.h"

#include <utility>

#include "engine/core/inbox.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "game/online/store_install.h"
#include "game/online/store_window_component.h"

namespace {

// A missing field and one of another type both read as empty, so callers need one check: an id
// sent as the number 42 gives "" and its entry is skipped.
std::string TextOf(const nlohmann::json& object, const char* field) {
    auto it = object.find(field);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// Any other error name, an empty one included, falls through to PurchasingUnavailable.
EnumPurchaseFailureReason ReasonOf(const StoreAnswer& answer) {
    if (answer.errorName == "ProductUnavailable") return EnumPurchaseFailureReason::ProductUnavailable;
    if (answer.errorName == "ExistingPurchasePending") return EnumPurchaseFailureReason::ExistingPurchasePending;
    if (answer.errorName == "PaymentDeclined") return EnumPurchaseFailureReason::PaymentDeclined;
    return EnumPurchaseFailureReason::PurchasingUnavailable;
}

}  // namespace

// Handed to the listener, which may keep it longer than the service lives; calls made after that
// do nothing.
class LocalStoreService::Controller : public IStoreController {
public:
    Controller(std::weak_ptr<LocalStoreService> service, std::vector<StoreProduct> products)
        : _service(std::move(service)), _products(std::move(products)) {}

    std::optional<StoreProduct> FindProduct(const std::string& productId) const override {
        for (const StoreProduct& product : _products) {
            if (product.id == productId) return product;
        }
        return std::nullopt;
    }
    void InitiatePurchase(const StoreProduct& product) override {
        if (auto service = _service.lock()) service->Purchase(product);
    }
    void ConfirmPendingPurchase(const PurchasedProduct& purchase) override {
        if (auto service = _service.lock()) service->Complete(purchase.transactionId);
    }

private:
    // Weak because the service owns this controller: a shared pointer here would form a cycle and
    // neither would be freed.
    std::weak_ptr<LocalStoreService> _service;
    std::vector<StoreProduct> _products;
};

LocalStoreService::LocalStoreService(Settings settings)
    : _settings(std::move(settings)), _client(_settings.address, _settings.startWhenAbsent) {}

// Call on the main thread. The callback given to the client only posts to the inbox, and both
// references are weak, so a late answer is dropped when the runtime or the service is gone.
void LocalStoreService::Call(const std::string& route, nlohmann::json body, Answered answered) {
    std::weak_ptr<engine::Inbox> inbox = engine::Runtime::current().inboxHandle();
    std::weak_ptr<LocalStoreService> self = weak_from_this();
    _client.Post("/store/v1/" + route, std::move(body), [inbox, self, answered = std::move(answered)](StoreAnswer answer) {
        auto live = inbox.lock();
        if (!live) return;
        live->post([self, answered, answer = std::move(answer)] {
            // Handlers passed to Call capture a raw `this`, so the service's existence is checked
            // here, just before they run.
            if (self.lock()) answered(answer);
        });
    });
}

void LocalStoreService::Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<IStoreListener> listener) {
    _listener = std::move(listener);
    // Fetched once and kept, so a repeated Initialize uses the same id.
    if (_install.empty()) _install = StoreInstallId();
    nlohmann::json ids = nlohmann::json::array();
    for (const ProductDefinition& product : products) ids.push_back(product.id);
    Call("initialise", {{"install", _install}, {"products", ids}}, [this](const StoreAnswer& answer) { Initialized(answer); });
}

// Reports exactly one outcome to a live listener: failure, no products, or a controller followed
// by the purchases still pending.
void LocalStoreService::Initialized(const StoreAnswer& answer) {
    auto listener = _listener.lock();
    if (!listener) return;
    if (!answer.ok) {
        engine::Log::warning("The store cannot be started: " + answer.errorMessage);
        listener->OnInitializeFailed(EnumInitializationFailureReason::PurchasingUnavailable);
        return;
    }
    std::vector<StoreProduct> products;
    for (const nlohmann::json& listed : answer.body.value("products", nlohmann::json::array())) {
        // An entry without an id could be neither found nor bought, so it is skipped; a missing
        // title or price is let through as empty text.
        if (!listed.is_object() || TextOf(listed, "id").empty()) continue;
        products.push_back({TextOf(listed, "id"), TextOf(listed, "title"), TextOf(listed, "price"), true});
    }
    if (products.empty()) {
        listener->OnInitializeFailed(EnumInitializationFailureReason::NoProductsAvailable);
        return;
    }
    // The controller is handed over before the pending purchases, so the listener already has it
    // when ProcessPurchase asks for a later confirmation.
    _controller = std::make_shared<Controller>(weak_from_this(), std::move(products));
    listener->OnInitialized(_controller);
    for (const nlohmann::json& pending : answer.body.value("pending", nlohmann::json::array())) {
        if (!pending.is_object() || TextOf(pending, "transaction").empty()) continue;
        Deliver({TextOf(pending, "transaction"), TextOf(pending, "product")});
    }
}

// The flag is set before the call goes out, so a second purchase fails at once with
// ExistingPurchasePending. Each way out of the flow has to clear it, or no further purchase could
// start.
void LocalStoreService::Purchase(const StoreProduct& product) {
    if (_purchasing) {
        Fail(product, EnumPurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    _purchasing = true;
    // The product is captured by copy, since the caller's reference may be gone when the answer
    // arrives.
    Call("purchases", {{"install", _install}, {"product", product.id}}, [this, product](const StoreAnswer& answer) {
        const std::string transaction = answer.ok ? TextOf(answer.body, "transaction") : "";
        // An ok answer without a transaction counts as a failure too: there would be nothing to
        // approve or cancel.
        if (transaction.empty()) {
            _purchasing = false;
            Fail(product, ReasonOf(answer));
            return;
        }
        std::weak_ptr<LocalStoreService> self = weak_from_this();
        const bool asked = StoreWindowComponent::Ask(product.title, product.localizedPriceString,
                                                     [self, product, transaction](bool buy) {
                                                         if (auto service = self.lock()) service->Confirm(product, transaction, buy);
                                                     });
        // When the window could not ask, no one can answer, so the transaction is cancelled as if
        // the buyer had declined.
        if (!asked) Confirm(product, transaction, false);
    });
}

void LocalStoreService::Confirm(const StoreProduct& product, const std::string& transaction, bool buy) {
    if (!buy) {
        // Cleared before the listener hears of the failure, so it may start another purchase from
        // that callback. The answer to the cancel call is ignored.
        _purchasing = false;
        Call("cancel", {{"install", _install}, {"transaction", transaction}}, [](const StoreAnswer&) {});
        Fail(product, EnumPurchaseFailureReason::UserCancelled);
        return;
    }
    nlohmann::json body = {{"install", _install}, {"transaction", transaction}, {"card", _settings.cardDeclined ? "declined" : "valid"}};
    Call("approve", std::move(body), [this, product, transaction](const StoreAnswer& answer) {
        _purchasing = false;
        if (!answer.ok) {
            // Paid or not, a purchase the store holds as pending comes again at the next initialise.
            Fail(product, ReasonOf(answer));
            return;
        }
        // The product comes from the store's answer, not from the one that was asked for.
        Deliver({transaction, TextOf(answer.body, "product")});
    });
}

// Serves both new and pending purchases. Unless the listener returns Complete, the transaction
// stays open until it calls ConfirmPendingPurchase; with no listener left, nothing is completed.
void LocalStoreService::Deliver(const PurchasedProduct& purchase) {
    auto listener = _listener.lock();
    if (!listener) return;
    if (listener->ProcessPurchase(purchase) == EnumPurchaseProcessingResult::Complete) Complete(purchase.transactionId);
}

// A failure is only logged. The listener may therefore see the same transaction again and must not
// grant it twice.
void LocalStoreService::Complete(const std::string& transaction) {
    Call("complete", {{"install", _install}, {"transaction", transaction}}, [transaction](const StoreAnswer& answer) {
        if (!answer.ok) {
            engine::Log::warning("The store was not told that " + transaction + " is complete (" + answer.errorMessage +
                                 "); it hands it over again at the next start");
        }
    });
}

void LocalStoreService::Fail(const std::optional<StoreProduct>& product, EnumPurchaseFailureReason reason) {
    if (auto listener = _listener.lock()) listener->OnPurchaseFailed(product, reason);
}
