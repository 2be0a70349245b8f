// The server's counters for monitoring, kept with relaxed atomics on the request path and written out in the
// Prometheus text format.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rewardserver/DeviceChecks.h"
#include "rewardserver/ReviewStore.h"

namespace rewardserver {

class ServerMetrics {
  public:
    enum class Port { game, console };
    enum class Decision { approved, rejected };
    using Pending = ReviewStore::PendingTotal;

    // Paths count under the route they matched (ids left out); any other path counts as "other", so no client
    // can add series.
    void CountRequest(Port port, std::string_view path, int status, double milliseconds);
    void CountDecision(Decision decision);
    void CountFlag(std::string_view flag);
    void CountDatabaseError();
    // A connection answered 503 before its request was read (waiting connections or one address's at their
    // bound).
    void CountRefusedUnread(Port port);

    // Every family; the pending ones only when `pending` was read (nullopt: the database did not answer).
    std::string Exposition(const std::optional<std::vector<Pending>>& pending, long long now) const;

    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> bucketBounds = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                            0.1,   0.25,   0.5,   1,    2.5,   5};
    static constexpr const char* contentType = "text/plain; version=0.0.4; charset=utf-8";

  private:
    static constexpr std::array<const char*, 7> gameRoutes = {
        "/mulitConfigV2_1",          "/submitV2_1", "/settleV2_1", "/withdrawV2_1", "/timestamp", "/health",
        "/v2/assets/bitcoin/markets"};
    static constexpr std::array<const char*, 20> consoleRoutes = {"/",
                                                                  "/api/requests",
                                                                  "/requests/{id}",
                                                                  "/requests/{id}/approve",
                                                                  "/requests/{id}/reject",
                                                                  "/config",
                                                                  "/config/candidate",
                                                                  "/config/candidate/{digest}",
                                                                  "/config/rollback",
                                                                  "/summary",
                                                                  "/export/requests.csv",
                                                                  "/export/requests.json",
                                                                  "/device",
                                                                  "/audit",
                                                                  "/login",
                                                                  "/logout",
                                                                  "/console.css",
                                                                  "/console.js",
                                                                  "/metrics",
                                                                  "other"};
    // The game's "other" too.
    static constexpr size_t routeCount = gameRoutes.size() + 1 + consoleRoutes.size();
    static constexpr std::array<int, 16> statuses = {200, 303, 400, 401, 403, 404, 405, 409,
                                                     411, 413, 414, 415, 429, 500, 503, 0};  // 0: any other
    static constexpr std::array<const char*, 5> flags = {
        DeviceChecks::earningsFlag, DeviceChecks::activeDayFlag, DeviceChecks::sharedPayoutFlag,
        DeviceChecks::requestRateFlag, DeviceChecks::claimFlag};

    struct Latency {
        // Not cumulative: summed when written.
        std::array<std::atomic<uint64_t>, bucketBounds.size()> buckets{};
        std::atomic<uint64_t> count{0};
        std::atomic<uint64_t> sumMicroseconds{0};
    };

    static size_t routeOf(Port port, std::string_view path);
    static size_t statusOf(int status);

    std::array<std::array<std::atomic<uint64_t>, statuses.size()>, routeCount> _requests{};
    std::array<Latency, routeCount> _latency{};
    std::array<std::atomic<uint64_t>, 2> _decisions{};
    std::array<std::atomic<uint64_t>, flags.size() + 1> _flags{};  // the last: a flag of another name
    std::atomic<uint64_t> _databaseErrors{0};
    std::array<std::atomic<uint64_t>, 2> _refusedUnread{};  // by Port
};

}  // namespace rewardserver
