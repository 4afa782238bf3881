#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The in-app purchase service as the game's purchase listener uses it. Every callback arrives
// on the main thread.

enum class EnumProductType { Consumable };

struct ProductDefinition {
    std::string id;
    EnumProductType type = EnumProductType::Consumable;
};

// A product as the store lists it.
struct StoreProduct {
    std::string id;
    std::string title;
    std::string localizedPriceString;  // the store's price text
    bool availableToPurchase = true;
};

// A purchase handed to the game: the store holds it until the game completes it.
struct PurchasedProduct {
    std::string transactionId;
    std::string productId;
};

enum class EnumInitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class EnumPurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// What the game answers for a purchase handed to it.
enum class EnumPurchaseProcessingResult { Complete, Pending };

// The member names ("UserCancelled").
const char* ToString(EnumInitializationFailureReason reason);
const char* ToString(EnumPurchaseFailureReason reason);

// The service once it is initialised: its products, and purchases.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual std::optional<StoreProduct> FindProduct(const std::string& productId) const = 0;
    // Later exactly one of the listener's ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const StoreProduct& product) = 0;
    // Completes a purchase the game answered Pending for.
    virtual void ConfirmPendingPurchase(const PurchasedProduct& purchase) = 0;
};

// What the service tells the game.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(EnumInitializationFailureReason reason) = 0;
    // A purchase paid for. Complete: the goods were given and the store may forget it; Pending:
    // the store keeps it and hands it over again at the next initialise.
    virtual EnumPurchaseProcessingResult ProcessPurchase(const PurchasedProduct& purchase) = 0;
    // `product` is none when the service could not tell which product failed.
    virtual void OnPurchaseFailed(const std::optional<StoreProduct>& product, EnumPurchaseFailureReason reason) = 0;
    virtual void OnInitialized(std::shared_ptr<IStoreController> controller) = 0;
};

class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    // Later exactly one of the listener's OnInitialized or OnInitializeFailed; after
    // OnInitialized, each purchase still pending is handed to ProcessPurchase.
    virtual void Initialize(const std::vector<ProductDefinition>& products, std::weak_ptr<IStoreListener> listener) = 0;
};
