/*
 * Keeps purchases in one SQLite table, one row per transaction id. StoreLedger opens the database
 * and creates the table; its methods each prepare a short-lived Statement, bind the values and
 * step through the result. States are stored as words and translated through kStateNames in both
 * directions. SQLite errors become std::runtime_error.
 */
#include "services/store/store_ledger.h"

#include <sqlite3.h>

#include <array>
#include <stdexcept>

namespace services {

namespace {

// The position of a name is the numeric value of its PurchaseState, so the order must match the
// enum. Renaming an entry makes rows stored under the old word unreadable.
constexpr std::array<const char*, 5> kStateNames = {"awaiting", "pending", "completed", "cancelled", "declined"};

PurchaseState StateFrom(const std::string& text) {
    for (std::size_t i = 0; i < kStateNames.size(); ++i) {
        if (text == kStateNames[i]) return static_cast<PurchaseState>(i);
    }
    throw std::runtime_error("The store's ledger holds an unknown purchase state \"" + text + "\"");
}

// One prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        // If this throws, the destructor does not run, but SQLite leaves the statement null on a
        // failed prepare, so nothing is left to finalise.
        if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement& Bind(int index, const std::string& text) {
        // Parameters count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite copy the
        // text, so the caller's string need not outlive the call.
        if (sqlite3_bind_text(_statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
            Fail();
        }
        return *this;
    }
    // True while there is a row.
    bool Step() {
        const int result = sqlite3_step(_statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        Fail();
    }
    std::string Text(int column) const {
        // SQLite's pointer is valid only until the next step or finalise, so the text is copied
        // into a string. NULL becomes an empty string.
        const unsigned char* text = sqlite3_column_text(_statement, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    // Relies on the SELECT naming its columns in the order TransactionId, Install, Product, State.
    PurchaseRecord Record() const { return {Text(0), Text(1), Text(2), StateFrom(Text(3))}; }

private:
    [[noreturn]] void Fail() const { throw std::runtime_error(std::string("The store's ledger: ") + sqlite3_errmsg(_db)); }
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace

const char* ToString(PurchaseState state) { return kStateNames[static_cast<std::size_t>(state)]; }

StoreLedger::StoreLedger(const std::string& file) {
    if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite usually
        // returns a handle even when opening fails, and the destructor will not run after a throw
        // here.
        const std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("The store's ledger " + file + " cannot be opened: " + error);
    }
    // Waits up to 5 seconds for another connection's lock before reporting busy; set first so that
    // the statements below wait too.
    sqlite3_busy_timeout(_db, 5000);
    Execute("PRAGMA journal_mode=WAL");
    Execute(
        "CREATE TABLE IF NOT EXISTS Purchases ("
        " Id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " TransactionId TEXT NOT NULL UNIQUE,"
        " Install TEXT NOT NULL,"
        " Product TEXT NOT NULL,"
        " State TEXT NOT NULL)");
    Execute("CREATE INDEX IF NOT EXISTS PurchasesOfInstall ON Purchases (Install)");
}

// SQLite refuses to close while statements are open; every Statement here is local to a method and
// gone by now.
StoreLedger::~StoreLedger() { sqlite3_close(_db); }

void StoreLedger::Execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("The store's ledger: " + message);
    }
}

bool StoreLedger::Add(const PurchaseRecord& purchase) {
    Statement insert(_db, "INSERT OR IGNORE INTO Purchases (TransactionId, Install, Product, State) VALUES (?, ?, ?, ?)");
    insert.Bind(1, purchase.transaction).Bind(2, purchase.install).Bind(3, purchase.product).Bind(4, ToString(purchase.state));
    insert.Step();
    // A transaction id that is already stored is ignored and changes 0 rows, giving false and
    // leaving the old row as it was. The count belongs to the connection, so no other write on _db
    // may come between the step and this call.
    return sqlite3_changes(_db) == 1;
}

std::optional<PurchaseRecord> StoreLedger::Find(const std::string& transaction) const {
    Statement select(_db, "SELECT TransactionId, Install, Product, State FROM Purchases WHERE TransactionId = ?");
    select.Bind(1, transaction);
    if (!select.Step()) return std::nullopt;
    return select.Record();
}

// Replaces the state whatever it was before; an unknown transaction matches no row and raises no
// error.
void StoreLedger::SetState(const std::string& transaction, PurchaseState state) {
    Statement update(_db, "UPDATE Purchases SET State = ? WHERE TransactionId = ?");
    update.Bind(1, ToString(state)).Bind(2, transaction);
    update.Step();
}

// Ids only grow, so the purchases come oldest first; an install without any gives an empty list.
std::vector<PurchaseRecord> StoreLedger::OfInstall(const std::string& install) const {
    Statement select(_db, "SELECT TransactionId, Install, Product, State FROM Purchases WHERE Install = ? ORDER BY Id");
    select.Bind(1, install);
    std::vector<PurchaseRecord> purchases;
    while (select.Step()) purchases.push_back(select.Record());
    return purchases;
}

}  // namespace services
