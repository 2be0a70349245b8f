// The receive dialog through the real scene: what each kind of offer shows, what it credits, and that nothing
// can credit twice or credit a refused offer.
#include "tests/cashout/CashOutFixture.h"

namespace cashouttest {
namespace {

constexpr const char* kCard = "//ReceiveView/_payPalReceive/";
constexpr double kCoinFlight = 3;

class ReceiveView : public CashOutTest {};

TEST_F(ReceiveView, EachPickConditionShowsItsButtonsAndCreditsOnceWhenTheCoinsArrive) {
    const struct {
        const char* event;
        const char* video;  // how the video ends; "" none is asked for
        const char* button;
        const char* amount;
        bool badge;
        double credited;
    } cases[] = {{"Direct", "", "_redeemBtn0", "+0.50", false, 0.5},
                 {"Video", "reward", "_redeemBtn2", "+0.50", false, 0.5},
                 {"Doubled", "reward", "_redeemBtn2", "+0.50", true, 1.0}};
    double balance = cash("PayPal");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        if (*c.video) run(std::string("ads next ") + c.video);
        open("PayPal", c.event);
        ASSERT_TRUE(dialogOpen());
        EXPECT_EQ(run(std::string("find ") + kCard + "_money0")["text"], c.amount);
        EXPECT_EQ(run(std::string("find ") + kCard + "_money0/Double")["active"], c.badge);
        EXPECT_EQ(run("cashout")["receive"]["value"], 0.5);
        EXPECT_TRUE(tap(std::string(kCard) + c.button)["ok"]);
        // Nothing is paid before the coins land, and a second press or a close meanwhile changes nothing.
        EXPECT_DOUBLE_EQ(cash("PayPal"), balance);
        run(std::string("tap ") + kCard + c.button);
        run(std::string("tap ") + kCard + "_colseBtn0");
        advance(kCoinFlight);
        EXPECT_NEAR(cash("PayPal"), balance + c.credited, 1e-9);
        balance = cash("PayPal");
    }
    EXPECT_EQ(succeeded, 3);
    EXPECT_EQ(notPaid, 0);
    EXPECT_EQ(finishes, 3);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(ReceiveView, ANoPopUpOfferIsCreditedWithoutAPress) {
    EXPECT_EQ(run("receive PayPal NoPop")["receive"]["open"], false);  // never waits for a press
    advance(kCoinFlight);
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ReceiveView, SkippedMissingAndRefusedCreditNothingAndEndTheFlow) {
    const struct {
        const char* event;
        const char* video;
    } cases[] = {{"Video", "skip"}, {"Video", "noad"}, {"Never", ""}, {"Unknown", ""}};
    for (const auto& c : cases) {
        if (*c.video) run(std::string("ads next ") + c.video);
        open("PayPal", c.event);
        if (dialogOpen()) tap(std::string(kCard) + "_redeemBtn2");
        advance(6);  // a missing video is retried once, 5 s later
    }
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(notPaid, 4);
    EXPECT_EQ(finishes, 4);
}

TEST_F(ReceiveView, CloseTwiceEndsOnceUnpaid) {
    open("PayPal", "Direct");
    advance(3.1);  // the close button shows after 3 s
    EXPECT_TRUE(tap(std::string(kCard) + "_colseBtn0")["ok"]);
    run(std::string("tap ") + kCard + "_colseBtn0");
    advance(1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(notPaid, 1);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);
    // The flow is over: the next reward opens.
    open("PayPal", "Direct");
    EXPECT_TRUE(dialogOpen());
}

TEST_F(ReceiveView, ADoubledBonusKeepsItsOwnMultiplierAndTheMainOfferIsPaidOnce) {
    run("ads next reward");
    open("PayPal", "Doubled");
    EXPECT_TRUE(tap(std::string(kCard) + "_allBtn0")["ok"]);
    advance(0.5);
    EXPECT_EQ(run("find //ReceiveView/_allUI/_allPPText1")["text"], "+0.25");
    EXPECT_EQ(run("find //ReceiveView/_allUI/_allPPText1/Double")["active"], true);
    // The card shows the coin of the currency it pays, Amazon's, and no other.
    EXPECT_EQ(run("find //ReceiveView/_allUI/_allPPText1/Coin")["activeInHierarchy"], true);
    EXPECT_EQ(run("find //ReceiveView/_allUI/_allPPText0/Coin")["activeInHierarchy"], false);
    advance(2.5);  // the network loads its next video
    run("ads next reward");
    EXPECT_TRUE(tap("//ReceiveView/_allUI/_allRedeemBtn1")["ok"]);
    advance(2 * kCoinFlight);
    EXPECT_NEAR(cash("Amazon"), 0.5, 1e-9);  // 0.25 doubled by the bonus's own video
    EXPECT_NEAR(cash("PayPal"), 1.0, 1e-9);  // the main offer keeps its doubling, paid once without a second video
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ReceiveView, ARefusedBonusLeavesTheMainOfferCollectable) {
    run("ads next reward");
    open("Amazon", "Direct");  // the bonus would be PayPal "DoubleAM", which this configuration refuses
    EXPECT_TRUE(tap("//ReceiveView/_AmazonReceive/_allBtn1")["ok"]);
    advance(0.5);
    EXPECT_EQ(run("find //ReceiveView/_allUI")["active"], false);
    EXPECT_TRUE(tap("//ReceiveView/_AmazonReceive/_redeemBtn1")["ok"]);
    advance(kCoinFlight);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);
    EXPECT_NEAR(cash("Amazon"), 0.25, 1e-9);
    EXPECT_EQ(succeeded, 1);
}

TEST_F(ReceiveView, TheBarShowsTheWayToTheFirstTierAndHidesWithoutOne) {
    open("PayPal", "Direct");
    EXPECT_EQ(run(std::string("find ") + kCard + "RecvieBar")["activeInHierarchy"], true);
    EXPECT_EQ(run(std::string("find ") + kCard + "RecvieBar/BarText")["text"], "$0/$5");
    tap(std::string(kCard) + "_redeemBtn0");
    advance(kCoinFlight);
    open("Amazon", "Direct");
    EXPECT_EQ(run("find //ReceiveView/_AmazonReceive/RecvieBar")["active"], false);
}

}  // namespace
}  // namespace cashouttest
