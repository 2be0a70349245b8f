// The gift chest on the game screen: when it shows, its count-down and the pauses of that count-down, and the
// reward each collected chest pays.
#include "cashout/MessageArgs.h"
#include "services/messaging/CashOutInfo.h"
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

using Voltrel::CashOutInfo;
using Voltrel::CashOut::sendMessage;
constexpr const char* kChest = "//CashOutChestBtn";
constexpr const char* kCountDown = "//CashOutChestBtn/_countDownText";

class GiftChest : public EngagementTest {
protected:
    GiftChest() : EngagementTest(featureConfig()) {}
};

TEST_F(GiftChest, IsOfferedAfterThirtySecondsForTwentyCountedSecondsThenWaitsAgain) {
    advance(29.5);
    EXPECT_FALSE(active(kChest));
    advance(0.6);
    ASSERT_TRUE(active(kChest));
    EXPECT_EQ(text(kCountDown), "20s");
    advance(1);
    EXPECT_EQ(text(kCountDown), "20s");  // the first tick shows the full time, then counts
    advance(1);
    EXPECT_EQ(text(kCountDown), "19s");
    advance(18.1);
    EXPECT_FALSE(active(kChest));
    advance(29.5);
    EXPECT_FALSE(active(kChest));
    advance(1);
    EXPECT_TRUE(active(kChest));
}

TEST_F(GiftChest, ItsClockStandsStillWhileAFormIsOpenOrAVideoPlays) {
    advance(30.1 + 5);
    const std::string before = text(kCountDown);
    sendMessage(CashOutInfo::CashOutFormCount, true);
    advance(60);
    EXPECT_EQ(text(kCountDown), before);
    EXPECT_TRUE(active(kChest));
    sendMessage(CashOutInfo::CashOutFormCount, false);
    advance(1);
    EXPECT_NE(text(kCountDown), before);

    // A later chest needs a video; while the simulated 6-second video plays, the offer keeps its seconds.
    run("pref set int CashOutChestCount 1");
    const std::string playing = text(kCountDown);
    tap(kChest);
    advance(4);
    EXPECT_EQ(text(kCountDown), playing);
}

TEST_F(GiftChest, TheFirstChestIsFreeAndLaterOnesPayInTurnAfterAVideo) {
    const struct {
        const char* video;  // "" for none asked
        const char* currency;
        double paid;
        int nextCount;
    } chests[] = {{"", "PayPal", 0.5, 1},           {"reward", "BTC", 0.00002, 2}, {"reward", "Amazon", 0.25, 3},
                  {"reward", "PayPal", 0.5, 1},     {"skip", "BTC", 0, 1},         {"noad", "BTC", 0, 1},
                  {"reward", "BTC", 0.00002, 2}};
    for (const auto& chest : chests) {
        SCOPED_TRACE(std::string(chest.currency) + " " + chest.video);
        advance(31);  // at most 30 s until the next offer
        if (!active(kChest)) advance(20);
        ASSERT_TRUE(active(kChest));
        const double before = cash(chest.currency);
        if (*chest.video) run(std::string("ads next ") + chest.video);
        tap(kChest);
        advance(6);  // a missing video is retried once, 5 s later
        if (dialogOpen()) collect();
        EXPECT_NEAR(cash(chest.currency), before + chest.paid, 1e-9);
        EXPECT_EQ(pref("CashOutChestCount"), chest.nextCount);
        if (chest.paid > 0) EXPECT_FALSE(active(kChest));
        else advance(20);  // let the unpaid offer run out
    }
}

}  // namespace
}  // namespace engagementtest
