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

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    return Statement(statement, &sqlite3_finalize);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string newReviewId() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    char text[24];
    std::snprintf(text, sizeof text, "R%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

}  // namespace

ReviewStore::ReviewStore(const std::string& file) {
    if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open " + file + ": " + message);
    }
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

ReviewStore::Decision ReviewStore::Submit(const Request& request) {
    if (!(request.itemValue > 0)) return {false, "", "nothing to redeem"};
    if (request.amount < request.itemValue) return {false, "", "balance is below the item value"};
    std::lock_guard lock(_mutex);
    Statement pending = prepare(_db,
                                "SELECT COUNT(*) FROM reviews WHERE device_id = ?1 AND currency = ?2 AND item_name = ?3"
                                " AND status = 'pending'");
    bindText(pending.get(), 1, request.deviceId);
    bindText(pending.get(), 2, request.currency);
    bindText(pending.get(), 3, request.itemName);
    if (sqlite3_step(pending.get()) == SQLITE_ROW && sqlite3_column_int(pending.get(), 0) > 0)
        return {false, "", "a request for this item is already pending"};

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

int ReviewStore::Count() {
    std::lock_guard lock(_mutex);
    Statement count = prepare(_db, "SELECT COUNT(*) FROM reviews");
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int(count.get(), 0) : 0;
}

}  // namespace rewardserver
