// The PostgreSQL of the server's tests: the test command's cluster, or a throwaway one of their own.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class PostgresCluster {
  public:
    enum class Durability { throwaway, durable };

    // One per test process; started on first use, stopped at exit when this process started it.
    static PostgresCluster& Shared();
    // A cluster of the caller's alone, stopped when it goes: for a test that stops its processes, or a benchmark
    // that needs fsync on (the shared one runs without it). Check running().
    static std::unique_ptr<PostgresCluster> StartOwn(Durability durability = Durability::throwaway);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool running() const { return !_socketDir.empty(); }
    // Why it could not start (initdb's or the server's own output).
    const std::string& error() const { return _error; }
    // A new empty database: its connection URI, or "" (with error() set).
    std::string NewDatabase();
    // The connection URI of `database` for `user`.
    std::string uriOf(const std::string& database, const std::string& user = "brixel") const;
    // Runs one statement as the cluster's superuser in `database`; "" when it succeeded, else why not.
    std::string Execute(const std::string& database, const std::string& sql) const;
    // The server's processes, the postmaster first; empty unless this cluster is the caller's own.
    std::vector<pid_t> Processes() const;

  private:
    PostgresCluster(bool startOwn, Durability durability);
    std::string _socketDir;
    bool _own = false;
    std::string _error;
};

}  // namespace testing_support
