// The redeem ledger and the review workflow on both back ends: held values, decisions taken once, expiry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "StorageBackends.h"
#include "rewardserver/ReviewStore.h"
#include "rewardserver/Schema.h"

namespace rewardserver {
namespace {

ReviewStore::Request paypal(double value, double amount, std::string reviewIds = "",
                            std::string device = "device-1") {
    return {"brixel", std::move(device), "PayPal", "PayPal $5",          value,
            amount,   "p@example.com",   "acct",   std::move(reviewIds), R"({"QIV_active_day":"3"})", ""};
}

class ReviewStoreTest : public testing_support::OnEachBackend {
  protected:
    void SetUp() override {
        database = openDatabase();
        ASSERT_TRUE(database);
        store = std::make_unique<ReviewStore>(*database, 7 * 86400, [this] { return now; });
    }
    long long now = 1'700'000'000;
    std::unique_ptr<SqlDatabase> database;
    std::unique_ptr<ReviewStore> store;
};

TEST_P(ReviewStoreTest, AcceptedRequestsHoldTheirValueUntilTheGameListsThem) {
    const auto first = store->Submit(paypal(5, 7));
    ASSERT_TRUE(first.accepted) << first.reason;
    // The overlap: the all-balance request reports 7 before the game knows of the first.
    EXPECT_EQ(store->Submit(paypal(7, 7)).reason, "the balance is already held by earlier requests");
    // The game deducted the first (balance 2) and lists its id: the rest is free, once.
    const auto rest = store->Submit(paypal(2, 2, "," + first.reviewId));
    EXPECT_TRUE(rest.accepted) << rest.reason;
    EXPECT_FALSE(store->Submit(paypal(2, 2, "," + first.reviewId)).accepted);
    // An id listed as part of a longer id does not count.
    EXPECT_FALSE(store->Submit(paypal(2, 2, "," + first.reviewId + "x," + rest.reviewId)).accepted);

    // A balance that covers several requests accepts each of them, then no more.
    EXPECT_TRUE(store->Submit(paypal(5, 12, "", "device-2")).accepted);
    EXPECT_TRUE(store->Submit(paypal(5, 12, "", "device-2")).accepted);
    EXPECT_FALSE(store->Submit(paypal(5, 12, "", "device-2")).accepted);
    // Other currencies keep their own ledger.
    auto amazon = paypal(5, 7);
    amazon.currency = "Amazon";
    EXPECT_TRUE(store->Submit(amazon).accepted);
    // Refusals before any ledger is read.
    EXPECT_EQ(store->Submit(paypal(5, 4.99, "", "device-3")).reason, "balance is below the item value");
    EXPECT_EQ(store->Submit(paypal(0, 3, "", "device-3")).reason, "nothing to redeem");
}

TEST_P(ReviewStoreTest, EachDecisionChangesAPendingRequestOnceAndRecordsItsStep) {
    const auto paid = store->Submit(paypal(5, 12));
    const auto refused = store->Submit(paypal(5, 12));
    ASSERT_TRUE(paid.accepted && refused.accepted);
    EXPECT_EQ(store->Approve(paid.reviewId, "PAYPAL-TX-1"), ReviewStore::Outcome::changed);
    EXPECT_EQ(store->Reject(refused.reviewId, "duplicate account"), ReviewStore::Outcome::changed);
    // A double submit, or the other decision after the first, does nothing more.
    EXPECT_EQ(store->Approve(paid.reviewId, "PAYPAL-TX-2"), ReviewStore::Outcome::unchanged);
    EXPECT_EQ(store->Reject(paid.reviewId, "late"), ReviewStore::Outcome::unchanged);
    EXPECT_EQ(store->Approve(refused.reviewId, "PAYPAL-TX-3"), ReviewStore::Outcome::unchanged);
    EXPECT_EQ(store->Approve("R-unknown", "x"), ReviewStore::Outcome::unknown);

    const auto shown = store->Find(paid.reviewId);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->state, "approved");
    EXPECT_EQ(shown->payoutRef, "PAYPAL-TX-1");
    EXPECT_EQ(shown->email, "p@example.com");
    EXPECT_EQ(shown->achievement, R"({"QIV_active_day":"3"})");
    EXPECT_EQ(store->Find(refused.reviewId)->reason, "duplicate account");
    const auto steps = store->StepsOf(paid.reviewId);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].step, "submitted");
    EXPECT_EQ(steps[1].step, "approved");
    EXPECT_EQ(steps[1].detail, "PAYPAL-TX-1");

    // The rejected value is free again; the approved one stays held.
    EXPECT_TRUE(store->Submit(paypal(7, 12)).accepted);
    EXPECT_FALSE(store->Submit(paypal(0.5, 12)).accepted);
}

TEST_P(ReviewStoreTest, PendingRequestsExpireAfterTheirTimeAndGiveTheirValueBack) {
    const auto old = store->Submit(paypal(5, 7));
    now += 3 * 86400;
    const auto recent = store->Submit(paypal(2, 7));
    ASSERT_TRUE(old.accepted && recent.accepted);
    now += 4 * 86400 + 1;  // the first is now more than seven days old
    const auto listed = store->RequestsOf("device-1");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].state, "expired");
    EXPECT_EQ(listed[1].state, "pending");
    // Expired, it can no longer be paid (and the approval says why), and its value is free for a new request.
    EXPECT_EQ(store->Approve(old.reviewId, "late"), ReviewStore::Outcome::expired);
    EXPECT_TRUE(store->Submit(paypal(5, 7)).accepted);
    EXPECT_EQ(store->StepsOf(old.reviewId).back().step, "expired");
}

TEST_P(ReviewStoreTest, ListsByStateCurrencyAndAge) {
    store->Submit(paypal(5, 7));
    auto amazon = paypal(5, 7);
    amazon.currency = "Amazon";
    now += 7200;
    const auto young = store->Submit(amazon);
    struct Case {
        ReviewStore::Filter filter;
        size_t count;
    };
    const Case cases[] = {
        {{"pending", "", 0, 500}, 2},       {{"pending", "Amazon", 0, 500}, 1}, {{"pending", "", 1, 500}, 1},
        {{"pending", "Amazon", 1, 500}, 0}, {{"approved", "", 0, 500}, 0},      {{"", "", 0, 1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store->List(c.filter).size(), c.count)
            << c.filter.state << " " << c.filter.currency << " " << c.filter.minAgeHours;
    EXPECT_EQ(store->List({"pending", "Amazon", 0, 500}).at(0).reviewId, young.reviewId);
}

TEST_P(ReviewStoreTest, KeepsHostileTextAsPlainValues) {
    ReviewStore::Request request = paypal(5, 7, "x' OR 1=1 --", "x'); DROP TABLE reviews; --");
    request.itemName = "' OR 1=1 -- ?1 $1";
    EXPECT_TRUE(store->Submit(request).accepted);
    EXPECT_EQ(store->Submit(request).reason, "the balance is already held by earlier requests");
    EXPECT_TRUE(store->Submit(paypal(5, 7)).accepted);
    EXPECT_EQ(store->Count(), 2);
    EXPECT_EQ(store->RequestsOf("x'); DROP TABLE reviews; --").at(0).itemName, "' OR 1=1 -- ?1 $1");
    EXPECT_EQ(store->List({"", "' OR ''='", 0, 500}).size(), 0u);
}

TEST_P(ReviewStoreTest, AKnownRequestIdGetsItsFirstReviewAndAWithdrawnRequestHoldsNothing) {
    auto request = paypal(5, 7);
    request.requestId = "q-1";
    const auto first = store->Submit(request);
    ASSERT_TRUE(first.accepted) << first.reason;
    // A resubmit of the same id, whatever it reports now, is the same review; another device's is its own.
    now += 60;
    request.amount = 0;
    const auto again = store->Submit(request);
    EXPECT_TRUE(again.accepted && again.repeated);
    EXPECT_EQ(again.reviewId, first.reviewId);
    EXPECT_EQ(again.createdAt, first.createdAt);
    auto other = paypal(5, 7, "", "device-2");
    other.requestId = "q-1";
    EXPECT_NE(store->Submit(other).reviewId, first.reviewId);
    EXPECT_EQ(store->RequestsOf("device-1").size(), 1u);
    EXPECT_EQ(store->RequestsOf("device-1")[0].requestId, "q-1");

    EXPECT_EQ(store->Withdraw("device-2", "q-unknown"), ReviewStore::Outcome::unknown);
    EXPECT_EQ(store->Withdraw("device-2", first.reviewId), ReviewStore::Outcome::unknown) << "by request id only";
    EXPECT_EQ(store->Withdraw("device-1", "q-1"), ReviewStore::Outcome::changed);
    EXPECT_EQ(store->Withdraw("device-1", "q-1"), ReviewStore::Outcome::unchanged);
    EXPECT_EQ(store->Find(first.reviewId)->state, "withdrawn");
    EXPECT_EQ(store->StepsOf(first.reviewId).back().step, "withdrawn");
    // Never approved, never expired, and its value is free for a new request.
    EXPECT_EQ(store->Approve(first.reviewId, "TX"), ReviewStore::Outcome::unchanged);
    now += 30 * 86400;
    EXPECT_EQ(store->ExpireDue(), 1) << "only the other device's pending request";
    EXPECT_EQ(store->Find(first.reviewId)->state, "withdrawn");
    EXPECT_TRUE(store->Submit(paypal(7, 7)).accepted);
    // Only a pending request is withdrawn.
    auto paid = paypal(1, 7, "", "device-3");
    paid.requestId = "q-2";
    ASSERT_TRUE(store->Submit(paid).accepted);
    ASSERT_TRUE(store->SetState(store->RequestsOf("device-3")[0].reviewId, "approved"));
    EXPECT_EQ(store->Withdraw("device-3", "q-2"), ReviewStore::Outcome::unchanged);
    EXPECT_TRUE(ReviewStore::IsState("withdrawn"));
}

// A redeem the snapshot already refuses is answered while another transaction holds its device's ledger row (on
// SQLite, the file's one write lock), as is a known request id; a screen that writes is refused there.
TEST_P(ReviewStoreTest, RefusalsAndKnownRequestsWaitForNoWriter) {
    const auto file = std::filesystem::temp_directory_path() / ("review_store_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    std::unique_ptr<SqlDatabase> onFile;  // an in-memory SQLite has no second connection to read from
    if (GetParam() == "sqlite") {
        onFile = SqlDatabase::Open(file.string());
        Schema::Migrate(*onFile);
    }
    SqlDatabase& shared = onFile ? *onFile : *database;
    ReviewStore reviews(shared, 7 * 86400, [this] { return now; });
    auto first = paypal(5, 7);
    first.requestId = "q1";
    const auto accepted = reviews.Submit(first);
    ASSERT_TRUE(accepted.accepted) << accepted.reason;

    std::promise<void> holding, answered;
    std::atomic<bool> released{false};
    std::thread writer([&] {
        shared.transact([&](SqlSession& session) {
            session.query(std::string("SELECT device_id FROM ledgers WHERE device_id = 'device-1'") +
                          session.forUpdate());
            holding.set_value();
            answered.get_future().wait_for(std::chrono::seconds(10));
            released = true;
        });
    });
    holding.get_future().wait();
    EXPECT_EQ(reviews.Submit(paypal(5, 7)).reason, "the balance is already held by earlier requests");
    const auto again = reviews.Submit(first);
    EXPECT_TRUE(again.repeated && again.reviewId == accepted.reviewId);
    EXPECT_FALSE(released);
    answered.set_value();
    writer.join();

    // The snapshot's screen runs first; one that writes fails the request and leaves nothing behind.
    for (SqlDatabase* each : {database.get(), &shared}) {
        ReviewStore screened(*each, 7 * 86400, [this] { return now; });
        screened.SetScreen([](SqlSession& session, const ReviewStore::Request&, long long) {
            session.execute("INSERT INTO ledgers (device_id, currency) VALUES ('written', 'PayPal')");
            return ReviewStore::Screened{};
        });
        EXPECT_THROW(screened.Submit(paypal(5, 7, "", "device-2")), SqlError);
        long long written = -1;
        each->transact([&](SqlSession& session) {
            written = session.query("SELECT COUNT(*) FROM ledgers WHERE device_id = 'written'")[0].integer(0);
        });
        EXPECT_EQ(written, 0);
    }
    onFile.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

BRIXEL_ON_EACH_BACKEND(ReviewStoreTest);

}  // namespace
}  // namespace rewardserver
