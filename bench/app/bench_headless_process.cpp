// The real `brixel --headless` as a QA script runs it: time to the first answer, and peak resident memory in a
// minute of play with a local reward server answering, as the play command runs the game.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "RewardServerProcess.h"

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A child process speaking the protocol over two pipes.
class HeadlessProcess {
public:
    explicit HeadlessProcess(const Environment& environment = {}) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
            freopen("/dev/null", "w", stderr);
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            execl(BRIXEL_EXECUTABLE, BRIXEL_EXECUTABLE, "--headless", "--seed", "7", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        _in = fdopen(toChild[1], "w");
        _out = fdopen(fromChild[0], "r");
    }
    ~HeadlessProcess() {
        if (_in) {
            std::fputs("quit\n", _in);
            std::fclose(_in);
        }
        if (_out) std::fclose(_out);
        if (_pid > 0) waitpid(_pid, nullptr, 0);
    }
    bool send(const std::string& line) { return !ask(line).empty(); }
    // The answer line, empty when none came.
    std::string ask(const std::string& line) {
        if (!_in || !_out) return {};
        std::fputs((line + "\n").c_str(), _in);
        std::fflush(_in);
        std::array<char, 65536> answer{};
        return std::fgets(answer.data(), answer.size(), _out) ? answer.data() : std::string();
    }
    // A line of /proc/PID/status in kB, such as "VmHWM".
    double statusKb(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
        for (std::string name; status >> name;) {
            double value = 0;
            if (name == field + ":" && status >> value) return value;
        }
        return 0;
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

void HeadlessProcessFirstAnswer(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        HeadlessProcess process;
        if (!process.send("scene")) state.SkipWithError("no answer");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(HeadlessProcessFirstAnswer)->UseManualTime()->Unit(benchmark::kMillisecond);

// Peak resident memory after a minute of play with the reward server answering (the settings reach the game
// through the environment, as tools/play.sh hands them over): the module opens, then taps across the board in
// the game scene, letting the server's answers in every few taps.
void HeadlessProcessPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        testing_support::RewardServerProcess server;
        if (!server.running()) {
            state.SkipWithError("the reward server did not start");
            break;
        }
        HeadlessProcess process({{"BRIXEL_REWARD_HOST", server.host()},
                                 {"BRIXEL_PRICE_HOST", server.host()},
                                 {"BRIXEL_REWARD_KEY", testing_support::RewardServerProcess::key}});
        process.send("advance 1.5");  // the install attribution starts the reward module
        process.send("network");
        const bool cashOutOn = process.ask("cashout").find("\"enabled\":true") != std::string::npos;
        process.send("tap //Scene2_btn");
        process.send("advance 1");
        for (int i = 0; i < 40; ++i) {
            process.send("tile " + std::to_string(i % 10) + " " + std::to_string(i * 3 % 10));
            process.send("advance 1.5");
            if (i % 5 == 4) process.send("network");
        }
        state.counters["cash_out_on"] = cashOutOn;
        state.counters["peak_rss_MB"] = process.statusKb("VmHWM") / 1024;
        state.counters["anon_MB"] = process.statusKb("RssAnon") / 1024;
        state.counters["file_MB"] = process.statusKb("RssFile") / 1024;
    }
}
BENCHMARK(HeadlessProcessPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
