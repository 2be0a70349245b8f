// Command line and environment of the reward server.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rewardserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string key;
    std::string configFile;
    bool configGiven = false;         // --config on the command line, rather than the shipped document
    bool configConfirm = false;       // --config may close or change cash-out for players
    std::string dbFile;               // an SQLite file, ":memory:", or a postgresql:// URI; required
    double btcPriceUsd = 30000;
    std::optional<long long> fixedTimeMs;  // pin the server clock (ms since 1970)
    bool errorPage = false;                // answer configuration requests with an HTML error page
    int holdSubmitMs = 0;  // keep each accepted redeem answer back this long (tests of a lost answer)
    int holdConfigMs = 0;  // keep each configuration answer back this long (tests of a server slow to answer)
    int holdLedgerMs =
        0;  // keep each redeem's ledger transaction open this long (tests of overlapping redeems)
    double expireDays = 30;        // a request pending longer expires; 0: never
    std::optional<int> adminPort;  // the operator console, on loopback; 0 picks a free port
    std::string adminToken;        // from BRIXEL_ADMIN_TOKEN only
    std::string metricsToken;      // from BRIXEL_METRICS_TOKEN only: reads the console's /metrics, nothing else
    long long awardsPerDay =
        200;  // awards a device can collect per active day without a video (review flags)
    double shortestVideoSeconds = 15;  // no rewarded video pays sooner (review flags)
    long long requestsPerHour = 6;     // more redeem requests of one device in an hour are flagged; 0: never
    double refuseFactor = 0;           // refuse claims beyond this many times the flag's ceiling; 0: never
    std::string operatorsFile;         // names and token digests of the console's operators
    long long connectionsPerClient = 8;  // connections of one client address at once, on each port
    std::string trustedProxy;            // its connections name their client in X-Forwarded-For
    // The console's projections of a configuration: brixel-economy (empty: beside the server's binary) and
    // its limits.
    std::string economyBinary;
    int projectionPlayers = 10000;
    int projectionThreads = 4;
    int projectionSeconds = 120;
    long long projectionMemoryMb = 2048;
    bool help = false;
    bool version = false;
    // Set a stored request's state in --db and exit instead of serving (tests and repairs).
    std::optional<std::pair<std::string, std::string>> setState;  // review id, state
    std::string payoutReference;  // required with --set-state ID approved, as an approval in the console

    // nullopt after printing the reason to `error`; the key falls back to BRIXEL_REWARD_KEY.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace rewardserver
