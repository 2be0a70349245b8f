// The redeem rule: the reported balance must cover the item, and one pending request per item.
#include <gtest/gtest.h>

#include "devserver/ReviewStore.h"

namespace rewardserver {
namespace {

ReviewStore::Request paypal(double value, double amount, std::string device = "device-1") {
    return {"brixel", std::move(device), "PayPal", "PayPal $5", value, amount, "p@example.com", "acct"};
}

TEST(ReviewStore, AcceptsOncePerItemWhileARequestIsPending) {
    ReviewStore store{":memory:"};
    const auto first = store.Submit(paypal(5, 7));
    ASSERT_TRUE(first.accepted) << first.reason;
    EXPECT_FALSE(first.reviewId.empty());
    EXPECT_EQ(store.Submit(paypal(5, 12)).reason, "a request for this item is already pending");
    const auto otherDevice = store.Submit(paypal(5, 7, "device-2"));
    EXPECT_TRUE(otherDevice.accepted);
    EXPECT_NE(otherDevice.reviewId, first.reviewId);
    EXPECT_EQ(store.Count(), 2);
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
    ReviewStore::Request request = paypal(5, 7, "x'); DROP TABLE reviews; --");
    request.itemName = "' OR 1=1 --";
    EXPECT_TRUE(store.Submit(request).accepted);
    EXPECT_EQ(store.Submit(request).reason, "a request for this item is already pending");
    EXPECT_TRUE(store.Submit(paypal(5, 7)).accepted);
    EXPECT_EQ(store.Count(), 2);
}

}  // namespace
}  // namespace rewardserver
