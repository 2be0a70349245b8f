// Load test: simulated devices against one server on SQLite and two servers on one PostgreSQL.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "RewardServerProcess.h"
#include "reward/transport/QivCipher.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::RewardServerProcess;

// Each run reports requests per second, median and 99th-percentile latency, and fails when any device ends
// with more accepted value than its balance. Bounded in count: every device makes `rounds` rounds of three requests, each with a 10 s time-out.
constexpr int devices = 64;
constexpr int rounds = 8;
constexpr double balance = 16, itemValue = 5;  // three redeems fit each balance, never a fourth

struct Totals {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    int failures = 0;
    int overspent = 0;  // devices with more accepted value than their balance
};

double timed(Totals& totals, const std::function<bool()>& request) {
    const auto start = Clock::now();
    const bool ok = request();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::lock_guard lock(totals.mutex);
    totals.latenciesMs.push_back(ms);
    if (!ok) ++totals.failures;
    return ms;
}

void device(int index, const std::string& host, Totals& totals, std::latch& start) {
    const auto cipher = QivNS::QivCipher::Create(RewardServerProcess::key);
    httplib::Client client(host);
    client.set_read_timeout(10, 0);
    client.set_connection_timeout(10, 0);
    const std::string id = "load-device-" + std::to_string(index) + "-" + std::to_string(::getpid());
    const std::string fields =
        nlohmann::json{{"gameId", "brixel"}, {"deviceId", id}, {"system", "android"}}.dump();
    double accepted = 0;
    start.arrive_and_wait();
    for (int round = 0; round < rounds; ++round) {
        timed(totals, [&] {
            const auto answer = client.Post("/mulitConfigV2_1", cipher->Encrypt(fields), "text/plain");
            return answer && answer->status == 200;
        });
        timed(totals, [&] {
            const auto answer = client.Get("/timestamp");
            return answer && answer->status == 200;
        });
        timed(totals, [&] {
            // The device reports its full balance every time, as overlapping redeems would.
            const nlohmann::json body = {{"deviceId", id},
                                         {"cashInfo",
                                          {{"amount", balance},
                                           {"itemValue", itemValue},
                                           {"itemName", "PayPal $5"},
                                           {"itemCurrency", "PayPal"},
                                           {"email", "load@example.com"},
                                           {"paypalAccount", "load"}}},
                                         {"achievement", nlohmann::json::object()}};
            const auto answer = client.Post("/submitV2_1", cipher->Encrypt(body.dump()), "text/plain");
            if (!answer || answer->status != 200) return false;
            const auto reply =
                nlohmann::json::parse(cipher->Decrypt(answer->body).value_or("{}"), nullptr, false);
            if (reply.is_object() && reply.value("isSuccess", false)) accepted += itemValue;
            return true;
        });
    }
    if (accepted > balance) {
        std::lock_guard lock(totals.mutex);
        ++totals.overspent;
    }
}

void runLoad(benchmark::State& state, const std::vector<const RewardServerProcess*>& servers) {
    for (const auto* server : servers)
        if (!server->running()) {
            state.SkipWithError("the server did not start");
            return;
        }
    for (auto _ : state) {
        Totals totals;
        std::latch start{devices};
        std::vector<std::thread> threads;
        const auto began = Clock::now();
        for (int d = 0; d < devices; ++d)
            threads.emplace_back([&, d] { device(d, servers[d % servers.size()]->host(), totals, start); });
        for (auto& thread : threads) thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        std::sort(totals.latenciesMs.begin(), totals.latenciesMs.end());
        const auto percentile = [&](double p) {
            return totals
                .latenciesMs[static_cast<size_t>(p * static_cast<double>(totals.latenciesMs.size() - 1))];
        };
        state.counters["requests_per_s"] = static_cast<double>(totals.latenciesMs.size()) / seconds;
        state.counters["median_ms"] = percentile(0.5);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["failed"] = totals.failures;
        state.counters["overspent_devices"] = totals.overspent;
        if (totals.overspent > 0) state.SkipWithError("a device was accepted more than its balance");
    }
}

void BM_OneServerOnSqlite(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / ("load_" + std::to_string(::getpid()) + ".db");
    {
        RewardServerProcess server{{"--db", file.string()}};
        runLoad(state, {&server});
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

void BM_TwoServersOnPostgres(benchmark::State& state) {
    auto& cluster = testing_support::PostgresCluster::Shared();
    const std::string db = cluster.NewDatabase();
    if (db.empty()) {
        state.SkipWithError(("PostgreSQL is not available: " + cluster.error()).c_str());
        return;
    }
    RewardServerProcess first{{"--db", db}}, second{{"--db", db}};
    runLoad(state, {&first, &second});
}

BENCHMARK(BM_OneServerOnSqlite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoServersOnPostgres)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
