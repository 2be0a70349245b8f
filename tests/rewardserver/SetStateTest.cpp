// The executable's --set-state repair on both back ends: an approval needs its payout reference, keeps it as
// the console keeps it, and leaves a log line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "InProcessServer.h"
#include "RewardServerProcess.h"
#include "StorageBackends.h"

namespace {

using nlohmann::json;
using testing_support::RewardServerProcess;

class SetStateRepair : public testing::TestWithParam<std::string> {
  protected:
    void TearDown() override {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbFile.string() + suffix);
    }
    // The exit code, and the JSON log lines of `event` written on standard error.
    int run(const std::vector<std::string>& args, const std::string& event, std::vector<json>& lines) {
        std::string output, errors;
        const int status = testing_support::RunToEnd(BRIXEL_REWARD_SERVER_PATH, args, output, errors);
        std::istringstream text(errors);
        for (std::string line; std::getline(text, line);) {
            const json parsed = json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.value("event", "") == event) lines.push_back(parsed);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path dbFile =
        std::filesystem::temp_directory_path() / ("set_state_" + std::to_string(::getpid()) + ".db");
};

TEST_P(SetStateRepair, AnApprovalNeedsItsPayoutReferenceKeepsItAndIsLogged) {
    const std::string db = testing_support::NewDatabaseText(GetParam(), dbFile.string());
    ASSERT_FALSE(db.empty());
    std::string reviewId;
    {
        RewardServerProcess server{{"--db", db}};
        ASSERT_TRUE(server.running());
        httplib::Client client(server.host());
        reviewId = testing_support::redeemThrough(client, "device-1", 5, 7);
    }
    ASSERT_FALSE(reviewId.empty());

    std::vector<json> logged;
    EXPECT_EQ(run({"--db", db, "--set-state", reviewId, "approved"}, "set_state", logged), 2);
    EXPECT_TRUE(logged.empty()) << "refused before it touched the database";
    EXPECT_EQ(run({"--db", db, "--set-state", reviewId, "approved", "--payout-reference", "TX-repair-1"},
                  "set_state", logged),
              0);
    EXPECT_EQ(run({"--db", db, "--set-state", "R-none", "rejected"}, "set_state", logged), 1);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0]["reviewId"], reviewId);
    EXPECT_EQ(logged[0]["state"], "approved");
    EXPECT_EQ(logged[0]["outcome"], "changed");
    EXPECT_EQ(logged[1]["outcome"], "unknown");

    auto database = rewardserver::SqlDatabase::Open(db);
    rewardserver::ReviewStore reviews(*database, 0, [] { return 0LL; });
    const auto review = reviews.Find(reviewId);
    ASSERT_TRUE(review);
    EXPECT_EQ(review->state, "approved");
    EXPECT_EQ(review->payoutRef, "TX-repair-1");  // so the console counts it as paid
    const auto steps = reviews.StepsOf(reviewId);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().operatorName, rewardserver::ReviewStore::setStateOperator);
    EXPECT_EQ(steps.back().detail, "approved TX-repair-1");
}

BRIXEL_ON_EACH_BACKEND(SetStateRepair);

}  // namespace
