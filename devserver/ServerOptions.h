// Command line and environment of the reference reward server.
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
    std::string dbFile = ":memory:";
    double btcPriceUsd = 30000;
    std::optional<long long> fixedTimeMs;  // pin the server clock (ms since 1970)
    bool errorPage = false;  // answer configuration requests with an HTML error page
    int holdSubmitMs = 0;    // keep each accepted redeem answer back this long (tests of a lost answer)
    // Set a stored request's state in --db and exit instead of serving (tests, until an operator review exists).
    std::optional<std::pair<std::string, std::string>> setState;  // review id, state

    // nullopt after printing the reason to `error`; the key falls back to BRIXEL_REWARD_KEY.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace rewardserver
