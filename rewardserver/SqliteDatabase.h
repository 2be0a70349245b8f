// SQLite back end: one writing connection whose queued write transactions share one commit (BEGIN IMMEDIATE also
// excludes other processes), and a few reading connections on the same file beside it.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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
    // Reading connections open as reads need them; WAL lets them read while the writer writes.
    static constexpr size_t readers = 4;

    // A commit is shared by at most this many write transactions, or by those that came within this time: the
    // file's write lock is never held long for others.
    static constexpr int mostInOneCommit = 64;
    static constexpr std::chrono::milliseconds longestCommitWait{25};

    // Prepared statements by their text, kept per connection.
    using Statements = std::unordered_map<std::string, sqlite3_stmt*>;
    static constexpr size_t keptStatements = 256;

    // One connection and its statements, used by one transaction at a time.
    struct Connection {
        Connection(const std::string& file, int flags);
        ~Connection();
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        sqlite3* db = nullptr;
        Statements statements;
    };

    void transact(const std::function<void(SqlSession&)>& work) override { transactWithin(busyWait, work); }
    void transactWithin(std::chrono::milliseconds within, const std::function<void(SqlSession&)>& work) override;
    void read(const std::function<void(SqlSession&)>& work) override;
    const char* kind() const override { return "sqlite"; }

  private:
    // The open write transaction that queued writers add their work to, each in a savepoint of its own.
    struct Batch {
        std::chrono::steady_clock::time_point openedAt = std::chrono::steady_clock::now();
        int members = 0;
        bool done = false;
        std::string failure;  // why the commit failed, for every member
    };

    // With _mutex held.
    bool commitDue(const Batch& batch) const;
    // Commits the open transaction (or undoes it, failing every member) and wakes the members waiting for it.
    void closeOpen(bool rollBack);
    // Returns once the commit holding a member's work is done; throws SqlError when it failed.
    void awaitCommit(const std::shared_ptr<Batch>& batch);

    std::unique_ptr<Connection> takeReader(std::chrono::steady_clock::time_point deadline);
    void giveReader(std::unique_ptr<Connection> reader);

    std::string _file;  // empty for a database only the writer can see (in memory)
    std::timed_mutex _mutex;  // the HTTP servers answer on several threads
    WaitingRequests _waiting;
    Connection _writer;
    std::shared_ptr<Batch> _open;  // with _mutex held
    std::atomic<int> _queued{0};   // writers waiting for _mutex
    std::mutex _batchMutex;
    std::condition_variable _batchDone;

    std::mutex _readersMutex;
    std::condition_variable _readerReturned;
    std::vector<std::unique_ptr<Connection>> _idleReaders;
    size_t _openReaders = 0;
    WaitingRequests _waitingReaders;
};

}  // namespace rewardserver
