#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The transaction ids of the latest gold purchases whose gold is in the save, oldest first,
// kept as JSON under the CreditedPurchaseIds key of the player data. A purchase the store
// delivers again with an id in this list has been paid already.
struct CreditedPurchaseListModel {
    // The ids kept: the store delivers again only purchases it has not been told are complete,
    // and the game completes each one right after its gold is saved, so only the latest matter.
    static constexpr std::size_t Kept = 100;

    std::vector<std::string> TransactionIds;

    bool Contains(std::string_view transactionId) const;
    // Appends the id, dropping the oldest past Kept.
    void Add(std::string transactionId);

    // ["t-1","t-2"]: a JSON array of texts, no white space.
    std::string ToJson() const;
    // Text that is not a JSON array of texts throws std::invalid_argument.
    static CreditedPurchaseListModel FromJson(std::string_view json);
    bool operator==(const CreditedPurchaseListModel&) const = default;
};
