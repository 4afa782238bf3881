/*
 * Installs the packaged balance database into the persistent data folder, opens it with SQLite and
 * turns query results into typed records. Open has to succeed before RequireTables or any Get
 * method, which otherwise throw DatabaseError. Each Get method pairs the caller's query with a
 * table of column names and record members, and runQuery does the common work: prepare, match
 * columns, step through the rows and check each value's type. One connection and one progress
 * counter are shared by all calls, and the counter restarts with each statement so that a runaway
 * query is stopped.
 */
#include "game/armory/database_manager.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "game/app/constants_manager.h"

// Null means closed. Open sets it as its last step, so a connection that failed to open is not
// kept here.
sqlite3* DatabaseManager::_connection = nullptr;

// g++ 12 reports a false -Warray-bounds on the std::string branch of the member variant for
// records that hold no text; the branch is never taken for them.
#pragma GCC diagnostic ignored "-Warray-bounds"

namespace {

// The packaged balance database is a few dozen kilobytes; anything near this is not it.
constexpr std::size_t kMaxDatabaseBytes = 64u * 1024u * 1024u;

// Links a result column to the record member it fills. The member's type also sets the type
// demanded of the column: an int member needs an integer, a string member needs text.
template <typename Record>
struct Field {
    const char* column;
    std::variant<int Record::*, std::string Record::*> member;
};

template <typename Record>
using Fields = std::vector<Field<Record>>;

const Fields<ArmoryModel>& armoryFields() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const Fields<ArmoryModel> fields = {{"Id", &ArmoryModel::Id}, {"Name", &ArmoryModel::Name}};
    return fields;
}

const Fields<BaseArmoryLevelModel>& levelFields() {
    using M = BaseArmoryLevelModel;
    // The names are matched letter for letter with the query's result columns, and each one is
    // required: a result without Level5 is refused even if nobody would read that level.
    static const Fields<M> fields = {{"Id", &M::Id},         {"ArmoryId", &M::ArmoryId}, {"Level1", &M::Level1},
                                     {"Level2", &M::Level2}, {"Level3", &M::Level3},     {"Level4", &M::Level4},
                                     {"Level5", &M::Level5}};
    return fields;
}

const Fields<LevelRewardModel>& levelRewardFields() {
    using M = LevelRewardModel;
    static const Fields<M> fields = {{"Id", &M::Id},
                                     {"WorldLevel", &M::WorldLevel},
                                     {"GoldPerStar", &M::GoldPerStar},
                                     {"EnemyCount", &M::EnemyCount},
                                     {"PrisonerCount", &M::PrisonerCount}};
    return fields;
}

const Fields<LeaderboardRewardModel>& leaderboardRewardFields() {
    using M = LeaderboardRewardModel;
    static const Fields<M> fields = {{"Id", &M::Id}, {"Rank", &M::Rank}, {"Reward", &M::Reward}};
    return fields;
}

const Fields<PowerUpModel>& powerupFields() {
    using M = PowerUpModel;
    static const Fields<M> fields = {{"Id", &M::Id},     {"Name", &M::Name},   {"Description", &M::Description},
                                     {"Type", &M::Type}, {"Value", &M::Value}, {"Cost", &M::Cost}};
    return fields;
}

// Progress intervals run on the statement in flight; the progress handler ends it past the bound.
int statementProgress = 0;

// SQLite calls this at regular intervals and interrupts the statement on a non-zero answer. The
// count is raised before the comparison: with a bound of 10, calls 1 to 10 return 0 and the 11th
// returns 1.
int onProgress(void*) { return ++statementProgress > DatabaseManager::MaxProgressPerStatement ? 1 : 0; }

std::string stepFailure(sqlite3* connection, int step) {
    // An interrupt is put down to the bound only if the counter really passed it; other failures
    // keep SQLite's own message.
    if (step == SQLITE_INTERRUPT && statementProgress > DatabaseManager::MaxProgressPerStatement) {
        // Bound times interval gives the approximate number of virtual machine steps. The bound is
        // widened first so that the product cannot overflow an int.
        return "reading it ran past " +
               std::to_string(static_cast<long long>(DatabaseManager::MaxProgressPerStatement) *
                              DatabaseManager::ProgressInterval) +
               " steps and was stopped";
    }
    return sqlite3_errmsg(connection);
}

// The table a "SELECT ... FROM <table> ..." statement reads, for messages.
std::string tableOf(const std::string& query) {
    // The search runs on an upper-case copy to accept any letter case. The copy has the same
    // length, so positions found in it also fit the original, whose spelling is returned.
    std::string upper;
    for (char c : query) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto from = upper.find(" FROM ");
    if (from == std::string::npos) return query;
    // In "select * from Weapon;" the match is at 8, the name starts at 14 and the semicolon is at
    // 20, which gives "Weapon". A query without FROM between two spaces is returned whole, which
    // still identifies it in a message.
    auto start = query.find_first_not_of(" \t\r\n", from + 6);
    if (start == std::string::npos) return query;
    auto end = query.find_first_of(" \t\r\n;", start);
    return query.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Finalizes the statement on every way out, including the exceptions thrown while rows are read.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// SQLite stores a type with each value, so a column declared INTEGER can still hold text or NULL.
// This describes what was really found, for the error message.
std::string describeValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_FLOAT:
            return "the REAL value " + std::to_string(sqlite3_column_double(statement, column));
        case SQLITE_TEXT:
            return "the text '" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))) +
                   "'";
        case SQLITE_BLOB:
            return "a BLOB";
        default:
            return "the integer " + std::to_string(sqlite3_column_int64(statement, column));
    }
}

// Reads checked values from the row the statement currently stands on. It borrows the statement
// and is made anew for each row, because the next step replaces the values.
class RowReader {
public:
    RowReader(sqlite3_stmt* statement, std::string table, int rowNumber, int idColumn)
        : _statement(statement), _table(std::move(table)), _rowNumber(rowNumber), _idColumn(idColumn) {}

    int readInteger(int column, const char* name) const {
        // The stored type is checked first because SQLite would otherwise convert without
        // complaint: NULL would read as 0 and the text '12abc' as 12.
        if (sqlite3_column_type(_statement, column) != SQLITE_INTEGER) {
            fail(name, "holds " + describeValue(_statement, column) + " where an integer is expected");
        }
        const std::int64_t value = sqlite3_column_int64(_statement, column);
        // SQLite integers have 64 bits. A value such as 3000000000 is above the int maximum of
        // 2147483647 and would turn into a different number in the cast below.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            fail(name, "holds " + std::to_string(value) + ", outside the 32-bit integer range");
        }
        return static_cast<int>(value);
    }

    std::string readText(int column, const char* name) const {
        if (sqlite3_column_type(_statement, column) != SQLITE_TEXT) {
            fail(name, "holds " + describeValue(_statement, column) + " where text is expected");
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        // The length comes from SQLite, so text with a zero byte inside is kept whole. The text is
        // fetched before its length, so both describe the same representation.
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
    }

private:
    [[noreturn]] void fail(const char* column, const std::string& what) const {
        std::string row = "row " + std::to_string(_rowNumber);
        // The Id is added only if the query has that column and this row holds an integer in it,
        // since the Id itself may be the faulty value. A message then reads "Table Weapon, row 3
        // (Id 7), column Cost holds NULL where an integer is expected".
        if (_idColumn >= 0 && sqlite3_column_type(_statement, _idColumn) == SQLITE_INTEGER) {
            row += " (Id " + std::to_string(sqlite3_column_int64(_statement, _idColumn)) + ")";
        }
        throw DatabaseError("Table " + _table + ", " + row + ", column " + column + " " + what);
    }

    sqlite3_stmt* _statement;
    std::string _table;
    int _rowNumber;
    int _idColumn;
};

template <typename Record>
std::vector<Record> runQuery(sqlite3* connection, const std::string& query, const Fields<Record>& fields,
                             std::vector<DatabaseColumn>* columns) {
    // Worked out before the connection is checked, so that even the "not open" message names the
    // table.
    const std::string table = tableOf(query);
    if (!connection) throw DatabaseError("Table " + table + " cannot be read: the balance database is not open");

    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, query.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        // After a failed prepare the handle is null, and finalizing null does nothing.
        sqlite3_finalize(raw);
        throw DatabaseError("Table " + table + " cannot be read: " + sqlite3_errmsg(connection));
    }
    Statement statement(raw);

    const int columnCount = sqlite3_column_count(raw);
    std::vector<DatabaseColumn> resultColumns;
    for (int c = 0; c < columnCount; ++c) {
        // SQLite gives no declared type for a column that is an expression, such as a sum; it is
        // reported as an empty string.
        const char* declared = sqlite3_column_decltype(raw, c);
        resultColumns.push_back({sqlite3_column_name(raw, c), declared ? declared : ""});
    }

    // Result column index of every field, matched by exact name.
    std::vector<int> fieldColumns;
    int idColumn = -1;
    for (const auto& field : fields) {
        int found = -1;
        // Stops at the first column with the name. Matching is done once before any row is read,
        // so a missing column is reported even for an empty table, and the order of columns in the
        // query does not matter.
        for (int c = 0; c < columnCount && found < 0; ++c) {
            if (resultColumns[static_cast<std::size_t>(c)].name == field.column) found = c;
        }
        if (found < 0) throw DatabaseError("Table " + table + " has no column " + field.column);
        if (std::string_view(field.column) == "Id") idColumn = found;
        fieldColumns.push_back(found);
    }
    // Holds every column of the result, including those no field uses. It is filled once all
    // fields have matched, so a missing column leaves the caller's vector untouched, while a bad
    // row found later does not.
    if (columns) *columns = resultColumns;

    std::vector<Record> records;
    // The counter is shared, so without this restart the steps of earlier statements would count
    // against this one.
    statementProgress = 0;
    for (int rowNumber = 1;; ++rowNumber) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE) break;
        // Anything but a row or the end is a failure, and the records read so far are dropped with
        // the exception: the caller gets the whole result or none of it.
        if (step != SQLITE_ROW) {
            throw DatabaseError("Table " + table + " cannot be read at row " + std::to_string(rowNumber) + ": " +
                                stepFailure(connection, step));
        }
        RowReader reader(raw, table, rowNumber, idColumn);
        Record record;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const int column = fieldColumns[f];
            // The alternative held by the variant chooses the reader. The int case is tested with
            // get_if, so the other branch can only be the string member.
            if (auto intMember = std::get_if<int Record::*>(&fields[f].member)) {
                record.*(*intMember) = reader.readInteger(column, fields[f].column);
            } else {
                record.*(std::get<std::string Record::*>(fields[f].member)) = reader.readText(column, fields[f].column);
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

void removeInstalledCopy(const std::string& installed) {
    // A journal or write-ahead log left beside an earlier copy would be replayed into the fresh one.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::string path = installed + suffix;
        std::error_code error;
        // symlink_status looks at the link, not at its target, so a dangling link is found too.
        // The removal below then takes away the link and leaves the target alone.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) continue;
        std::filesystem::remove(path, error);
        if (error) throw DatabaseError("The old database " + path + " cannot be removed: " + error.message());
    }
}

// The installed copy is the packaged one byte for byte, a regular file with nothing beside it
// that SQLite would replay into it: installing it again would write the same file.
bool installedCopyMatches(const std::string& installed, const std::string& packagedBytes) {
    std::error_code error;
    // A symbolic link is not a regular file here, so it counts as a mismatch and Open replaces it
    // with a real copy.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(installed, error))) return false;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (std::filesystem::exists(std::filesystem::symlink_status(installed + suffix, error))) return false;
    }
    const auto size = std::filesystem::file_size(installed, error);
    // The size comparison avoids reading the installed file when it cannot match. The contents are
    // compared only when the lengths agree.
    if (error || size != packagedBytes.size()) return false;
    std::string installedBytes;
    if (!engine::readWholeFile(installed, installedBytes, kMaxDatabaseBytes)) return false;
    return installedBytes == packagedBytes;
}

}  // namespace

std::string DatabaseManager::GetPackagedPath() { return engine::Paths::asset(ConstantsManager::DatabaseName); }

std::string DatabaseManager::GetInstalledPath() {
    return engine::Paths::persistentDataPath() + "/" + ConstantsManager::DatabaseName;
}

void DatabaseManager::Open() {
    const std::string installed = GetInstalledPath();
    const std::string packaged = GetPackagedPath();
    std::string bytes;
    std::string error;
    // The packaged file is read on every start, even if a copy is installed, because its bytes are
    // what the copy is compared with.
    if (!engine::readWholeFile(packaged, bytes, kMaxDatabaseBytes, &error)) {
        removeInstalledCopy(installed);  // a failed start never runs on an earlier run's data
        throw DatabaseError("The packaged database " + packaged + " cannot be read: " + error);
    }
    if (installedCopyMatches(installed, bytes)) {
        engine::Log::info("Database already installed");
    } else {
        // The old file and its companions go before the new one is written; if the write then
        // fails, no database is left and the start ends with an exception.
        removeInstalledCopy(installed);
        if (!engine::writeFileAtomically(installed, bytes, &error)) {
            throw DatabaseError("The database cannot be written to " + installed + ": " + error);
        }
        engine::Log::info("Database written");
    }

    // Lets Open be called again: the earlier connection is released before its pointer is
    // replaced.
    Close();
    sqlite3* connection = nullptr;
    const int result =
        sqlite3_open_v2(installed.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still returns a handle, which carries the message and has to be
        // closed. If there is none, the text comes from the result code, and closing null does
        // nothing.
        const std::string reason = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
        sqlite3_close(connection);
        throw DatabaseError("The database " + installed + " cannot be opened: " + reason);
    }
    // The handler belongs to the connection, so it has to be installed on each newly opened one
    // for the statement bound to apply.
    sqlite3_progress_handler(connection, ProgressInterval, onProgress, nullptr);
    _connection = connection;
}

void DatabaseManager::RequireTables(const std::vector<std::string>& tables) {
    if (!_connection) throw DatabaseError("The balance database is not open");
    sqlite3_stmt* raw = nullptr;
    // SQLite treats table names as case-insensitive, and NOCASE makes this lookup agree. The type
    // is selected because views and indexes are listed in the same catalogue.
    const char* query = "SELECT type FROM main.sqlite_master WHERE name = ?1 COLLATE NOCASE;";
    if (sqlite3_prepare_v2(_connection, query, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        const std::string first = tables.empty() ? std::string("list") : tables.front();
        throw DatabaseError("Table " + first + " cannot be read: " + sqlite3_errmsg(_connection));
    }
    Statement statement(raw);
    for (const auto& table : tables) {
        // One statement serves all the names. It has to be reset after the previous step, since
        // SQLite refuses to bind a value to a statement that is still running.
        sqlite3_reset(raw);
        sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        statementProgress = 0;
        const int step = sqlite3_step(raw);
        // No row at all means that nothing has this name. The first table that fails ends the
        // check, so later names are not reported.
        if (step == SQLITE_DONE) throw DatabaseError("Table " + table + " cannot be read: no such table: " + table);
        if (step != SQLITE_ROW) {
            throw DatabaseError("Table " + table + " cannot be read: " + stepFailure(_connection, step));
        }
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        // A view of the right name would answer queries as well, so the type is compared
        // explicitly and anything but a plain table is refused.
        if (!type || std::string_view(type) != "table") {
            throw DatabaseError("Table " + table + " is a " + (type ? type : "nameless entry") +
                                ", not a table; the balance database must hold it as a plain table");
        }
    }
}

// Counts progress intervals, not rows or steps. A statement shorter than one interval leaves it at
// 0.
int DatabaseManager::LastStatementProgress() { return statementProgress; }

bool DatabaseManager::IsOpen() { return _connection != nullptr; }

void DatabaseManager::Close() {
    // The pointer is cleared afterwards, so a second Close does nothing and later queries report
    // that the database is not open.
    if (_connection) sqlite3_close(_connection);
    _connection = nullptr;
}

// The query may filter and sort as it likes, and records come back in the order of its rows, but
// its result has to include the columns Id and Name. `columns` may be null when the caller does
// not need the result's layout.
std::vector<ArmoryModel> DatabaseManager::GetArmoryModels(const std::string& query,
                                                          std::vector<DatabaseColumn>* columns) {
    return runQuery(_connection, query, armoryFields(), columns);
}

std::vector<BaseArmoryLevelModel> DatabaseManager::GetArmoryLevelModels(const std::string& query,
                                                                        std::vector<DatabaseColumn>* columns) {
    return runQuery(_connection, query, levelFields(), columns);
}

std::vector<LevelRewardModel> DatabaseManager::GetLevelRewardModels(const std::string& query,
                                                                    std::vector<DatabaseColumn>* columns) {
    return runQuery(_connection, query, levelRewardFields(), columns);
}

std::vector<LeaderboardRewardModel> DatabaseManager::GetLeaderboardRewardModels(const std::string& query,
                                                                                std::vector<DatabaseColumn>* columns) {
    return runQuery(_connection, query, leaderboardRewardFields(), columns);
}

// The query has to return all six columns of powerupFields under those exact names. A column given
// another name with AS counts as missing, and a NULL in any of them ends the read with an
// exception.
std::vector<PowerUpModel> DatabaseManager::GetPowerupModels(const std::string& query,
                                                            std::vector<DatabaseColumn>* columns) {
    return runQuery(_connection, query, powerupFields(), columns);
}
