#pragma once
#include <optional>
#include <string>
#include <vector>

namespace services {

/// One product the store sells: all of the game's are consumable, bought again and again.
struct StoreListing {
    std::string id;
    std::string title;
    std::string price;  // the store's own price text, as a card shows it
};

/// The game's six gold packs, in the order they are listed.
const std::vector<StoreListing>& StoreCatalogue();
std::optional<StoreListing> FindListing(const std::string& productId);

}  // namespace services
