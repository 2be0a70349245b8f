// What brixel-economy costs on the shipped configuration: the "casual" profile for 30 days at 25,000 to 100,000
// players on 4 threads (linear in players, reported as simulated active player-days per second), and the
// projection of 10,000 players of every shipped profile.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "economy/EconomyRun.h"

namespace {

// The shipped profile file holds "casual" first; this copy keeps only it.
std::string casualOnly() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("brixel_bench_casual_" + std::to_string(::getpid()) + ".json")).string();
    std::ifstream in(std::string(BRIXEL_SOURCE_DIR) + "/economy/profiles.json");
    nlohmann::ordered_json profiles = nlohmann::ordered_json::parse(in);
    auto& list = profiles["profiles"];
    list.erase(list.begin() + 1, list.end());
    std::ofstream(path) << profiles.dump();
    return path;
}

economy::EconomyOptions optionsFor(int players, const std::string& profileFile) {
    std::string error;
    auto options = economy::ParseEconomyOptions(
        {"--players", std::to_string(players), "--days", "30", "--threads", "4", "--seed", "1"}, error);
    if (!profileFile.empty()) options->profileFile = profileFile;
    return *options;
}

void run(benchmark::State& state, const economy::EconomyOptions& options) {
    double playerDays = 0;
    for (auto _ : state) {
        std::string error;
        const auto report = economy::BuildReport(options, error);
        if (!report) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (const auto& profile : (*report)["profiles"])
            playerDays += profile["active_days_per_player"]["value"].get<double>() * profile["players"].get<double>();
    }
    state.counters["active_player_days_per_s"] = benchmark::Counter(playerDays, benchmark::Counter::kIsRate);
    state.counters["active_player_days"] = benchmark::Counter(playerDays, benchmark::Counter::kAvgIterations);
}

void BM_CasualThirtyDaysFourThreads(benchmark::State& state) {
    static const std::string profile = casualOnly();
    run(state, optionsFor(static_cast<int>(state.range(0)), profile));
}
BENCHMARK(BM_CasualThirtyDaysFourThreads)
    ->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// What a projection of a configuration costs: every shipped profile, 10,000 players, 30 days.
void BM_ProjectionTenThousandPlayers(benchmark::State& state) { run(state, optionsFor(10000, "")); }
BENCHMARK(BM_ProjectionTenThousandPlayers)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
