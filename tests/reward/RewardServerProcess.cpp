// Spawns the built server executable and reads its ready line from a pipe.
#include "RewardServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace testing_support {
namespace {

// Standard output always comes back through a pipe; standard error only when errRead is given,
// otherwise the server logs into the test's own output. The pipes are close-on-exec, so no other child (nor
// the server's own children) holds a write end that would keep a reader waiting for an end of file.
pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args, int& outRead, int* errRead) {
    int out[2], err[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    if (errRead && pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (errRead) {
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, err[0]);
    }
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    outRead = out[0];
    if (errRead) {
        close(err[1]);
        *errRead = err[0];
    }
    return pid;
}

// Reads both pipes together, so a child that fills one never blocks on it.
void readBoth(int out, int err, std::string& outText, std::string& errText) {
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&outText, &errText};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

RewardServerProcess::RewardServerProcess(std::vector<std::string> extraArgs)
    : RewardServerProcess(std::move(extraArgs), BRIXEL_REWARD_SERVER_PATH) {}

RewardServerProcess::RewardServerProcess(std::vector<std::string> extraArgs, const std::string& program) {
    std::vector<std::string> args{"--port", "0", "--key", key};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int out = -1;
    _pid = spawnProgram(program, args, out, nullptr);
    if (_pid < 0) return;
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && line.find('\n') == std::string::npos) {
        pollfd ready{out, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char c;
        if (read(out, &c, 1) != 1) break;
        line += c;
    }
    close(out);
    const std::string prefix = "listening on ";
    if (line.starts_with(prefix) && line.back() == '\n') _host = line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

RewardServerProcess::~RewardServerProcess() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
}

int RunToEnd(const std::string& program, const std::vector<std::string>& args, std::string& standardOutput,
             std::string& standardError) {
    int out = -1, err = -1;
    const pid_t pid = spawnProgram(program, args, out, &err);
    if (pid < 0) return -1;
    readBoth(out, err, standardOutput, standardError);
    close(out);
    close(err);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

int RewardServerProcess::RunToExit(const std::vector<std::string>& args, std::string& standardError) {
    std::string standardOutput;
    const int status = RunToEnd(BRIXEL_REWARD_SERVER_PATH, args, standardOutput, standardError);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
