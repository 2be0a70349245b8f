// The PostgreSQL of the server's tests: the test command's cluster, or a throwaway one of their own.
#pragma once

#include <string>

namespace testing_support {

class PostgresCluster {
  public:
    // One per test process; started on first use, stopped at exit when this process started it.
    static PostgresCluster& Shared();
    ~PostgresCluster();

    bool running() const { return !_socketDir.empty(); }
    // Why it could not start (initdb's or the server's own output).
    const std::string& error() const { return _error; }
    // A new empty database: its connection URI, or "" (with error() set).
    std::string NewDatabase();

  private:
    PostgresCluster();
    std::string uriOf(const std::string& database) const;

    std::string _socketDir;
    bool _own = false;
    std::string _error;
};

}  // namespace testing_support
