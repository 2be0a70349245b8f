// Command line and environment of the reference reward server.
#pragma once

#include <optional>
#include <string>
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

    // nullopt after printing the reason to `error`; the key falls back to BRIXEL_REWARD_KEY.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace rewardserver
