// The redeem ledger: a device's accepted requests hold their value until the game lists their ids.
#include <gtest/gtest.h>

#include "devserver/ReviewStore.h"

namespace rewardserver {
namespace {

ReviewStore::Request paypal(double value, double amount, std::string reviewIds = "", std::string device = "device-1") {
    return {"brixel", std::move(device), "PayPal", "PayPal $5", value, amount, "p@example.com", "acct",
            std::move(reviewIds)};
}

TEST(ReviewStore, AcceptedRequestsHoldTheirValueUntilTheGameListsThem) {
    ReviewStore store{":memory:"};
    const auto first = store.Submit(paypal(5, 7));
    ASSERT_TRUE(first.accepted) << first.reason;
    // The overlap: the all-balance request reports 7 before the game knows of the first.
    EXPECT_EQ(store.Submit(paypal(7, 7)).reason, "the balance is already held by earlier requests");
    // The game deducted the first (balance 2) and lists its id: the rest is free, once.
    const auto rest = store.Submit(paypal(2, 2, "," + first.reviewId));
    EXPECT_TRUE(rest.accepted) << rest.reason;
    EXPECT_FALSE(store.Submit(paypal(2, 2, "," + first.reviewId)).accepted);
    // An id listed as part of a longer id does not count.
    EXPECT_FALSE(store.Submit(paypal(2, 2, "," + first.reviewId + "x," + rest.reviewId)).accepted);

    // A balance that covers several requests accepts each of them, then no more.
    EXPECT_TRUE(store.Submit(paypal(5, 12, "", "device-2")).accepted);
    EXPECT_TRUE(store.Submit(paypal(5, 12, "", "device-2")).accepted);
    EXPECT_FALSE(store.Submit(paypal(5, 12, "", "device-2")).accepted);
    // Other currencies keep their own ledger.
    auto amazon = paypal(5, 7);
    amazon.currency = "Amazon";
    EXPECT_TRUE(store.Submit(amazon).accepted);
}

TEST(ReviewStore, RejectedAndExpiredRequestsGiveTheirValueBack) {
    ReviewStore store{":memory:"};
    const auto first = store.Submit(paypal(5, 7));
    ASSERT_TRUE(first.accepted);
    for (const char* state : {"approved", "pending"}) {
        ASSERT_TRUE(store.SetState(first.reviewId, state));
        EXPECT_FALSE(store.Submit(paypal(5, 7)).accepted) << state;
    }
    for (const char* state : {"rejected", "expired"}) {
        ASSERT_TRUE(store.SetState(first.reviewId, state));
        const auto again = store.Submit(paypal(5, 7));
        EXPECT_TRUE(again.accepted) << state;
        store.SetState(again.reviewId, "rejected");
    }
    EXPECT_FALSE(store.SetState(first.reviewId, "paid"));
    EXPECT_FALSE(store.SetState("R-unknown", "approved"));
}

TEST(ReviewStore, ListsOnlyThatDevicesRequestsWithTheirStates) {
    ReviewStore store{":memory:"};
    const auto first = store.Submit(paypal(5, 7));
    const auto second = store.Submit(paypal(2, 2, "," + first.reviewId));
    store.Submit(paypal(5, 7, "", "device-2"));
    ASSERT_TRUE(store.SetState(first.reviewId, "expired"));
    const auto listed = store.RequestsOf("device-1");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].reviewId, first.reviewId);
    EXPECT_EQ(listed[0].state, "expired");
    EXPECT_EQ(listed[0].currency, "PayPal");
    EXPECT_EQ(listed[0].itemName, "PayPal $5");
    EXPECT_EQ(listed[0].itemValue, 5);
    EXPECT_EQ(listed[1].reviewId, second.reviewId);
    EXPECT_EQ(listed[1].state, "pending");
    EXPECT_TRUE(store.RequestsOf("device-3").empty());
}

TEST(ReviewStore, RefusesWhatTheBalanceDoesNotCover) {
    ReviewStore store{":memory:"};
    EXPECT_EQ(store.Submit(paypal(5, 4.99)).reason, "balance is below the item value");
    EXPECT_EQ(store.Submit(paypal(0, 3)).reason, "nothing to redeem");
    EXPECT_TRUE(store.Submit(paypal(5, 5)).accepted);
    EXPECT_EQ(store.Count(), 1);
}

TEST(ReviewStore, KeepsHostileTextAsPlainValues) {
    ReviewStore store{":memory:"};
    ReviewStore::Request request = paypal(5, 7, "x' OR 1=1 --", "x'); DROP TABLE reviews; --");
    request.itemName = "' OR 1=1 --";
    EXPECT_TRUE(store.Submit(request).accepted);
    EXPECT_EQ(store.Submit(request).reason, "the balance is already held by earlier requests");
    EXPECT_TRUE(store.Submit(paypal(5, 7)).accepted);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.RequestsOf("x'); DROP TABLE reviews; --").at(0).itemName, "' OR 1=1 --");
}

}  // namespace
}  // namespace rewardserver
