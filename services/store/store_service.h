#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/store/store_catalogue.h"
#include "services/store/store_ledger.h"

namespace services {

/// A request the store refuses: `name` says why in one word ("ProductUnavailable"), `status`
/// is the HTTP status it is answered with.
class StoreError : public std::runtime_error {
public:
    StoreError(std::string name, int status, const std::string& message)
        : std::runtime_error(message), name(std::move(name)), status(status) {}
    std::string name;
    int status;
};

/// What a game learns when it starts the store: the products it asked for that the store
/// sells, and its purchases that were paid for but never completed.
struct StoreInitialisation {
    std::vector<StoreListing> products;
    std::vector<PurchaseRecord> pending;
};

/// The store's rules. Every call names the install it is made for: an install sees and
/// changes only its own purchases. Safe to call from several threads.
///
/// A purchase starts awaiting the buyer's confirmation; approving pays for it and makes it
/// pending until the game completes it, cancelling or a declined card ends it unpaid. Pending
/// purchases are handed to the install again at every initialise, and an initialise cancels the
/// install's purchases still awaiting a confirmation (the window asking for it has gone).
class StoreService {
public:
    /// `newTransactionId` makes the ids of new purchases (random ones unless given).
    explicit StoreService(std::unique_ptr<StoreLedger> ledger, std::function<std::string()> newTransactionId = {});

    StoreInitialisation Initialise(const std::string& install, const std::vector<std::string>& productIds);
    PurchaseRecord BeginPurchase(const std::string& install, const std::string& productId);
    /// A declined card ends the purchase and throws PaymentDeclined. Approving again what is
    /// already paid for answers it as it stands.
    PurchaseRecord Approve(const std::string& install, const std::string& transaction, bool cardDeclined);
    PurchaseRecord Cancel(const std::string& install, const std::string& transaction);
    /// Completing again what is complete answers it as it stands.
    PurchaseRecord Complete(const std::string& install, const std::string& transaction);
    std::vector<PurchaseRecord> Purchases(const std::string& install);

    /// 8 to 64 letters, digits, '-' or '_'.
    static bool IsValidInstall(const std::string& install);

private:
    PurchaseRecord Owned(const std::string& install, const std::string& transaction) const;

    std::mutex _mutex;
    std::unique_ptr<StoreLedger> _ledger;
    std::function<std::string()> _newTransactionId;
};

}  // namespace services
