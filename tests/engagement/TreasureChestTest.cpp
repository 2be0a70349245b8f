// The treasure chests, reached from their feature button: the game's animation, a pick paid after a video, a
// skipped video, and the button's return after the panel closes.
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

// Plays the chest panel through its scene paths: the button that comes up after a minute, the
// shuffle, a video, the payout and the close. openGame takes a test to the freshly opened panel,
// and the test then moves game time past the animation before it picks. The fixtures differ only
// in the config text they hand down, so the same steps run against different offers.
constexpr const char* kButton = "//CashOutReasureChestBtn";
constexpr const char* kPanel = "//ReasureChestMrg";

class TreasureChests : public EngagementTest {
protected:
    // The config goes through the constructor, which gtest runs before SetUp, so a derived fixture
    // changes the offers by passing other text.
    explicit TreasureChests(const std::string& config = featureConfig()) : EngagementTest(config) {}
    void back() { ASSERT_EQ(run("key Escape")["ok"], true); }
    std::string chest(int i) { return std::string(kPanel) + "/_reasureChests" + std::to_string(i); }
    bool pickable(int i) { return run("find " + chest(i))["interactable"].get<bool>(); }
    void openGame() {
        // The extra 0.1 s keeps the check off the exact one-minute boundary.
        advance(60.1);
        ASSERT_TRUE(active(kButton));
        tap(kButton);
        ASSERT_TRUE(active(kPanel));
        EXPECT_FALSE(active(kButton));
    }
};

TEST_F(TreasureChests, AChestShowsItsAmountThenTurnsAndPaysOnceAfterAPaidVideo) {
    openGame();
    EXPECT_EQ(text(chest(0) + "/_moneyText"), "0.50");
    EXPECT_EQ(text(chest(1) + "/_moneyText"), "0.25");
    EXPECT_FALSE(pickable(0));  // not before they are face down and shuffled
    advance(5.6);
    EXPECT_TRUE(active(chest(0) + "/_reasureChestImg"));
    EXPECT_FALSE(active(chest(0) + "/_moneyText"));
    EXPECT_TRUE(pickable(0));
    EXPECT_FALSE(active(std::string(kPanel) + "/_closeBtn"));

    // The video's outcome has to be set before the tap, because the tap is what starts the video.
    run("ads next reward");
    tap(chest(0));
    advance(0.5);
    EXPECT_TRUE(active(chest(0) + "/_moneyText"));
    EXPECT_FALSE(pickable(0));
    EXPECT_TRUE(active(std::string(kPanel) + "/_closeBtn"));
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);  // paid when the coins land
    advance(5);
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
    // With another rewarded video ready, a chest that still took the tap would raise the balance
    // above 0.50.
    run("ads next reward");
    tap(chest(0));
    advance(5);
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
}

TEST_F(TreasureChests, ASkippedVideoPaysNothingAndClosingBringsTheButtonBackAMinuteLater) {
    openGame();
    advance(5.6);
    run("ads next skip");
    tap(chest(1));
    advance(5);
    EXPECT_DOUBLE_EQ(cash("Amazon"), 0);
    EXPECT_TRUE(active(std::string(kPanel) + "/_closeBtn"));
    EXPECT_TRUE(pickable(1));  // a skip does not use the pick up

    tap(std::string(kPanel) + "/_closeBtn");
    EXPECT_FALSE(active(kPanel));
    // The panel opened 10.6 s before it was closed, so a wait counted from the opening would be
    // over by now; the minute runs from the close.
    advance(59);
    EXPECT_FALSE(active(kButton));
    advance(1.1);
    EXPECT_TRUE(active(kButton));
}

class UnofferedChests : public TreasureChests {
protected:
    UnofferedChests() : TreasureChests(featureConfig(false)) {}
};

TEST_F(UnofferedChests, WithNoChestOnOfferTheCloseButtonShowsAtOnceAndEscapePressesIt) {
    openGame();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(active(chest(i))) << i;
    EXPECT_TRUE(active(std::string(kPanel) + "/_closeBtn"));
    back();
    EXPECT_FALSE(active(kPanel));
    advance(60.1);
    EXPECT_TRUE(active(kButton)) << "closed the way its close button closes it";
}

class ShippedChests : public TreasureChests {
protected:
    ShippedChests() : TreasureChests("") {}
};

TEST_F(ShippedChests, ASecondGameWithinTenMinutesOffersEveryChestAgainAndEachPays) {
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        openGame();
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(active(chest(i))) << i;
        advance(5.6);
        // Read anew for each game, since the second one starts with the first one's payment
        // already in the balance.
        const double before = cash("PayPal");
        run("ads next reward");
        tap(chest(game * 2));  // the two PayPal chests in turn
        advance(5);
        EXPECT_GT(cash("PayPal"), before);
        back();
        EXPECT_FALSE(active(kPanel)) << "Escape is the close button once it shows";
    }
}

}  // namespace
}  // namespace engagementtest
