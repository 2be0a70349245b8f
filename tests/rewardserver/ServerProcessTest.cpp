// The executable: ready line, --help, refusals at start, health path, graceful stop on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "InProcessServer.h"
#include "RewardServerProcess.h"
#include "rewardserver/Schema.h"

namespace {

using testing_support::RewardServerProcess;

TEST(ServerProcess, PortZeroPrintsTheRealLoopbackPort) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    EXPECT_TRUE(std::regex_match(server.host(), std::regex(R"(http://127\.0\.0\.1:[1-9][0-9]*)")))
        << server.host();
}

TEST(ServerProcess, HelpListsEveryOption) {
    std::string output, errors;
    const int status = testing_support::RunToEnd(BRIXEL_REWARD_SERVER_PATH, {"--help"}, output, errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    for (const char* option :
         {"--port", "--key", "--config", "--config-confirm", "--db", "--host", "--expire-days", "--admin-port",
          "--operators", "--flag-awards-per-day", "--shortest-video", "--flag-requests-per-hour",
          "--refuse-above", "--btc-price", "--fixed-time", "--error-page", "--hold-submit",
          "--hold-ledger", "--economy-binary", "--projection-players", "--projection-threads",
          "--projection-seconds", "--projection-memory-mb", "--connections-per-client", "--trusted-proxy",
          "--set-state", "--payout-reference", "--help", "--version", ":memory:", "BRIXEL_REWARD_KEY",
          "BRIXEL_ADMIN_TOKEN", "BRIXEL_METRICS_TOKEN", "PGPASSWORD"})
        EXPECT_NE(output.find(option), std::string::npos) << option;
}

TEST(ServerProcess, VersionNamesTheServerAndItsSchema) {
    std::string output, errors;
    const int status = testing_support::RunToEnd(BRIXEL_REWARD_SERVER_PATH, {"--version"}, output, errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    EXPECT_EQ(output, std::string("brixel-reward-server ") + BRIXEL_VERSION + " (schema " +
                          std::to_string(rewardserver::Schema::currentVersion) + ")\n");
}

TEST(ServerProcess, RefusesWhatItCannotServeSafely) {
    const auto file =
        std::filesystem::temp_directory_path() / ("not_json_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << "<html>not a configuration</html>";
    const auto other =
        std::filesystem::temp_directory_path() / ("other_json_" + std::to_string(::getpid()) + ".json");
    std::ofstream(other) << R"({"isSuccess": true, "data": {"mulit_currency": "none"}})";
    const auto operators =
        std::filesystem::temp_directory_path() / ("operators_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(operators) << "# name and digest\nalice " << std::string(64, 'a') << "\nbob 0123-not-hex\n";
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* error;
    };
    const std::string key = RewardServerProcess::key;
    const Case cases[] = {
        {{"--port", "0", "--key", "0123456789", "--db", ":memory:"}, 2, "the key must be exactly 16 bytes (ASCII characters)"},
        {{"--port", "0", "--key", key}, 2, "--db is required"},
        {{"--port", "0", "--key", key, "--db", "postgresql://reward:0123456789@db.internal/brixel"}, 2, "PGPASSWORD"},
        {{"--port", "0", "--key", key, "--db", ":memory:", "--config", file.string()}, 1, "is not JSON"},
        {{"--port", "0", "--key", key, "--db", ":memory:", "--config", other.string()},
         1,
         "is not one the game can read"},
        {{"--port", "0", "--key", key, "--db", ":memory:", "--admin-port", "0", "--operators", operators.string()},
         2,
         "line 3: expected a name"},
        {{"--port", "0", "--key", key, "--db", "postgresql://nobody@/none?host=/nonexistent"},
         1,
         "cannot connect to PostgreSQL"},
    };
    for (const Case& c : cases) {
        std::string standardError;
        EXPECT_EQ(RewardServerProcess::RunToExit(c.args, standardError), c.exit) << c.error;
        EXPECT_NE(standardError.find(c.error), std::string::npos) << standardError;
        EXPECT_EQ(standardError.find("0123456789"), std::string::npos);  // a refused key or password is never echoed
    }
    for (const auto& made : {file, other, operators}) std::filesystem::remove(made);

    // A guessable operator token stops the server before it binds anything.
    ::setenv("BRIXEL_ADMIN_TOKEN", "abababababababababababababababababab", 1);
    std::string standardError;
    EXPECT_EQ(RewardServerProcess::RunToExit({"--port", "0", "--key", RewardServerProcess::key, "--db", ":memory:", "--admin-port", "0"},
                                             standardError),
              2);
    ::unsetenv("BRIXEL_ADMIN_TOKEN");
    EXPECT_NE(standardError.find("BRIXEL_ADMIN_TOKEN must be at least 32 characters, at least 8 of them different"),
              std::string::npos)
        << standardError;
}

TEST(ServerProcess, HealthAnswersAfterADatabaseRoundTrip) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    httplib::Client client(server.host());
    const auto answer = client.Get("/health");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const auto health = nlohmann::json::parse(answer->body);
    EXPECT_EQ(health["status"], "ok");
    EXPECT_EQ(health["storage"], "sqlite");
    EXPECT_EQ(health["configVersion"], 1);
}

TEST(ServerProcess, SigtermFinishesTheRequestInFlightThenExits) {
    // The server's own process, started here so that the test can signal it and read how it ended.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(BRIXEL_REWARD_SERVER_PATH, BRIXEL_REWARD_SERVER_PATH, "--port", "0", "--key",
              RewardServerProcess::key, "--db", ":memory:", "--hold-submit", "1500",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && read(out[0], &c, 1) == 1) line += c;
    ASSERT_TRUE(line.starts_with("listening on ")) << line;
    httplib::Client client(line.substr(13, line.size() - 14));
    client.set_read_timeout(10, 0);

    std::string reviewId;
    std::thread redeem([&] { reviewId = testing_support::redeemThrough(client, "device-1", 5, 7); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the answer is held for 1.5 s
    kill(pid, SIGTERM);
    redeem.join();
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    EXPECT_FALSE(reviewId.empty());  // answered in full although the stop came first
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // And nothing new is taken up once it has stopped.
    EXPECT_FALSE(client.Get("/timestamp"));
}

}  // namespace
