// Cash chips, the BTC slider and the tutorial's on-board rewards through the real game scene.
#include "cashout/BtcSlider.h"
#include "cashout/CashOutSmallView.h"
#include "cashout/CurrencyFlyCash.h"
#include "cashout/TempEmail.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/sdk/QivApi.h"
#include "services/storage/LocalDataModel.h"

#include <regex>
#include "tests/cashout/CashOutFixture.h"

namespace cashouttest {
namespace {

using Voltrel::CashOut::CashOutSmallView;

// Runs the cash-out rewards inside the game scene: flying chips, the BTC slider, the drifting
// banknote and the first move's offer. A chip is created through CashOutSmallView and raises the
// balance when it lands, or at once if a scene load ends it early, so tests read the balance both
// before and after advancing time. Larger rewards go through the receive dialog, and the slider
// and the first move pay only after its button has been pressed. Scripted ads decide whether a
// video grants its reward.
class CashChip : public CashOutTest {
protected:
    engine::SceneObject* chip() { return engine.find("//cashOutSmall"); }
    // Offsets are measured from the small view's own position, so tests need not know where it
    // sits on the screen.
    engine::Vec3 at(float x, float y) {
        return CashOutSmallView::instance->object().worldPosition() + engine::Vec3{x, y, 0};
    }
};

TEST_F(CashChip, PaysOnLandingAndARefusedOfferMakesNoChip) {
    CashOutSmallView::instance->CreateCashOutSmall("PayPal", "Never", at(100, 0), nullptr, true);
    EXPECT_EQ(chip(), nullptr);
    CashOutSmallView::instance->CreateCashOutSmall("PayPal", "Direct", at(100, 0), nullptr, true);
    ASSERT_NE(chip(), nullptr);
    advance(2);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);
    // The balance is still 0 at 2 s; by 3.5 s the chip has landed, gone and paid its 0.50.
    advance(1.5);
    EXPECT_EQ(chip(), nullptr);
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
    EXPECT_EQ(run("cash PayPal")["text"], "$0.50");
}

TEST_F(CashChip, BelowTheFloorItFirstRisesTwoHundredAboveIt) {
    CashOutSmallView::instance->CreateCashOutSmall("PayPal", "Direct", at(100, -800), nullptr, true);
    ASSERT_NE(chip(), nullptr);
    EXPECT_NEAR(chip()->localPosition().y, -800, 1e-3);
    advance(0.3);
    // A height of -350 is 200 above a floor at -550, so the chip climbs 450 from -800 in the first
    // 0.3 s.
    EXPECT_NEAR(chip()->localPosition().y, -350, 1);
}

TEST_F(CashChip, AChipCutShortByASceneLoadPaysAtOnce) {
    engine::SceneObject& canvas = *engine.find("Canvas");
    // Canvas belongs to the scene about to be unloaded, so the chip is cut short long before its
    // normal landing.
    CashOutSmallView::instance->CreateCashOutSmall("PayPal", "Direct", at(0, 0), &canvas, true);
    engine.loadScene(0);
    frames(1);
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
    // Waits past the normal landing time to catch a second payment for the same chip.
    advance(3);
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
}

// The shipped configuration: each "FixRainBT" coin pays a fixed 0.5 Amazon while the balance is in the band below 8,
// whose maximum is above it, and nothing from 8 on.
class ShippedBands : public CashOutTest {
protected:
    ShippedBands() : CashOutTest("") {}
};

TEST_F(ShippedBands, ChipsStillFlyingCountTowardsTheBandThatPaysTheNextOne) {
    // A burst of coins, as a rain's tapped in quick succession: from 0 the band stops paying at 8, so 16 chips.
    for (int i = 0; i < 40; ++i)
        CashOutSmallView::instance->CreateCashOutSmall("Amazon", "FixRainBT", CashOutSmallView::instance->object().worldPosition(),
                                                       nullptr, true);
    // Read before any time passes, so the whole 8 is pending. If only the balance counted, it
    // would still be 0 for every request and all 40 coins would pay, 20 in total; instead the last
    // 24 add nothing.
    const nlohmann::json flying = run("cash Amazon");
    EXPECT_NEAR(flying["pending"].get<double>(), 8, 1e-9);
    EXPECT_EQ(flying["balance"].get<double>(), 0) << "nothing is paid before landing";
    advance(4);
    EXPECT_NEAR(cash("Amazon"), 8, 1e-9);
    EXPECT_EQ(run("cash Amazon")["pending"].get<double>(), 0);
}

TEST_F(CashChip, TheSliderMarksTheThirdLevelAndClaimsOnlyOnceCollected) {
    engine::SceneObject& panel = *engine.find("//VictoryPanel");
    // Each showing of the panel counts as one level for the slider. The frame in between lets the
    // scene run while the panel is open.
    const auto show = [&] {
        panel.setActive(true);
        frames(1);
        panel.setActive(false);
    };
    show();
    show();
    EXPECT_EQ(run("find //Reward_Btn")["interactable"], false);
    show();
    panel.setActive(true);
    engine.find("//VictoryPanel/Pause")->setLocalScale({1, 1, 1});  // as once the panel has grown in
    // The gift is ready after the third showing, and showing the panel once more does not change
    // that.
    EXPECT_EQ(engine.prefs().getInt("BT3"), 1);
    EXPECT_EQ(run("find //Reward_Btn")["interactable"], true);
    // Another flow is open: the claim cannot open its own, so the gift keeps waiting.
    open("PayPal", "Direct");
    EXPECT_EQ(tap("//Reward_Btn")["hit"], "ReceiveView");  // the open dialog covers it
    // Hides the dialog without closing its flow, so the tap now reaches the button but the claim
    // is still refused.
    engine.find("//ReceiveView")->setActive(false);
    EXPECT_TRUE(tap("//Reward_Btn")["ok"]);
    EXPECT_EQ(engine.prefs().getInt("BT3"), 1);
    // Shown again so that the open flow can be ended through its own button; only then can the BTC
    // claim start.
    engine.find("//ReceiveView")->setActive(true);
    tap("//ReceiveView/_payPalReceive/_redeemBtn0");
    advance(3);
    EXPECT_TRUE(tap("//Reward_Btn")["ok"]);
    // Opening the claim is not enough: BT3 goes to 2 only after the BTC dialog's button has been
    // pressed.
    EXPECT_EQ(engine.prefs().getInt("BT3"), 1);
    EXPECT_TRUE(tap("//ReceiveView/_btcReceive/_redeemBtn4")["ok"]);
    advance(3);
    EXPECT_EQ(engine.prefs().getInt("BT3"), 2);
    EXPECT_NEAR(cash("BTC"), 0.00002, 1e-12);
    EXPECT_EQ(run("find //Reward_Btn")["interactable"], false);
}

TEST_F(CashChip, TheBanknoteDriftsAfterAMinuteAndATapWithAVideoOpensFlyPP) {
    auto* note = engine.find("//CurrencyFlyCash")->component<Voltrel::CashOut::CurrencyFlyCash>();
    const engine::Vec3 start = note->object().localPosition();
    advance(59);
    EXPECT_FALSE(note->isMoving());
    // The checks fall at 59 s and 61 s, on either side of the minute.
    advance(2);
    EXPECT_TRUE(note->isMoving());
    EXPECT_LT(note->object().localPosition().y, start.y);
    run("ads next skip");
    EXPECT_TRUE(tap("//CurrencyFlyCash")["ok"]);
    advance(0.5);
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(note->isMoving());
    // A skipped video gives no offer and puts the note back at its exact starting height, where
    // the wait begins again; hence the 63 s before the second tap.
    EXPECT_EQ(note->object().localPosition().y, start.y);
    advance(63);
    run("ads next reward");
    EXPECT_TRUE(tap("//CurrencyFlyCash")["ok"]);
    advance(0.5);
    EXPECT_EQ(run("cashout")["receive"]["event"], "FlyPP");
}

TEST(TempEmail, FakeIdsAreTwoCharactersFourStarsOneCharacterAWebmailSuffixAndASpace) {
    const std::regex shape("[0-9a-z]{2}\\*{4}[0-9a-z]@[a-z]+\\.com ");
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        const std::string id = Voltrel::CashOut::TempEmail(random).UserID;
        // regex_match has to cover the whole string, so the trailing space is required too. The
        // fixed seeds make a failure repeatable.
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
    }
}

// Level index 0 of mode 2 from a fresh start, against the shipped configuration.
class FirstLevel : public CashOutTest {
protected:
    FirstLevel() : CashOutTest("", 0) {}
};

TEST_F(FirstLevel, TheFirstMovePaysTheFreePPOfferExactlyOnce) {
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("index", 0);
    engine.loadScene(1);
    advance(2);
    const auto grid = run("board")["grid"];
    // The first tile with a same-coloured neighbour to its right.
    int row = -1, col = -1;
    // Finds a pair in the lowest possible row. Testing for >= 0 keeps two empty cells from
    // counting as a pair.
    for (int r = 0; r < 10 && row < 0; ++r)
        for (int c = 0; c + 1 < 10; ++c)
            if (grid[r][c] >= 0 && grid[r][c] == grid[r][c + 1]) {
                row = r;
                col = c;
                break;
            }
    ASSERT_GE(row, 0);
    run("tile " + std::to_string(row) + " " + std::to_string(col));
    advance(8);  // a big first group pops for a few seconds
    const auto state = run("cashout")["receive"];
    ASSERT_EQ(state["event"], "FreePP");
    // The amount is read from the open dialog rather than written here, and must be above 0 so
    // that the final comparison cannot pass with nothing paid.
    const double offered = state["value"].get<double>();
    EXPECT_GT(offered, 0);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);
    run("ads next reward");
    EXPECT_TRUE(tap("//ReceiveView/_payPalReceive/_redeemBtn2")["ok"]);
    // A second press of the same button; the balance must still rise by the offer only once.
    tap("//ReceiveView/_payPalReceive/_redeemBtn2");
    advance(4);
    EXPECT_NEAR(cash("PayPal"), offered, 1e-9);
}

}  // namespace
}  // namespace cashouttest
