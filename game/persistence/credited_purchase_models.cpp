/*
 * Keeps a capped list of transaction ids in arrival order and turns it into a JSON array of texts
 * and back. Lookup is a plain scan from the oldest id on.
 */
#include "game/persistence/credited_purchase_models.h"

#include <algorithm>
#include <optional>

#include "game/persistence/json_record.h"

bool CreditedPurchaseListModel::Contains(std::string_view transactionId) const {
    return std::find(TransactionIds.begin(), TransactionIds.end(), transactionId) != TransactionIds.end();
}

void CreditedPurchaseListModel::Add(std::string transactionId) {
    // An id already in the list is appended a second time, so a caller that wants each id once
    // asks Contains first.
    TransactionIds.push_back(std::move(transactionId));
    if (TransactionIds.size() > Kept) {
        // Drops the whole surplus, so a longer list taken in full by FromJson also shrinks to Kept
        // here: 103 ids read plus one added make 104, and the first 4 go.
        TransactionIds.erase(TransactionIds.begin(), TransactionIds.end() - static_cast<std::ptrdiff_t>(Kept));
    }
}

std::string CreditedPurchaseListModel::ToJson() const {
    JsonRecord::Json array = JsonRecord::Json::array();
    for (const auto& id : TransactionIds) array.push_back(id);
    return JsonRecord::Dump(array);
}

CreditedPurchaseListModel CreditedPurchaseListModel::FromJson(std::string_view json) {
    constexpr const char* kRecord = "CreditedPurchaseListModel";
    std::string error;
    std::optional<JsonRecord::Json> parsed = engine::parseOrderedJsonBounded(json, JsonRecord::Limits, &error);
    if (!parsed) JsonRecord::Fail(kRecord, "is not valid JSON: " + error);
    if (!parsed->is_array()) JsonRecord::Fail(kRecord, "is not a JSON array");
    CreditedPurchaseListModel list;
    for (const auto& element : *parsed) {
        if (!element.is_string()) JsonRecord::Fail(kRecord, "an entry is not a text");
        list.TransactionIds.push_back(element.get<std::string>());
    }
    return list;
}
