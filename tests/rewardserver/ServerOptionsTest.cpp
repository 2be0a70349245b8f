// Command line of brixel-reward-server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "rewardserver/ServerOptions.h"

namespace rewardserver {
namespace {

TEST(ServerOptions, ReadsEveryOption) {
    ::unsetenv("BRIXEL_REWARD_KEY");
    std::string error;
    ::setenv("BRIXEL_ADMIN_TOKEN", "operator-token-0123456789-abcdefghij", 1);
    const auto options = ServerOptions::Parse({"--port", "8080", "--key", "0123456789abcdef", "--config", "c.json",
                                               "--db", "postgresql://reward@db.internal/brixel", "--btc-price",
                                               "42000.5", "--fixed-time", "1600000000123", "--hold-submit", "2500",
                                               "--expire-days", "14", "--admin-port", "8081", "--flag-awards-per-day",
                                               "50", "--hold-ledger", "20", "--config-confirm", "--shortest-video",
                                               "20", "--flag-requests-per-hour", "3", "--refuse-above", "2.5",
                                               "--operators", "ops.txt", "--economy-binary",
                                               "/opt/brixel/brixel-economy", "--projection-players", "2000",
                                               "--projection-threads", "2", "--projection-seconds", "30",
                                               "--projection-memory-mb", "0", "--connections-per-client", "3",
                                               "--trusted-proxy", "::0001"},
                                              error);
    ::unsetenv("BRIXEL_ADMIN_TOKEN");
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->host, "127.0.0.1");
    EXPECT_EQ(options->port, 8080);
    EXPECT_EQ(options->configFile, "c.json");
    EXPECT_EQ(options->dbFile, "postgresql://reward@db.internal/brixel");
    EXPECT_TRUE(options->configGiven);
    EXPECT_EQ(options->expireDays, 14);
    EXPECT_EQ(options->adminPort, 8081);
    EXPECT_EQ(options->adminToken, "operator-token-0123456789-abcdefghij");
    EXPECT_EQ(options->awardsPerDay, 50);
    EXPECT_EQ(options->holdLedgerMs, 20);
    EXPECT_EQ(options->btcPriceUsd, 42000.5);
    EXPECT_EQ(options->fixedTimeMs, 1600000000123LL);
    EXPECT_EQ(options->holdSubmitMs, 2500);
    EXPECT_TRUE(options->configConfirm);
    EXPECT_EQ(options->shortestVideoSeconds, 20);
    EXPECT_EQ(options->requestsPerHour, 3);
    EXPECT_EQ(options->refuseFactor, 2.5);
    EXPECT_EQ(options->operatorsFile, "ops.txt");
    EXPECT_EQ(options->economyBinary, "/opt/brixel/brixel-economy");
    EXPECT_EQ(options->projectionPlayers, 2000);
    EXPECT_EQ(options->projectionThreads, 2);
    EXPECT_EQ(options->projectionSeconds, 30);
    EXPECT_EQ(options->projectionMemoryMb, 0);
    EXPECT_EQ(options->connectionsPerClient, 3);
    EXPECT_EQ(options->trustedProxy, "::1");  // as the server writes a peer's address
    EXPECT_FALSE(options->setState);
}

TEST(ServerOptions, ClientsAreBoundToEightConnectionsAndNoProxyIsTrusted) {
    ::unsetenv("BRIXEL_REWARD_KEY");
    std::string error;
    const auto options = ServerOptions::Parse({"--port", "0", "--key", "0123456789abcdef", "--db", ":memory:"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->connectionsPerClient, 8);
    EXPECT_EQ(options->trustedProxy, "");
}

TEST(ServerOptions, SetStateNeedsOnlyTheDatabaseAndForAnApprovalItsPayoutReference) {
    ::unsetenv("BRIXEL_REWARD_KEY");
    std::string error;
    const auto options = ServerOptions::Parse({"--db", "r.db", "--set-state", "R1", "rejected"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->setState, (std::pair<std::string, std::string>{"R1", "rejected"}));
    const auto approval =
        ServerOptions::Parse({"--db", "r.db", "--set-state", "R1", "approved", "--payout-reference", "TX-9"}, error);
    ASSERT_TRUE(approval) << error;
    EXPECT_EQ(approval->payoutReference, "TX-9");
}

TEST(ServerOptions, VersionNeedsNothingElse) {
    std::string error;
    const auto options = ServerOptions::Parse({"--version"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->version);
}

TEST(ServerOptions, TheConsoleNeedsAStrongTokenOrStaysOff) {
    ::unsetenv("BRIXEL_REWARD_KEY");
    std::string error;
    ::unsetenv("BRIXEL_ADMIN_TOKEN");
    const std::vector<std::string> args = {"--port", "0", "--key", "0123456789abcdef", "--db", ":memory:", "--admin-port", "0"};
    const auto off = ServerOptions::Parse(args, error);
    ASSERT_TRUE(off) << error;  // served without a console
    EXPECT_TRUE(off->adminToken.empty());
    struct Case {
        std::string token;
        bool served;
    };
    const Case cases[] = {
        {"0123456789abcdef0123456789abcde", false},   // 31 characters
        {std::string(64, 'x'), false},                // one character
        {"abcdefgabcdefgabcdefgabcdefgabcdefg", false},  // 7 different ones
        {"abcdefghabcdefghabcdefghabcdefgh", true},   // 32 characters, 8 different
    };
    for (const Case& c : cases) {
        ::setenv("BRIXEL_ADMIN_TOKEN", c.token.c_str(), 1);
        EXPECT_EQ(ServerOptions::Parse(args, error).has_value(), c.served) << c.token;
        if (!c.served) {
            EXPECT_EQ(error, "BRIXEL_ADMIN_TOKEN must be at least 32 characters, at least 8 of them different "
                             "(openssl rand -hex 32 makes one)");
        }
    }
    ::unsetenv("BRIXEL_ADMIN_TOKEN");
    ::setenv("BRIXEL_METRICS_TOKEN", std::string(31, 'm').c_str(), 1);
    EXPECT_FALSE(ServerOptions::Parse(
        {"--port", "0", "--key", "0123456789abcdef", "--db", ":memory:", "--admin-port", "0"}, error));
    EXPECT_EQ(error, "BRIXEL_METRICS_TOKEN must be at least 32 characters, at least 8 of them different "
                     "(openssl rand -hex 32 makes one)");
    ::unsetenv("BRIXEL_METRICS_TOKEN");
}

TEST(ServerOptions, TakesTheKeyFromTheEnvironment) {
    ::setenv("BRIXEL_REWARD_KEY", "fedcba9876543210", 1);
    std::string error;
    const auto options = ServerOptions::Parse({"--port", "0", "--db", ":memory:"}, error);
    ::unsetenv("BRIXEL_REWARD_KEY");
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->key, "fedcba9876543210");
}

TEST(ServerOptions, RefusesBadCommandLines) {
    ::unsetenv("BRIXEL_REWARD_KEY");
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--port", "0", "--key", "short"}, "the key must be exactly 16 bytes (ASCII characters), in --key or BRIXEL_REWARD_KEY"},
        {{"--port", "0"}, "the key must be exactly 16 bytes (ASCII characters), in --key or BRIXEL_REWARD_KEY"},
        {{"--port", "0", "--key", "0123456789abcdef"},
         "--db is required: an SQLite file, a postgresql:// URI, or :memory: for a store that is lost when the "
         "server stops"},
        {{"--db", "r.db", "--set-state", "R1", "approved"},
         "--set-state approved needs --payout-reference REF (at most 500 bytes), as an approval in the console does"},
        {{"--db", "r.db", "--set-state", "R1", "approved", "--payout-reference", std::string(501, 'x')},
         "--set-state approved needs --payout-reference REF (at most 500 bytes), as an approval in the console does"},
        {{"--db", "r.db", "--set-state", "R1", "rejected", "--payout-reference", "TX"},
         "--payout-reference goes only with --set-state ID approved"},
        {{"--port", "0", "--key", "0123456789abcdef", "--db", ":memory:", "--payout-reference", "TX"},
         "--payout-reference goes only with --set-state ID approved"},
        {{"--set-state", "R1", "rejected", "--db", ":memory:"}, "--set-state needs the --db file of the server"},
        {{"--key", "0123456789abcdef"}, "--port is required (0 picks a free port)"},
        {{"--port", "70000", "--key", "0123456789abcdef"}, "--port needs a number from 0 to 65535"},
        {{"--port", "0", "--key", "0123456789abcdef", "--btc-price", "-1"}, "--btc-price needs a positive number"},
        {{"--port", "0", "--key"}, "--key needs a value"},
        {{"--port", "0", "--verbose"}, "unknown option --verbose"},
        {{"--port", "0", "--key", "0123456789abcdef", "--hold-submit", "-5"}, "--hold-submit needs milliseconds from 0 to 60000"},
        {{"--db", "r.db", "--set-state", "R1"}, "--set-state needs a review id and a state"},
        {{"--set-state", "R1", "rejected"}, "--set-state needs the --db file of the server"},
        {{"--port", "0", "--key", "0123456789abcdef", "--expire-days", "-1"},
         "--expire-days needs a number of days from 0 to 3650"},
        {{"--port", "0", "--key", "0123456789abcdef", "--admin-port", "http"}, "--admin-port needs a number from 0 to 65535"},
        {{"--port", "0", "--key", "0123456789abcdef", "--shortest-video", "0"},
         "--shortest-video needs seconds from 1 to 86400"},
        {{"--port", "0", "--key", "0123456789abcdef", "--refuse-above", "-1"}, "--refuse-above needs a factor of 0 or more"},
        {{"--port", "0", "--key", "0123456789abcdef", "--flag-requests-per-hour", "x"},
         "--flag-requests-per-hour needs a number of 0 or more"},
        {{"--port", "0", "--key", "0123456789abcdef", "--projection-seconds", "0"},
         "--projection-seconds needs a number from 1 to 86400"},
        {{"--port", "0", "--key", "0123456789abcdef", "--projection-threads", "100"},
         "--projection-threads needs a number from 1 to 64"},
        {{"--port", "0", "--key", "0123456789abcdef", "--projection-memory-mb", "-1"},
         "--projection-memory-mb needs a number of 0 or more"},
        {{"--port", "0", "--key", "0123456789abcdef", "--connections-per-client", "0"},
         "--connections-per-client needs a number from 1 to 100000"},
        {{"--port", "0", "--key", "0123456789abcdef", "--trusted-proxy", "proxy.internal"},
         "--trusted-proxy needs an IPv4 or IPv6 address"},
        {{"--port", "0", "--key", "0123456789abcdef", "--trusted-proxy", "10.0.0.1/8"},
         "--trusted-proxy needs an IPv4 or IPv6 address"},
    };
    // However libpq would read it, a password in the URI is refused without being repeated.
    for (const char* uri : {"postgresql://reward:hunter2@db.internal/brixel",
                            "postgres://reward:hunter2%40x@db.internal:5432/brixel?sslmode=verify-full",
                            "postgresql://reward@db.internal/brixel?password=hunter2"}) {
        std::string error;
        EXPECT_FALSE(ServerOptions::Parse({"--port", "0", "--key", "0123456789abcdef", "--db", uri}, error)) << uri;
        EXPECT_EQ(error, "the --db URI holds a password; put it in PGPASSWORD or a pass file (PGPASSFILE, ~/.pgpass) "
                         "instead, which keeps it out of the process list");
        EXPECT_FALSE(ServerOptions::Parse({"--db", uri, "--set-state", "R1", "rejected"}, error)) << uri;
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ServerOptions::Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace rewardserver
