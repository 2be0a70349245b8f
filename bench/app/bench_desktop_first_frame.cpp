// Time from starting the process to its first present under Xvfb (xvfb-run): the game as the player starts it
// (`brixel`, fresh saves, a local reward server answering) beside a bare SDL window with a GL renderer, run in
// turns, ten of each, medians in milliseconds. BRIXEL_BENCH_GAME names another build's `brixel` to time instead,
// to compare two builds on the same machine.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RewardServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 10;

// Starts `argv` with stdout and stderr on one pipe and returns the milliseconds until a line holding `marker`
// arrives (negative when the child ends without it); the child is stopped then.
double millisecondsUntil(const std::vector<std::string>& argv, const std::string& marker,
                         const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        for (const auto& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    FILE* output = fdopen(pipeEnds[0], "r");
    double elapsed = -1;
    for (char line[4096]; std::fgets(line, sizeof line, output);) {
        if (std::string(line).find(marker) == std::string::npos) continue;
        elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        break;
    }
    kill(pid, SIGKILL);
    std::fclose(output);
    waitpid(pid, nullptr, 0);
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void DesktopFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const char* other = std::getenv("BRIXEL_BENCH_GAME");
    const std::string game = other ? other : BRIXEL_EXECUTABLE;
    for (auto _ : state) {
        testing_support::RewardServerProcess server;
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("brixel-bench-first-frame-" + std::to_string(getpid()));
        std::vector<double> bare, games;
        for (int run = 0; run < kRuns; ++run) {
            bare.push_back(millisecondsUntil({BRIXEL_BARE_WINDOW}, "first present", {}));
            // Fresh saves each run: the player's first start, the slowest one.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            games.push_back(millisecondsUntil({game, "--trace-startup"}, "ms  total",
                                             {"XDG_CONFIG_HOME=" + (folder / "config").string(),
                                              "XDG_DATA_HOME=" + (folder / "data").string(),
                                              "BRIXEL_RESOURCES_DIR=" BRIXEL_SOURCE_DIR "/resources",
                                              "BRIXEL_REWARD_HOST=" + server.host(), "BRIXEL_PRICE_HOST=" + server.host(),
                                              std::string("BRIXEL_REWARD_KEY=") + testing_support::RewardServerProcess::key}));
        }
        std::filesystem::remove_all(folder);
        if (std::min(*std::min_element(bare.begin(), bare.end()), *std::min_element(games.begin(), games.end())) < 0) {
            state.SkipWithError("a run ended before its first present");
            break;
        }
        state.counters["bare_ms"] = median(bare);
        state.counters["game_ms"] = median(games);
        state.counters["above_bare_ms"] = median(games) - median(bare);
        state.counters["bare_fastest_ms"] = *std::min_element(bare.begin(), bare.end());
        state.counters["game_fastest_ms"] = *std::min_element(games.begin(), games.end());
    }
}
BENCHMARK(DesktopFirstFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
