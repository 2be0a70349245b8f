// Overlapping redeems of one device sent to two server processes on one database, on both back ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

#include "InProcessServer.h"
#include "RewardServerProcess.h"
#include "StorageBackends.h"

namespace {

using testing_support::RewardServerProcess;

class LedgerConcurrency : public testing::TestWithParam<std::string> {};

TEST_P(LedgerConcurrency, TwoProcessesNeverAcceptMoreThanTheBalanceCovers) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ledger_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    const std::string db = testing_support::NewDatabaseText(GetParam(), file.string());
    ASSERT_FALSE(db.empty());
    // Each decision holds its transaction open a while, so unordered decisions would overlap for certain. Every
    // request comes from this one address, so its bound is raised above the requests sent at once.
    const std::vector<std::string> args = {"--db", db, "--hold-ledger", "20", "--connections-per-client", "64"};
    RewardServerProcess first{args}, second{args};
    ASSERT_TRUE(first.running() && second.running());

    // Each device reports a balance of 16 to every request for an item worth 5: three fit, never a fourth.
    // A first request, already deducted by the game, gives each device its ledger before the race.
    constexpr int devices = 4, requestsPerDevice = 12;
    std::string deducted[devices];
    for (int d = 0; d < devices; ++d) {
        httplib::Client client(first.host());
        deducted[d] = "," + testing_support::redeemThrough(client, "device-" + std::to_string(d), 5, 21);
        ASSERT_GT(deducted[d].size(), 1u);
    }
    std::atomic<int> accepted[devices] = {};
    std::latch start{devices * requestsPerDevice};
    std::vector<std::thread> senders;
    for (int d = 0; d < devices; ++d)
        for (int r = 0; r < requestsPerDevice; ++r)
            senders.emplace_back([&, d, r] {
                httplib::Client client((r % 2 ? first : second).host());
                client.set_read_timeout(20, 0);
                start.arrive_and_wait();
                if (!testing_support::redeemThrough(client, "device-" + std::to_string(d), 5, 16,
                                                    "who" + std::to_string(d) + "@example.com", "{}", deducted[d])
                         .empty())
                    ++accepted[d];
            });
    for (auto& sender : senders) sender.join();
    for (int d = 0; d < devices; ++d) EXPECT_EQ(accepted[d], 3) << "device " << d;
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

INSTANTIATE_TEST_SUITE_P(Storage, LedgerConcurrency, testing::Values("sqlite", "postgresql"),
                         testing_support::BackendName);

}  // namespace
