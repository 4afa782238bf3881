/*
 * Moves purchases through their states. BeginPurchase adds one as awaiting, Approve makes it
 * pending or declined, Complete turns pending into completed, and Cancel or a new Initialise ends
 * one still awaiting. Each call checks the install id first, then holds the mutex from reading the
 * ledger to writing it, so two requests cannot both act on the same old state. Repeating a
 * successful Approve, a Cancel or a Complete gives the purchase as it stands, so a client can
 * retry after a lost answer.
 */
#include "services/store/store_service.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace services {

namespace {

// Copies of the returned function share one engine, since a copied engine would repeat the same
// ids. The engine has no lock of its own: BeginPurchase calls it under the service's mutex.
std::function<std::string()> RandomTransactionIds() {
    auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [generator] {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string id = "T-";
        for (int part = 0; part < 2; ++part) {
            std::uint64_t bits = (*generator)();
            // Takes the lowest four bits first, so a draw ending in 0x2f adds "f" and then "2".
            // Twelve digits use 48 of the 64 bits, and two draws give 24 digits after "T-".
            for (int i = 0; i < 12; ++i, bits >>= 4) id += kHex[bits & 0xF];
        }
        return id;
    };
}

void RequireInstall(const std::string& install) {
    if (!StoreService::IsValidInstall(install)) {
        throw StoreError("InvalidRequest", 400, "An install is named by 8 to 64 letters, digits, '-' or '_'");
    }
}

}  // namespace

StoreService::StoreService(std::unique_ptr<StoreLedger> ledger, std::function<std::string()> newTransactionId)
    : _ledger(std::move(ledger)), _newTransactionId(newTransactionId ? std::move(newTransactionId) : RandomTransactionIds()) {}

bool StoreService::IsValidInstall(const std::string& install) {
    if (install.size() < 8 || install.size() > 64) return false;
    return std::all_of(install.begin(), install.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char holding a non-ASCII byte
        // can be, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

StoreInitialisation StoreService::Initialise(const std::string& install, const std::vector<std::string>& productIds) {
    RequireInstall(install);
    std::lock_guard lock(_mutex);
    StoreInitialisation answer;
    // Ids the store does not sell are skipped without an error, unlike in BeginPurchase.
    for (const std::string& id : productIds) {
        if (auto listing = FindListing(id)) answer.products.push_back(*listing);
    }
    // OfInstall returns a vector of its own, so changing states in the ledger does not disturb
    // this loop.
    for (PurchaseRecord& purchase : _ledger->OfInstall(install)) {
        if (purchase.state == PurchaseState::Awaiting) {
            _ledger->SetState(purchase.transaction, PurchaseState::Cancelled);
        } else if (purchase.state == PurchaseState::Pending) {
            answer.pending.push_back(std::move(purchase));
        }
    }
    return answer;
}

PurchaseRecord StoreService::BeginPurchase(const std::string& install, const std::string& productId) {
    RequireInstall(install);
    if (!FindListing(productId)) throw StoreError("ProductUnavailable", 404, "The store sells no product " + productId);
    std::lock_guard lock(_mutex);
    // An install has at most one awaiting purchase at a time; pending ones do not block a new one.
    for (const PurchaseRecord& purchase : _ledger->OfInstall(install)) {
        if (purchase.state == PurchaseState::Awaiting) {
            throw StoreError("ExistingPurchasePending", 409, "Another purchase awaits its confirmation");
        }
    }
    // Add refuses a taken id, so ids are drawn until one is free. A generator passed to the
    // constructor must therefore come up with a new id sooner or later.
    PurchaseRecord purchase{_newTransactionId(), install, productId, PurchaseState::Awaiting};
    while (!_ledger->Add(purchase)) purchase.transaction = _newTransactionId();
    return purchase;
}

// The caller must hold _mutex. Another install's transaction gets the same 404 as one that does
// not exist, so the answer does not tell them apart.
PurchaseRecord StoreService::Owned(const std::string& install, const std::string& transaction) const {
    auto purchase = _ledger->Find(transaction);
    if (!purchase || purchase->install != install) {
        throw StoreError("UnknownTransaction", 404, "This install has no purchase " + transaction);
    }
    return *purchase;
}

PurchaseRecord StoreService::Approve(const std::string& install, const std::string& transaction, bool cardDeclined) {
    RequireInstall(install);
    std::lock_guard lock(_mutex);
    PurchaseRecord purchase = Owned(install, transaction);
    // Tested before cardDeclined, so a declined card sent for a purchase already paid for changes
    // nothing.
    if (purchase.state == PurchaseState::Pending || purchase.state == PurchaseState::Completed) return purchase;
    if (purchase.state != PurchaseState::Awaiting) {
        throw StoreError("PurchaseNotAwaiting", 409, "The purchase " + transaction + " has ended unpaid");
    }
    if (cardDeclined) {
        // Stored before the throw, which makes the refusal final: approving again with a good card
        // gives PurchaseNotAwaiting, and the buyer needs a new purchase.
        _ledger->SetState(transaction, PurchaseState::Declined);
        throw StoreError("PaymentDeclined", 402, "The card was declined");
    }
    _ledger->SetState(transaction, PurchaseState::Pending);
    // `purchase` is a copy read before the write, so it is brought into line by hand.
    purchase.state = PurchaseState::Pending;
    return purchase;
}

PurchaseRecord StoreService::Cancel(const std::string& install, const std::string& transaction) {
    RequireInstall(install);
    std::lock_guard lock(_mutex);
    PurchaseRecord purchase = Owned(install, transaction);
    if (purchase.state == PurchaseState::Cancelled) return purchase;
    // Pending purchases are refused here too: once paid for, a purchase can only be completed.
    if (purchase.state != PurchaseState::Awaiting) {
        throw StoreError("PurchaseNotAwaiting", 409, "The purchase " + transaction + " is no longer awaiting");
    }
    _ledger->SetState(transaction, PurchaseState::Cancelled);
    purchase.state = PurchaseState::Cancelled;
    return purchase;
}

PurchaseRecord StoreService::Complete(const std::string& install, const std::string& transaction) {
    RequireInstall(install);
    std::lock_guard lock(_mutex);
    PurchaseRecord purchase = Owned(install, transaction);
    if (purchase.state == PurchaseState::Completed) return purchase;
    // Awaiting, cancelled and declined purchases all end here, so goods are never marked as given
    // without payment.
    if (purchase.state != PurchaseState::Pending) {
        throw StoreError("PurchaseNotPending", 409, "The purchase " + transaction + " is not paid for");
    }
    _ledger->SetState(transaction, PurchaseState::Completed);
    purchase.state = PurchaseState::Completed;
    return purchase;
}

std::vector<PurchaseRecord> StoreService::Purchases(const std::string& install) {
    RequireInstall(install);
    std::lock_guard lock(_mutex);
    return _ledger->OfInstall(install);
}

}  // namespace services
