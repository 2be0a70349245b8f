// SQLite back end: one connection, one transaction at a time; BEGIN IMMEDIATE also excludes other processes.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class SqliteDatabase : public SqlDatabase {
  public:
    explicit SqliteDatabase(const std::string& file);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Another process (--set-state, a second server) may hold the write lock for a moment; a request waits for it
    // (and for this process's other transactions) at most this long, well within its 5 s deadline.
    static constexpr std::chrono::milliseconds busyWait{3000};

    // Prepared statements by their text, used under the one transaction's lock.
    using Statements = std::unordered_map<std::string, sqlite3_stmt*>;
    static constexpr size_t keptStatements = 256;

    void transact(const std::function<void(SqlSession&)>& work) override { transactWithin(busyWait, work); }
    void transactWithin(std::chrono::milliseconds within, const std::function<void(SqlSession&)>& work) override;
    const char* kind() const override { return "sqlite"; }

  private:
    std::timed_mutex _mutex;  // the HTTP servers answer on several threads
    WaitingRequests _waiting;
    Statements _statements;
    sqlite3* _db = nullptr;
};

}  // namespace rewardserver
