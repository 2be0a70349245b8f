// Picks the back end from the database text; row values as numbers; the count of waiting requests.
#include "rewardserver/SqlDatabase.h"

#include <cstdlib>

#include "rewardserver/PostgresDatabase.h"
#include "rewardserver/SqliteDatabase.h"

namespace rewardserver {

// Text without a leading number, such as a NULL column's empty text, gives 0; a column out of
// range throws.
double SqlRow::number(size_t column) const {
    return std::strtod(text(column).c_str(), nullptr);
}

long long SqlRow::integer(size_t column) const {
    // Stops at the first non-digit, so "12.7" gives 12.
    return std::strtoll(text(column).c_str(), nullptr, 10);
}

bool WaitingRequests::Enter() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto quiet = now - std::chrono::steady_clock::duration(_progressAt.load());
    // fetch_add returns the count before this request: with 32 already waiting, the 33rd is
    // refused once 250 ms have passed without progress.
    if (_waiting.fetch_add(1) >= most && quiet > stalledAfter) {
        // A refused caller never calls Leave(), so its count is taken back here.
        --_waiting;
        return false;
    }
    return true;
}

void WaitingRequests::Progressed() {
    _progressAt = std::chrono::steady_clock::now().time_since_epoch().count();
}

// The prefix match is case-sensitive.
bool SqlDatabase::IsPostgres(const std::string& where) {
    return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& where) {
    if (IsPostgres(where)) return std::make_unique<PostgresDatabase>(where);
    return std::make_unique<SqliteDatabase>(where);
}

}  // namespace rewardserver
