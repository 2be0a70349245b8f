// Redeems that overlap, lose their answer or lose their local write, and how settling at start repairs them;
// against brixel-reward-server on loopback.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "QivAppRun.h"
#include "RewardServerProcess.h"

namespace QivNS {
namespace {

using testing_support::QivAppRun;
using testing_support::RewardServerProcess;
using Device = testing_support::TestDevice;

struct Redeem {
    std::string reviewId;
    long code = 0;
    std::string message;
    bool answered() const { return !reviewId.empty() || !message.empty(); }
};

// Submits through the facade; the outcome fills in when the callbacks run.
void submit(Redeem& outcome, const std::optional<QivItem>& item) {
    ASSERT_TRUE(item);
    QivApi::SendReviewByItem(
        "player@example.com", "paypal-account", *item,
        [&outcome](const std::string& id, std::int64_t) { outcome.reviewId = id; },
        [&outcome](long code, const std::string& message) { outcome.code = code, outcome.message = message; });
}

void submitAll(Redeem& outcome, const std::string& currency) {
    QivApi::SendReviewWithAllAmount(
        "player@example.com", "paypal-account", currency,
        [&outcome](const std::string& id, std::int64_t) { outcome.reviewId = id; },
        [&outcome](long code, const std::string& message) { outcome.code = code, outcome.message = message; });
}

std::string reviewIds(QivAppRun& run) { return run.sdk->store().GetString(QivAchievementManager::REVIEW_ID, ""); }

// Opens the module and waits until its start-up settle has answered too.
void open(QivAppRun& run) {
    ASSERT_TRUE(run.start().finished);
    ASSERT_EQ(QivApi::GetQivStatus(), QivStatus::QIV_OPEN);
    ASSERT_TRUE(run.settle());
}

TEST(QivSettle, OverlappingRedeemsOfOneCurrencyCannotSpendTheBalanceTwice) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    Device device;
    QivAppRun run{device.folder, server.host()};
    open(run);
    QivApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 7);
    QivApi::AddCashWithType(CoinRuleType::Fixed, "Amazon", 10);

    Redeem tier, all, otherCurrency;
    submit(tier, QivApi::GetQivItemByIndex("PayPal", 0));  // worth 5
    submitAll(all, "PayPal");                                // in the same frame
    submit(otherCurrency, QivApi::GetQivItemByIndex("Amazon", 0));
    EXPECT_EQ(all.code, QivCallbackManager::inFlightCode);  // refused at once, before any server call
    EXPECT_EQ(all.message, QivCallbackManager::inFlightMessage);
    ASSERT_TRUE(run.runUntil([&] { return tier.answered() && otherCurrency.answered(); }));
    EXPECT_FALSE(tier.reviewId.empty()) << tier.message;
    EXPECT_FALSE(otherCurrency.reviewId.empty()) << otherCurrency.message;
    EXPECT_EQ(QivApi::GetCash("PayPal"), 2);

    // Once answered, the rest of the balance can be redeemed: the server sees the first id in "review_ids".
    Redeem rest;
    submitAll(rest, "PayPal");
    ASSERT_TRUE(run.runUntil([&] { return rest.answered(); }));
    EXPECT_FALSE(rest.reviewId.empty()) << rest.message;
    EXPECT_EQ(QivApi::GetCash("PayPal"), 0);
    for (const std::string& id : {tier.reviewId, otherCurrency.reviewId, rest.reviewId})
        EXPECT_TRUE(run.sdk->achievementManager().HoldsReviewID(id)) << id;
}

TEST(QivSettle, AnAcceptedRedeemWhoseAnswerTimesOutIsDeductedOnceAndSurvivesARestart) {
    RewardServerProcess server{{"--hold-submit", "2500"}};
    ASSERT_TRUE(server.running());
    Device device;
    std::string lostId;
    {
        QivAppRun run{device.folder, server.host(), {"", RewardServerProcess::key, 1.0}};
        open(run);
        QivApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 7);
        Redeem lost;
        submit(lost, QivApi::GetQivItemByIndex("PayPal", 0));
        ASSERT_TRUE(run.runUntil([&] { return lost.answered(); }));
        EXPECT_TRUE(lost.reviewId.empty());
        EXPECT_EQ(lost.code, 0);  // no HTTP answer
        // The settle that follows a lost answer finds the accepted request and deducts it.
        ASSERT_TRUE(run.runUntil([&] { return QivApi::GetCash("PayPal") == 2; }));
        lostId = reviewIds(run).substr(1);
        EXPECT_FALSE(lostId.empty());
        EXPECT_EQ(run.uploads.back(), "qiv_settle");
        run.prefs.flush();
    }
    QivAppRun restart{device.folder, server.host()};
    open(restart);
    EXPECT_EQ(QivApi::GetCash("PayPal"), 2);  // settled once, not again
    EXPECT_EQ(reviewIds(restart), "," + lostId);
}

TEST(QivSettle, AKillRightAfterAnAcceptedAnswerIsRepairedOnTheNextStart) {
    Device device;
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    {
        QivAppRun before{device.folder, server.host()};
        QivApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 7);
        before.sdk->store().Save();
        before.prefs.flush();
    }
    std::string output, errors;
    const int status = testing_support::RunToEnd(BRIXEL_QIV_REDEEM_THEN_DIE_PATH,
                                                 {device.folder.string(), server.host()}, output, errors);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status << " " << errors;
    ASSERT_TRUE(output.starts_with("accepted ")) << output;
    const std::string reviewId = output.substr(9, output.size() - 10);

    QivAppRun restart{device.folder, server.host()};
    open(restart);
    EXPECT_EQ(QivApi::GetCash("PayPal"), 2);
    EXPECT_EQ(reviewIds(restart), "," + reviewId);
}

TEST(QivSettle, RejectedAndExpiredRequestsAreRefundedOnceAcrossRestarts) {
    Device device;
    const std::string db = (device.folder / "server.db").string();
    RewardServerProcess server{{"--db", db}};
    ASSERT_TRUE(server.running());
    Redeem first, second;
    {
        QivAppRun run{device.folder, server.host()};
        open(run);
        QivApi::AddCashWithType(CoinRuleType::Fixed, "PayPal", 12);
        submit(first, QivApi::GetQivItemByIndex("PayPal", 0));
        ASSERT_TRUE(run.runUntil([&] { return first.answered(); }));
        submit(second, QivApi::GetQivItemByIndex("PayPal", 0));
        ASSERT_TRUE(run.runUntil([&] { return second.answered(); }));
        ASSERT_EQ(QivApi::GetCash("PayPal"), 2);
        run.prefs.flush();
    }
    std::string errors;
    EXPECT_EQ(RewardServerProcess::SetState(db, first.reviewId, "rejected", errors), 0)
        << errors;
    EXPECT_EQ(RewardServerProcess::SetState(db, second.reviewId, "expired", errors), 0)
        << errors;
    EXPECT_EQ(RewardServerProcess::SetState(db, "R-none", "rejected", errors), 1);

    for (int start = 0; start < 2; ++start) {
        QivAppRun restart{device.folder, server.host()};
        open(restart);
        EXPECT_EQ(QivApi::GetCash("PayPal"), 12) << "start " << start;
        restart.prefs.flush();
    }
}

TEST(QivSettle, ReactsToEachListedStateOnce) {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    QivAchievementManager keeper{store};
    keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", 20);
    keeper.DeductAcceptedReview("R1", "PayPal", 5);  // held: its answer arrived
    using State = QivReviewState::State;
    const QivSettleAnswer answer{{{"R1", "PayPal $5", "PayPal", 5, State::approved, ""},
                                  {"R2", "PayPal $5", "PayPal", 5, State::pending, ""},     // answer lost: deduct
                                  {"R3", "AllAmount", "PayPal", 3, State::rejected, ""},    // never held: nothing back
                                  {"R1", "PayPal $5", "PayPal", 5, State::expired, ""},     // held: refund
                                  {"R4", "PayPal $5", "PayPal", 5, State::pending, "q1"}},  // has an id: not this rule
                                 0, false};
    const engine::Logger log{"test"};
    EXPECT_EQ(QivSettlement::React(keeper, answer, log), 3);
    EXPECT_EQ(keeper.GetCash("PayPal"), 15);  // 20 - 5 - 5 + 5
    EXPECT_EQ(QivSettlement::React(keeper, answer, log), 0);
    EXPECT_EQ(keeper.GetCash("PayPal"), 15);
    // A late accepted answer for a request already closed does not deduct it.
    EXPECT_FALSE(keeper.DeductAcceptedReview("R3", "PayPal", 3));
    EXPECT_EQ(keeper.GetCash("PayPal"), 15);
}

// Entries with a request id: this save's requests move once each, another save's are left alone, a waiting request
// the server does not list is asked for again, and a server without request ids gives waiting requests up.
TEST(QivSettle, OnlyThisSavesRequestsAreActedOnAndEachOnce) {
    Device device;
    QivAppRun run{device.folder, "http://127.0.0.1:1"};
    QivRedeemTracker& tracker = run.sdk->redeemTracker();
    QivAchievementManager& keeper = run.sdk->achievementManager();
    keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", 20);
    const auto put = [&](const char* id, QivRedeemRequest::State state, double value, const char* reviewId = "") {
        QivRedeemRequest request;
        request.requestId = id;
        request.currency = "PayPal";
        request.itemValue = value;
        request.state = state;
        request.reviewId = reviewId;
        if (std::string(id) == "q-exchange") request.credit = QivRedeemCredit{"BTC", 0.001, CoinRuleType::Fixed};
        tracker.book().Put(request);
    };
    using State = QivRedeemRequest::State;
    put("q-lost", State::waiting, 5);
    put("q-exchange", State::sending, 2);
    put("q-held", State::accepted, 5, "R-held");
    keeper.DeductAcceptedReview("R-held", "PayPal", 5);  // its answer arrived: 15
    put("q-unlisted", State::waiting, 1);
    using Entry = QivReviewState::State;
    const QivSettleAnswer answer{{{"R-lost", "PayPal $5", "PayPal", 5, Entry::pending, "q-lost"},
                                  {"R-exchange", "PayPal $2", "PayPal", 2, Entry::approved, "q-exchange"},
                                  {"R-held", "PayPal $5", "PayPal", 5, Entry::rejected, "q-held"},
                                  {"R-other", "PayPal $7", "PayPal", 7, Entry::approved, "q-of-another-save"}},
                                 0, true};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(run.sdk->settlement().Reconcile(answer), round == 0 ? 3 : 0);
        EXPECT_DOUBLE_EQ(keeper.GetCash("PayPal"), 13);  // 15 - 5 - 2 + 5; another save's 7 is not this one's
        EXPECT_DOUBLE_EQ(keeper.GetCash("BTC"), 0.001);  // the exchange's credit, once
        EXPECT_EQ(tracker.book().Find("q-lost")->state, State::accepted);
        EXPECT_EQ(tracker.book().Find("q-held")->state, State::refunded);
        EXPECT_TRUE(run.sdk->callbackManager().Posting("q-unlisted")) << "asked for again under its own id";
    }
    // The exchange's PayPal request is refunded later: its bitcoin goes with it.
    const QivSettleAnswer rejected{{{"R-exchange", "PayPal $2", "PayPal", 2, Entry::rejected, "q-exchange"}}, 0, true};
    EXPECT_EQ(run.sdk->settlement().Reconcile(rejected), 1);
    EXPECT_DOUBLE_EQ(keeper.GetCash("PayPal"), 15);
    EXPECT_DOUBLE_EQ(keeper.GetCash("BTC"), 0);

    // A server that keeps no request ids cannot say what became of a waiting request: it is given up.
    ASSERT_TRUE(run.settle());
    put("q-old-server", State::waiting, 1);
    EXPECT_EQ(run.sdk->settlement().Reconcile(QivSettleAnswer{{}, 0, false}), 2);  // q-unlisted too: its resubmit failed
    EXPECT_EQ(tracker.book().Find("q-old-server")->state, State::refused);
    EXPECT_DOUBLE_EQ(keeper.GetCash("PayPal"), 15);
}

}  // namespace
}  // namespace QivNS
