// The award rain: its button's timing, the count-down, coins that pay once when tapped, the same rain at any
// frame rate, and the final reward.
#include "cashout/CashOutManager.h"
#include "engagement/rain/CashOutAwardRainView.h"
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

using Voltrel::Engagement::CashOutAwardRainView;
using Voltrel::CashOut::CashOutManager;
constexpr const char* kButton = "//CashOutAwardRainBtn";
constexpr const char* kView = "//CashOutAwardRainView";

class AwardRain : public EngagementTest {
protected:
    AwardRain() : EngagementTest(featureConfig()) {}
    CashOutAwardRainView& view() {
        return *CashOutManager::instance()->_awardRainView->component<CashOutAwardRainView>();
    }
    int coinsInTheAir() {
        int falling = 0;
        for (const auto& child : view().object().children())
            falling += child->name().starts_with("Coin") && child->activeSelf();
        return falling;
    }
    // A falling coin well inside the screen.
    std::string coinOnScreen() {
        for (const auto& child : view().object().children())
            if (child->name().starts_with("Coin") && child->activeSelf() && child->localPosition().y < 600 &&
                child->localPosition().y > -600)
                return std::string(kView) + "/" + child->name();
        return {};
    }
    void startRain() {
        advance(60.1);
        ASSERT_TRUE(active(kButton));
        tap(kButton);
        ASSERT_TRUE(active(kView));
    }
};

TEST_F(AwardRain, CountsDownThenRainsCoinsThatPayOnceEachAndEndsWithTheFinalReward) {
    advance(59);
    EXPECT_FALSE(active(kButton));
    startRain();
    EXPECT_FALSE(active(kButton));
    EXPECT_EQ(text(std::string(kView) + "/_reciprocal"), "3");
    advance(1);
    EXPECT_EQ(text(std::string(kView) + "/_reciprocal"), "2");
    advance(1);
    EXPECT_EQ(text(std::string(kView) + "/_reciprocal"), "1");
    EXPECT_EQ(coinsInTheAir(), 0);
    advance(1);
    EXPECT_EQ(text(std::string(kView) + "/_reciprocal"), "GO!");
    advance(3);
    EXPECT_GT(coinsInTheAir(), 10);  // the pool of ten grew

    const std::string coin = coinOnScreen();
    ASSERT_FALSE(coin.empty());
    EXPECT_TRUE(tap(coin)["ok"]);
    EXPECT_FALSE(active(coin));  // back in the pool at once
    run("tap " + coin);         // the second tap of a double tap finds nothing to pay
    advance(4);
    EXPECT_NEAR(cash("Amazon"), 0.25, 1e-9);

    advance(9);  // the rain has ended and its last coins have fallen
    EXPECT_FALSE(active(kView));
    EXPECT_NEAR(view().coinsDropped(), 60, 2);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(run("cashout")["receive"]["event"], "RainBT");
    collect();
    EXPECT_NEAR(cash("Amazon"), 0.5, 1e-9);
    advance(50);  // the view closed about 14 s after the tap
    EXPECT_FALSE(active(kButton));
    advance(4);
    EXPECT_TRUE(active(kButton));
}

TEST_F(AwardRain, TheRainIsTheSameAtAHundredAndTwentyFramesASecond) {
    startRain();
    for (int i = 0; i < 120 * 20; ++i) engine.tick(1.0 / 120);
    EXPECT_FALSE(active(kView));
    EXPECT_NEAR(view().coinsDropped(), 60, 2);
}

TEST_F(AwardRain, CoinsStillFallingWhenTheViewGoesPayNothing) {
    startRain();
    advance(6);
    const std::string coin = coinOnScreen();
    ASSERT_FALSE(coin.empty());
    view().object().setActive(false);
    EXPECT_EQ(coinsInTheAir(), 0);
    view().object().setActive(true);  // shown again: a fresh count-down, no coin from the last rain
    EXPECT_EQ(coinsInTheAir(), 0);
    advance(4);
    EXPECT_DOUBLE_EQ(cash("Amazon"), 0);
}

}  // namespace
}  // namespace engagementtest
