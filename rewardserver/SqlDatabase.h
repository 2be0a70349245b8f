// The reward server's one storage interface: transactions over SQLite or PostgreSQL, values bound.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rewardserver {

// Failures of the database itself (connection lost, disk full, a statement the back end refuses).
struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using SqlValue = std::variant<std::string, double, long long>;
using SqlParams = std::vector<SqlValue>;

// Text of each column; NULL reads as the empty text.
struct SqlRow {
    std::vector<std::string> columns;
    const std::string& text(size_t column) const { return columns.at(column); }
    double number(size_t column) const;
    long long integer(size_t column) const;
};
using SqlRows = std::vector<SqlRow>;

// One transaction's statements. Parameters are written ?1, ?2 … in every back end.
class SqlSession {
  public:
    virtual ~SqlSession() = default;
    virtual SqlRows query(const std::string& sql, const SqlParams& params = {}) = 0;
    // Returns the number of rows changed.
    virtual long long execute(const std::string& sql, const SqlParams& params = {}) = 0;
    // Holds `table` against other writers until the transaction ends (a no-op where every write transaction
    // already excludes the others).
    virtual void lockTable(const std::string& table) = 0;
    // Holds the lock called `name` against other transactions taking it until this one ends; unlike a table it
    // needs nothing to exist yet (a no-op where every write transaction already excludes the others).
    virtual void lockName(const std::string& name) = 0;
    // What takes the rows a SELECT reads for this transaction: " FOR UPDATE", or nothing.
    virtual const char* forUpdate() const = 0;
};

// The requests waiting for the database (for its lock, or a pooled connection). While no transaction has ended
// for a while, more than `most` are refused at once: a stalled database then holds at most that many of the HTTP
// workers and the rest serve other paths, while a burst on a database that keeps answering still queues.
class WaitingRequests {
  public:
    static constexpr int most = 32;
    static constexpr std::chrono::milliseconds stalledAfter{250};

    // False when the request is to be refused; otherwise Leave() follows once it stops waiting.
    bool Enter();
    void Leave() { --_waiting; }
    void Progressed();

  private:
    std::atomic<int> _waiting{0};
    std::atomic<std::chrono::steady_clock::rep> _progressAt{std::chrono::steady_clock::now().time_since_epoch().count()};
};

class SqlDatabase {
  public:
    virtual ~SqlDatabase() = default;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws (the exception
    // goes on). A transaction that lost a serialization race is run again, a few times.
    // Every wait in it is bounded (a free connection, a lock, each statement's answer), so a hung database
    // fails the request with SqlError instead of holding its worker.
    virtual void transact(const std::function<void(SqlSession&)>& work) = 0;
    // As transact, but gives up with SqlError once `within` has passed, for answers that must come quickly
    // whether or not the database does (health checks).
    virtual void transactWithin(std::chrono::milliseconds within, const std::function<void(SqlSession&)>& work) = 0;
    // Runs `work` in a transaction that only reads: it sees the database as some commit left it, waits for no
    // writer and holds no writer up; a statement that would write fails with SqlError. Waits are bounded as in
    // transact.
    virtual void read(const std::function<void(SqlSession&)>& work) = 0;
    // "sqlite" or "postgresql", for health answers and logs (never the connection text).
    virtual const char* kind() const = 0;

    // "postgresql://…" or "postgres://…" opens PostgreSQL, anything else is an SQLite file (":memory:" too).
    // Throws SqlError when it cannot be opened.
    static std::unique_ptr<SqlDatabase> Open(const std::string& where);
    static bool IsPostgres(const std::string& where);
};

}  // namespace rewardserver
