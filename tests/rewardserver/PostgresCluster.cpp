// BRIXEL_TEST_POSTGRES_DIR names the socket folder of a running cluster; without it the script starts one.
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "RewardServerProcess.h"

namespace testing_support {
namespace {

const std::string script = std::string(BRIXEL_SOURCE_DIR) + "/tests/rewardserver/throwaway_postgres.sh";

}  // namespace

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    if (const char* dir = std::getenv("BRIXEL_TEST_POSTGRES_DIR"); dir && *dir) {
        _socketDir = dir;
        return;
    }
    std::string output;
    const int status = RunToEnd("/bin/bash", {script, "start"}, output, _error);
    if (status != 0 || output.empty()) {
        _error = "PostgreSQL could not start (" + script + " start): " + _error;
        return;
    }
    _socketDir = output.substr(0, output.find('\n'));
    _own = true;
}

PostgresCluster::~PostgresCluster() {
    if (!_own) return;
    std::string output, errors;
    RunToEnd("/bin/bash", {script, "stop", _socketDir}, output, errors);
}

std::string PostgresCluster::uriOf(const std::string& database) const {
    return "postgresql://brixel@/" + database + "?host=" + _socketDir;
}

std::string PostgresCluster::NewDatabase() {
    if (!running()) return "";
    static std::atomic<int> counter{0};
    // The start time keeps apart two processes that had the same id in one cluster's life (its databases stay).
    static const long long started =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string name = "brixel_test_" + std::to_string(::getpid()) + "_" + std::to_string(started) + "_" +
                             std::to_string(counter++);
    PGconn* connection = PQconnectdb(uriOf("postgres").c_str());
    bool created = false;
    if (PQstatus(connection) == CONNECTION_OK) {
        PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
        created = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    if (!created) _error = std::string("cannot create a test database: ") + PQerrorMessage(connection);
    PQfinish(connection);
    return created ? uriOf(name) : "";
}

}  // namespace testing_support
