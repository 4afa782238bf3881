#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace services {

/// Where a purchase stands: the buyer is asked to confirm it; it is paid for and waits for the
/// game to say its goods were given ("pending"); the game has said so; or it ended unpaid.
enum class PurchaseState { Awaiting, Pending, Completed, Cancelled, Declined };

/// "awaiting", "pending", "completed", "cancelled", "declined".
const char* ToString(PurchaseState state);

struct PurchaseRecord {
    std::string transaction;
    std::string install;
    std::string product;
    PurchaseState state = PurchaseState::Awaiting;
};

/// Every purchase the store has seen, in a SQLite file (":memory:" for none). Not safe across
/// threads: its owner serialises the calls. Failures throw std::runtime_error.
class StoreLedger {
public:
    explicit StoreLedger(const std::string& file);
    ~StoreLedger();
    StoreLedger(const StoreLedger&) = delete;
    StoreLedger& operator=(const StoreLedger&) = delete;

    /// False when the transaction id is taken.
    bool Add(const PurchaseRecord& purchase);
    std::optional<PurchaseRecord> Find(const std::string& transaction) const;
    void SetState(const std::string& transaction, PurchaseState state);
    /// The install's purchases, in the order they were made.
    std::vector<PurchaseRecord> OfInstall(const std::string& install) const;

private:
    void Execute(const char* sql) const;
    sqlite3* _db = nullptr;
};

}  // namespace services
