// Runs brixel-reward-server on a free loopback port for one test and stops it afterwards; runs helper programs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class RewardServerProcess {
public:
    static constexpr const char* key = "Brixel-Test-Key!";

    // Starts the server with --port 0 --key `key` plus `extraArgs`, and waits for its "listening on" line.
    explicit RewardServerProcess(std::vector<std::string> extraArgs = {});
    // The same with another build of the server, as a benchmark compares one with the other.
    RewardServerProcess(std::vector<std::string> extraArgs, const std::string& program);
    ~RewardServerProcess();
    RewardServerProcess(const RewardServerProcess&) = delete;
    RewardServerProcess& operator=(const RewardServerProcess&) = delete;

    bool running() const { return _pid > 0 && !_host.empty(); }
    const std::string& host() const { return _host; }  // "http://127.0.0.1:PORT"

    // Runs the server executable with exactly these arguments; returns its exit code and standard error.
    static int RunToExit(const std::vector<std::string>& args, std::string& standardError);
    // The operator's repair: sets a request of the ledger in `db` to `state`, as `--set-state` does.
    static int SetState(const std::string& db, const std::string& reviewId, const std::string& state,
                        std::string& standardError) {
        return RunToExit({"--db", db, "--set-state", reviewId, state}, standardError);
    }

private:
    pid_t _pid = -1;
    std::string _host;
};

// Runs any program to its end: the raw wait status (-1 when it cannot start), its standard output and error.
int RunToEnd(const std::string& program, const std::vector<std::string>& args, std::string& standardOutput,
             std::string& standardError);

}  // namespace testing_support
