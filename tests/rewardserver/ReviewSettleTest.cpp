// Operator decisions and expiry as the game's settle path reports them, across restarts of the game.
#include <gtest/gtest.h>

#include "InProcessServer.h"
#include "QivAppRun.h"

namespace {

using testing_support::InProcessServer;
using testing_support::QivAppRun;

// Drives the real game-side API against an in-process server to check that a review's outcome
// changes the game's balance exactly once. The test redeems three items under one server and
// decides two of them after the game's last settle. It then starts a second server on the same
// database and runs the game twice from the same device folder. That folder and the database file
// are all that carries over between the two halves.
struct Redeemed {
    std::string reviewId;
    bool failed = false;
};

void redeemTier0(QivAppRun& run, Redeemed& outcome) {
    const auto item = QivNS::QivApi::GetQivItemByIndex("PayPal", 0);  // worth 5
    ASSERT_TRUE(item);
    QivNS::QivApi::SendReviewByItem(
        "player@example.com", "paypal-account", *item,
        [&outcome](const std::string& id, std::int64_t) { outcome.reviewId = id; },
        [&outcome](long, const std::string&) { outcome.failed = true; });
    // Either callback ends the wait. A failure leaves the id empty, so the next assertion reports
    // it.
    ASSERT_TRUE(run.runUntil([&] { return !outcome.reviewId.empty() || outcome.failed; }));
    ASSERT_FALSE(outcome.reviewId.empty());
}

void open(QivAppRun& run) {
    ASSERT_TRUE(run.start().finished);
    ASSERT_EQ(QivNS::QivApi::GetQivStatus(), QivNS::QivStatus::QIV_OPEN);
    ASSERT_TRUE(run.settle());
}

TEST(ReviewSettle, DecisionsAndExpiryReachTheGameOnceEach) {
    testing_support::TestDevice device;
    const std::string db = (device.folder / "server.db").string();
    Redeemed paid, refused, forgotten;
    {
        InProcessServer server{testing_support::serverOptions(db), ""};
        QivAppRun run{device.folder, server.host(), {"", testing_support::testKey}};
        open(run);
        QivNS::QivApi::AddCashWithType(QivNS::CoinRuleType::Fixed, "PayPal", 16);
        redeemTier0(run, paid);
        redeemTier0(run, refused);
        redeemTier0(run, forgotten);
        // 16 added, less three redeems of 5, leaves 1.
        ASSERT_EQ(QivNS::QivApi::GetCash("PayPal"), 1);
        run.prefs.flush();
        EXPECT_EQ(server.server.reviews().Approve(paid.reviewId, "TX-1"),
                  rewardserver::ReviewStore::Outcome::changed);
        EXPECT_EQ(server.server.reviews().Reject(refused.reviewId, "account closed"),
                  rewardserver::ReviewStore::Outcome::changed);
    }
    auto expiring = testing_support::serverOptions(db);
    // One second, written as a fraction of a day. The 2.1 s sleep puts the request clearly past
    // it.
    expiring.expireDays = 1.0 / 86400;  // the request still pending is older than a second
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    InProcessServer server{expiring, ""};
    // The second start sees the same decisions again. A refund credited twice would show as more
    // than 11.
    for (int start = 0; start < 2; ++start) {
        QivAppRun restart{device.folder, server.host(), {"", testing_support::testKey}};
        open(restart);
        EXPECT_EQ(QivNS::QivApi::GetCash("PayPal"), 11) << "start " << start;  // 1 + 5 rejected + 5 expired
        restart.prefs.flush();
    }
    EXPECT_EQ(server.server.reviews().Find(forgotten.reviewId)->state, "expired");
    EXPECT_EQ(server.server.reviews().Find(paid.reviewId)->state, "approved");
}

}  // namespace
