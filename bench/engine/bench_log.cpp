// What a log line costs the thread that writes it, with the line mirrored to a file as in the game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace {

void LogLineToFile(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("brixel-bench-log-" + std::to_string(getpid()) + ".log");
    engine::Log::mirrorToFile(file);
    const engine::Logger log{"Bench"};
    int i = 0;
    for (auto _ : state) log.line("a line of the usual length, number ", ++i, " of the run");
    engine::Log::flush();
    engine::Log::mirrorToFile({});
    std::filesystem::remove(file);
}
BENCHMARK(LogLineToFile);

}  // namespace
