// One write a second whatever the fetch rate; servers sharing a database add to the same rows.
#include "rewardserver/FetchCounts.h"

#include "rewardserver/JsonLog.h"

namespace rewardserver {

FetchCounts::FetchCounts(SqlDatabase& database, ReviewStore::Seconds now, std::chrono::milliseconds every)
    : _database(database), _now(std::move(now)) {
    _writer = std::jthread([this, every](std::stop_token stop) {
        for (;;) {
            {
                std::unique_lock lock(_mutex);
                // The predicate is always false, so only a stop request ends the wait before
                // `every` has passed.
                _wake.wait_for(lock, stop, every, [] { return false; });
            }
            // The last write is left to the destructor.
            if (stop.stop_requested()) return;
            Flush();
        }
    });
}

FetchCounts::~FetchCounts() {
    _writer.request_stop();
    // Joined first, so the final Flush has no writer running beside it.
    _writer.join();
    Flush();
}

void FetchCounts::Count() {
    // Whole hours: 7199 s gives 1, 7200 s gives 2.
    const long long hour = _now() / 3600;
    std::lock_guard lock(_mutex);
    ++_unwritten[hour];
}

void FetchCounts::Flush() {
    std::map<long long, long long> counts;
    {
        std::lock_guard lock(_mutex);
        // Swapped out under the lock and written without it, so Count never waits for the
        // database.
        counts.swap(_unwritten);
    }
    if (counts.empty()) return;
    try {
        // PostgresDatabase may run this work again after a deadlock, so it leaves `counts`
        // unchanged.
        _database.transact([&](SqlSession& session) {
            for (const auto& [hour, fetches] : counts)
                session.execute(
                    "INSERT INTO fetch_counts (hour, fetches) VALUES (?1, ?2)"
                    " ON CONFLICT (hour) DO UPDATE SET fetches = fetch_counts.fetches + excluded.fetches",
                    {hour, fetches});
        });
    } catch (const SqlError& failure) {
        JsonLog::Write("storage_failed", {{"path", "fetch counts"}, {"error", failure.what()}});
        std::lock_guard lock(_mutex);
        // Added, not assigned, since Count may have run meanwhile: 5 unwritten and 2 new make 7.
        for (const auto& [hour, fetches] : counts) _unwritten[hour] += fetches;
    }
}

}  // namespace rewardserver
