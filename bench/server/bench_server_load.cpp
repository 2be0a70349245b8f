// Load test: simulated devices, each from its own loopback address, against this build of the server and, side by
// side, a baseline build named by BRIXEL_BASELINE_SERVER: one server on SQLite, two on one durable PostgreSQL.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "RewardServerProcess.h"
#include "reward/transport/QivCipher.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::PostgresCluster;
using testing_support::RewardServerProcess;

// Each run reports requests per second, median and 99th-percentile latency, and fails when any device ends
// with more accepted value than its balance. Bounded in count: every device makes `rounds` rounds of three
// requests, each with a 10 s time-out.
constexpr int devices = 64;
constexpr int rounds = 100;
constexpr double balance = 16, itemValue = 5;  // three redeems fit each balance, never a fourth

// Requests per second of the baseline's last run, by back end, for the ratio the current build's next run reports.
std::map<std::string, double> baselineRates;

// What a device asks for in each round.
enum Kind { config, time, redeem, kinds };
constexpr const char* kindNames[kinds] = {"config", "time", "redeem"};

struct Totals {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    std::vector<double> latenciesOf[kinds];
    int failures = 0;
    int overspent = 0;  // devices with more accepted value than their balance
};

double timed(Totals& totals, Kind kind, const std::function<bool()>& request) {
    const auto start = Clock::now();
    const bool ok = request();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::lock_guard lock(totals.mutex);
    totals.latenciesMs.push_back(ms);
    totals.latenciesOf[kind].push_back(ms);
    if (!ok) ++totals.failures;
    return ms;
}

void device(int index, const std::string& host, Totals& totals, std::latch& start) {
    const auto cipher = QivNS::QivCipher::Create(RewardServerProcess::key);
    httplib::Client client(host);
    // Its own address, as a phone would be; the server may limit connections per address.
    client.set_interface("127.0.1." + std::to_string(index + 1));
    client.set_read_timeout(10, 0);
    client.set_connection_timeout(10, 0);
    const std::string id = "load-device-" + std::to_string(index) + "-" + std::to_string(::getpid());
    const std::string fields =
        nlohmann::json{{"gameId", "brixel"}, {"deviceId", id}, {"system", "android"}}.dump();
    double accepted = 0;
    start.arrive_and_wait();
    for (int round = 0; round < rounds; ++round) {
        timed(totals, config, [&] {
            const auto answer = client.Post("/mulitConfigV2_1", cipher->Encrypt(fields), "text/plain");
            return answer && answer->status == 200;
        });
        timed(totals, time, [&] {
            const auto answer = client.Get("/timestamp");
            return answer && answer->status == 200;
        });
        timed(totals, redeem, [&] {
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

// Runs the load once; `backend` and `baseline` name the run for the ratio of current to baseline.
void runLoad(benchmark::State& state, const std::vector<const RewardServerProcess*>& servers,
             const std::string& backend, bool baseline) {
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
        const auto percentile = [](std::vector<double>& latencies, double p) {
            std::sort(latencies.begin(), latencies.end());
            return latencies[static_cast<size_t>(p * static_cast<double>(latencies.size() - 1))];
        };
        const double rate = static_cast<double>(totals.latenciesMs.size()) / seconds;
        state.counters["requests_per_s"] = rate;
        state.counters["median_ms"] = percentile(totals.latenciesMs, 0.5);
        state.counters["p99_ms"] = percentile(totals.latenciesMs, 0.99);
        for (int kind = 0; kind < kinds; ++kind)
            state.counters[std::string(kindNames[kind]) + "_p99_ms"] = percentile(totals.latenciesOf[kind], 0.99);
        state.counters["failed"] = totals.failures;
        state.counters["overspent_devices"] = totals.overspent;
        if (baseline)
            baselineRates[backend] = rate;
        else if (const auto it = baselineRates.find(backend); it != baselineRates.end())
            state.counters["x_baseline"] = rate / it->second;
        if (totals.overspent > 0) state.SkipWithError("a device was accepted more than its balance");
    }
}

void Sqlite(benchmark::State& state, const std::string& program, bool baseline) {
    const auto file = std::filesystem::temp_directory_path() / ("load_" + std::to_string(::getpid()) + ".db");
    {
        RewardServerProcess server{{"--db", file.string()}, {program}};
        runLoad(state, {&server}, "sqlite", baseline);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

// The test command's cluster runs without fsync; load figures need one that writes as production does.
PostgresCluster& durableCluster() {
    static const auto cluster = PostgresCluster::StartOwn(PostgresCluster::Durability::durable);
    return *cluster;
}

void DurablePostgres(benchmark::State& state, const std::string& program, bool baseline) {
    auto& cluster = durableCluster();
    const std::string db = cluster.NewDatabase();
    if (db.empty()) {
        state.SkipWithError(("PostgreSQL is not available: " + cluster.error()).c_str());
        return;
    }
    RewardServerProcess first{{"--db", db}, {program}}, second{{"--db", db}, {program}};
    runLoad(state, {&first, &second}, "postgresql", baseline);
}

// On each back end the builds take turns, baseline first, so each ratio compares runs a few seconds apart on a
// machine whose load may change: `pairs` turns each.
constexpr int pairs = 3;

[[maybe_unused]] const bool registered = [] {
    const char* baseline = std::getenv("BRIXEL_BASELINE_SERVER");
    using Run = void (*)(benchmark::State&, const std::string&, bool);
    const auto add = [](const std::string& name, Run run, const std::string& program, bool isBaseline) {
        benchmark::RegisterBenchmark(name.c_str(), run, program, isBaseline)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    for (const auto& [name, run] : {std::pair<const char*, Run>{"OneServerOnSqlite", Sqlite},
                                    std::pair<const char*, Run>{"TwoServersOnDurablePostgres", DurablePostgres}}) {
        if (!baseline || !*baseline) {
            add(std::string(name) + "/current", run, BRIXEL_REWARD_SERVER_PATH, false);
            continue;
        }
        for (int turn = 1; turn <= pairs; ++turn) {
            add(std::string(name) + "/baseline/" + std::to_string(turn), run, baseline, true);
            add(std::string(name) + "/current/" + std::to_string(turn), run, BRIXEL_REWARD_SERVER_PATH, false);
        }
    }
    return true;
}();

}  // namespace
