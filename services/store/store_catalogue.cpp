/*
 * Keeps the store's fixed price list and finds a product in it by its exact id.
 */
#include "services/store/store_catalogue.h"

#include <algorithm>

namespace services {

const std::vector<StoreListing>& StoreCatalogue() {
    // Built on first use and never changed, so the returned reference stays valid and can be read
    // from several threads.
    static const std::vector<StoreListing> listings = {
        {"gold15000", "15000 Gold", "$0.99"},     {"gold40000", "40000 Gold", "$1.99"},
        {"gold100000", "100000 Gold", "$4.99"},   {"gold240000", "240000 Gold", "$9.99"},
        {"gold560000", "560000 Gold", "$19.99"},  {"gold1280000", "1280000 Gold", "$39.99"},
    };
    return listings;
}

// Returns a copy: "gold40000" gives the "40000 Gold" listing at $1.99, and an unknown id gives
// nullopt.
std::optional<StoreListing> FindListing(const std::string& productId) {
    const auto& listings = StoreCatalogue();
    auto found = std::find_if(listings.begin(), listings.end(), [&](const StoreListing& l) { return l.id == productId; });
    if (found == listings.end()) return std::nullopt;
    return *found;
}

}  // namespace services
