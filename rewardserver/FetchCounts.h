// Configuration fetches counted in memory and added to the hourly rows once a second, so a fetch writes nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "rewardserver/ReviewStore.h"
#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class FetchCounts {
  public:
    FetchCounts(SqlDatabase& database, ReviewStore::Seconds now,
                std::chrono::milliseconds every = std::chrono::seconds(1));
    // Writes what is still counted: a clean stop loses no count. A crash loses at most the last interval's.
    ~FetchCounts();
    FetchCounts(const FetchCounts&) = delete;
    FetchCounts& operator=(const FetchCounts&) = delete;

    void Count();
    // Adds what was counted since the last write to the database; kept for the next write when that fails.
    void Flush();

  private:
    SqlDatabase& _database;
    ReviewStore::Seconds _now;
    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::map<long long, long long> _unwritten;  // fetches by hour since 1970
    std::jthread _writer;                       // last: it stops before the fields it uses go
};

}  // namespace rewardserver
