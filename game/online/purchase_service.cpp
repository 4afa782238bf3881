/*
 * Turns the two failure enums into text by using the enumerator's value as an array index.
 */
#include "game/online/purchase_service.h"

#include <array>

const char* ToString(EnumInitializationFailureReason reason) {
    static constexpr std::array<const char*, 3> names = {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
    return names[static_cast<std::size_t>(reason)];
}

const char* ToString(EnumPurchaseFailureReason reason) {
    // Names must stand in the order of the enumerators, which count from 0: UserCancelled is 4 and
    // picks the fifth name. Array and enum have to grow together.
    static constexpr std::array<const char*, 8> names = {"PurchasingUnavailable", "ExistingPurchasePending",
                                                         "ProductUnavailable",    "SignatureInvalid",
                                                         "UserCancelled",         "PaymentDeclined",
                                                         "DuplicateTransaction",  "Unknown"};
    return names[static_cast<std::size_t>(reason)];
}
