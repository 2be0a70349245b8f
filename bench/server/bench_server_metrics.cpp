// The cost of ServerMetrics: one request counted (threads counting the same route at once, the worst case for
// the shared counters), and one scrape's text.
#include <benchmark/benchmark.h>

#include "rewardserver/ServerMetrics.h"

namespace {

using rewardserver::ServerMetrics;

// Times counting on a game route and on a console route, and building the text of a scrape. The
// threaded benchmark's threads all write to one function-local static, which C++ constructs once
// even when they arrive together; the other benchmarks build their own instance, so their counts
// stay apart from it.
ServerMetrics& shared() {
    static ServerMetrics metrics;
    return metrics;
}

void BM_CountRequest(benchmark::State& state) {
    ServerMetrics& metrics = shared();
    for (auto _ : state) metrics.CountRequest(ServerMetrics::Port::game, "/mulitConfigV2_1", 200, 1.7);
}
BENCHMARK(BM_CountRequest)->Threads(1)->Threads(4)->Threads(16);

void BM_CountConsoleRequest(benchmark::State& state) {
    ServerMetrics metrics;
    for (auto _ : state)
        metrics.CountRequest(ServerMetrics::Port::console, "/requests/R0123456789abcdef/approve", 200, 12);
}
BENCHMARK(BM_CountConsoleRequest);

void BM_Exposition(benchmark::State& state) {
    ServerMetrics metrics;
    // Five paths times three statuses make 15 counted requests before timing starts, so the loop
    // measures only the text.
    for (const char* path : {"/mulitConfigV2_1", "/submitV2_1", "/settleV2_1", "/timestamp", "/health"})
        for (int status : {200, 400, 503}) metrics.CountRequest(ServerMetrics::Port::game, path, status, 3);
    const std::vector<ServerMetrics::Pending> pending = {{"Amazon", 12, 60, 1600000000},
                                                         {"PayPal", 40, 200, 1600000000}};
    for (auto _ : state) benchmark::DoNotOptimize(metrics.Exposition(pending, 1600003600));
}
BENCHMARK(BM_Exposition);

}  // namespace
