// BRIXEL_TEST_POSTGRES_DIR names the socket folder of a running cluster; without it the script starts one.
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RewardServerProcess.h"

namespace testing_support {
namespace {

const std::string script = std::string(BRIXEL_SOURCE_DIR) + "/tests/rewardserver/throwaway_postgres.sh";

}  // namespace

// The cluster starts at the first call, once even if threads race for it, and is destroyed when
// the process exits. Tests share it and stay apart by each taking a NewDatabase().
PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster(false, Durability::throwaway);
    return cluster;
}

// Ignores BRIXEL_TEST_POSTGRES_DIR, so the caller gets a cluster of its own that stops when the
// pointer is destroyed.
std::unique_ptr<PostgresCluster> PostgresCluster::StartOwn(Durability durability) {
    return std::unique_ptr<PostgresCluster>(new PostgresCluster(true, durability));
}

PostgresCluster::PostgresCluster(bool startOwn, Durability durability) {
    // A variable that is set but empty counts as unset. Returning before _own is set leaves a
    // cluster named this way running when this object goes.
    if (const char* dir = std::getenv("BRIXEL_TEST_POSTGRES_DIR"); !startOwn && dir && *dir) {
        _socketDir = dir;
        return;
    }
    std::vector<std::string> args{script, "start"};
    if (durability == Durability::durable) args.push_back("durable");
    std::string output;
    const int status = RunToEnd("/bin/bash", args, output, _error);
    // A successful script that printed nothing is a failure too, since its first output line is
    // the socket folder. The script's own error text, already in _error, is kept at the end of the
    // message.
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

std::string PostgresCluster::uriOf(const std::string& database, const std::string& user) const {
    return "postgresql://" + user + "@/" + database + "?host=" + _socketDir;
}

// Returns "" on success and the server's message otherwise. Each call opens its own connection and
// runs outside a transaction block, which CREATE DATABASE requires.
std::string PostgresCluster::Execute(const std::string& database, const std::string& sql) const {
    PGconn* connection = PQconnectdb(uriOf(database).c_str());
    std::string error;
    if (PQstatus(connection) == CONNECTION_OK) {
        PGresult* result = PQexec(connection, sql.c_str());
        if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
            error = PQerrorMessage(connection);
        PQclear(result);
    } else {
        // The message belongs to the connection, so it is copied before PQfinish, which is due
        // even when connecting failed.
        error = PQerrorMessage(connection);
    }
    PQfinish(connection);
    return error;
}

std::string PostgresCluster::NewDatabase() {
    if (!running()) return "";
    static std::atomic<int> counter{0};
    // The start time keeps apart two processes that had the same id in one cluster's life (its databases stay).
    static const long long started =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Process id, start time and counter give names such as brixel_test_4711_1700000000000000_0;
    // lower-case letters, digits and underscores need no quoting in SQL or in the URI.
    const std::string name = "brixel_test_" + std::to_string(::getpid()) + "_" + std::to_string(started) + "_" +
                             std::to_string(counter++);
    const std::string error = Execute("postgres", "CREATE DATABASE " + name);
    if (!error.empty()) _error = "cannot create a test database: " + error;
    return error.empty() ? uriOf(name) : "";
}

// The postmaster first, then its direct children. Empty for a cluster this object did not start,
// or when the pid file cannot be read.
std::vector<pid_t> PostgresCluster::Processes() const {
    std::vector<pid_t> processes;
    if (!_own) return processes;
    std::ifstream pidFile(_socketDir + "/data/postmaster.pid");
    pid_t postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0) return processes;
    processes.push_back(postmaster);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // The parent's id is the fourth field, after a command name in parentheses that may hold spaces.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // Searches from the end because the command name may hold a parenthesis too. From "812
        // (postgres: a b) S 800" this leaves " S 800", so the state is S and the parent 800.
        const auto close = line.rfind(')');
        // A process that ended since the folder was listed gives an empty line and is passed over
        // here.
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == postmaster) processes.push_back(std::stoi(name));
    }
    return processes;
}

}  // namespace testing_support
