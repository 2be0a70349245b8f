// Runs brixel-reward-server on a free loopback port for one test and stops it afterwards; runs helper programs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class RewardServerProcess {
public:
    static constexpr const char* key = "Brixel-Test-Key!";

    // Starts the server with --port 0 --key `key` plus `extraArgs` (and --db :memory: when they name no --db),
    // and waits for its "listening on" line. `command` runs instead of the built server: a program and its first
    // arguments, which the server's arguments follow (an installed copy, or a wrapper that execs one).
    explicit RewardServerProcess(std::vector<std::string> extraArgs = {}, std::vector<std::string> command = {});
    ~RewardServerProcess();
    RewardServerProcess(const RewardServerProcess&) = delete;
    RewardServerProcess& operator=(const RewardServerProcess&) = delete;

    bool running() const { return _pid > 0 && !_host.empty(); }
    const std::string& host() const { return _host; }  // "http://127.0.0.1:PORT"
    // The console's "http://127.0.0.1:PORT" when --admin-port started one; empty otherwise.
    const std::string& consoleHost() const { return _consoleHost; }
    pid_t pid() const { return _pid; }

    // Runs the server executable with exactly these arguments; returns its exit code and standard error.
    static int RunToExit(const std::vector<std::string>& args, std::string& standardError);
    // The operator's repair: sets a request of the ledger in `db` to `state`, as `--set-state` does; an
    // approval needs `payoutReference`.
    static int SetState(const std::string& db, const std::string& reviewId, const std::string& state,
                        std::string& standardError, const std::string& payoutReference = "") {
        std::vector<std::string> args{"--db", db, "--set-state", reviewId, state};
        if (!payoutReference.empty()) args.insert(args.end(), {"--payout-reference", payoutReference});
        return RunToExit(args, standardError);
    }

private:
    pid_t _pid = -1;
    std::string _host;
    std::string _consoleHost;
};

// Runs any program to its end: the raw wait status (-1 when it cannot start), its standard output and error.
int RunToEnd(const std::string& program, const std::vector<std::string>& args, std::string& standardOutput,
             std::string& standardError);

}  // namespace testing_support
