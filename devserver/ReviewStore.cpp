// Every value reaches SQL through bound parameters.
#include "devserver/ReviewStore.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>

namespace rewardserver {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Keeps redeem requests in one SQLite table and decides whether a new one fits the balance the
// game reports. Submit sums the device's pending and approved requests in that currency, then
// inserts a pending row; SetState can later move it to another state, which changes what the next
// sum counts. Submit, RequestsOf, SetState and Count share one connection and hold _mutex while
// they use it. Statements are finalized by their owner on every way out.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    return Statement(statement, &sqlite3_finalize);
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the statement
// runs. Indexes start at 1.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Gives "R" and 16 zero-padded hex digits: 255 becomes R00000000000000ff. That is 17 characters
// and a terminator, which fit the buffer of 24. The generator is shared between threads, hence the
// lock.
std::string newReviewId() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    char text[24];
    std::snprintf(text, sizeof text, "R%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

// The game lists its ids as "," + id each; only whole entries match.
bool listsId(const std::string& list, const std::string& id) {
    // For an empty id, find returns the position it started from, so the loop below would never
    // move on.
    if (id.empty()) return false;
    size_t at = 0;
    while ((at = list.find(id, at)) != std::string::npos) {
        const size_t end = at + id.size();
        // In ",R1,R22" the id R2 is found at 4 and ends at 6, where a "2" follows instead of a
        // comma, so it does not count.
        if (at > 0 && list[at - 1] == ',' && (end == list.size() || list[end] == ',')) return true;
        at = end;
    }
    return false;
}

}  // namespace

ReviewStore::ReviewStore(const std::string& file) {
    if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
        // A failed open can still leave a handle. Its message must be copied before the close
        // frees it, and the destructor does not run when a constructor throws.
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open " + file + ": " + message);
    }
    // The state of a request can be changed by a second process (--set-state) while the server runs.
    sqlite3_busy_timeout(_db, 2000);
    // The column order matters: the INSERT in Submit names no columns and fills them by position.
    exec("CREATE TABLE IF NOT EXISTS reviews ("
         " review_id TEXT PRIMARY KEY, game_id TEXT, device_id TEXT, currency TEXT, item_name TEXT,"
         " item_value REAL, amount REAL, email TEXT, account TEXT, status TEXT, created_at INTEGER)");
}

ReviewStore::~ReviewStore() { sqlite3_close(_db); }

void ReviewStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + message);
    }
}

bool ReviewStore::IsState(const std::string& state) {
    return state == "pending" || state == "approved" || state == "rejected" || state == "expired";
}

ReviewStore::Decision ReviewStore::Submit(const Request& request) {
    if (!(request.itemValue > 0)) return {false, "", "nothing to redeem"};
    if (request.amount < request.itemValue) return {false, "", "balance is below the item value"};
    // Held from the sum to the insert; otherwise two requests at once could both be granted
    // against the same balance.
    std::lock_guard lock(_mutex);
    Statement held = prepare(_db,
                             "SELECT review_id, item_value FROM reviews WHERE device_id = ?1 AND currency = ?2"
                             " AND status IN ('pending', 'approved')");
    bindText(held.get(), 1, request.deviceId);
    bindText(held.get(), 2, request.currency);
    double notYetDeducted = 0;
    while (sqlite3_step(held.get()) == SQLITE_ROW) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(held.get(), 0));
        // With a balance of 10 and unlisted requests of 4, 6 is left: an item of 6 passes and one
        // of 7 is refused. A listed request adds nothing, as the balance is already lower by it.
        if (!listsId(request.reviewIds, id ? id : "")) notYetDeducted += sqlite3_column_double(held.get(), 1);
    }
    // A little slack so that decimal balances like 0.3 - 0.1 still cover 0.2.
    if (request.amount - notYetDeducted + 1e-9 < request.itemValue)
        return {false, "", "the balance is already held by earlier requests"};

    Decision decision{true, newReviewId(), ""};
    Statement insert = prepare(_db,
                               "INSERT INTO reviews VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 'pending', ?10)");
    bindText(insert.get(), 1, decision.reviewId);
    bindText(insert.get(), 2, request.gameId);
    bindText(insert.get(), 3, request.deviceId);
    bindText(insert.get(), 4, request.currency);
    bindText(insert.get(), 5, request.itemName);
    sqlite3_bind_double(insert.get(), 6, request.itemValue);
    sqlite3_bind_double(insert.get(), 7, request.amount);
    bindText(insert.get(), 8, request.email);
    bindText(insert.get(), 9, request.account);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    sqlite3_bind_int64(insert.get(), 10, now);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return {false, "", "the request could not be stored"};
    return decision;
}

std::vector<ReviewStore::Listed> ReviewStore::RequestsOf(const std::string& deviceId) {
    std::lock_guard lock(_mutex);
    // created_at counts whole seconds, so rowid settles the order of requests made within the same
    // second.
    Statement select = prepare(_db,
                               "SELECT review_id, item_name, currency, item_value, status FROM reviews"
                               " WHERE device_id = ?1 ORDER BY created_at, rowid");
    bindText(select.get(), 1, deviceId);
    const auto text = [&](int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), column));
        return std::string(value ? value : "");
    };
    std::vector<Listed> listed;
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        listed.push_back({text(0), text(1), text(2), sqlite3_column_double(select.get(), 3), text(4)});
    return listed;
}

bool ReviewStore::SetState(const std::string& reviewId, const std::string& state) {
    if (!IsState(state)) return false;
    std::lock_guard lock(_mutex);
    Statement update = prepare(_db, "UPDATE reviews SET status = ?1 WHERE review_id = ?2");
    bindText(update.get(), 1, state);
    bindText(update.get(), 2, reviewId);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so the change count is what reveals
    // an unknown id.
    return sqlite3_step(update.get()) == SQLITE_DONE && sqlite3_changes(_db) == 1;
}

int ReviewStore::Count() {
    std::lock_guard lock(_mutex);
    Statement count = prepare(_db, "SELECT COUNT(*) FROM reviews");
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int(count.get(), 0) : 0;
}

}  // namespace rewardserver
