// The key gift boxes with cash-out on: a cash box asks for its offer before the key is taken, and the receive
// dialog pays that offer.
#include "board/GiftReward.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

class GiftBoxes : public EngagementTest {
protected:
    GiftBoxes() {
        Voltrel::MessageCenter::AddMsgListener(Voltrel::CashOutInfo::CashOutAwardMarqueeAddTarget,
                                               Voltrel::DelMessageDelivery(*this, &GiftBoxes::onTarget));
    }
    ~GiftBoxes() override {
        Voltrel::MessageCenter::RemoveMsgListener(Voltrel::CashOutInfo::CashOutAwardMarqueeAddTarget,
                                                  Voltrel::DelMessageDelivery(*this, &GiftBoxes::onTarget));
    }
    static std::string box(int n) { return "Canvas/GitPanel/Pause/GiftView/Gift_Btn" + std::to_string(n); }
    // The game scene again with `keys` keys, every box a PayPal box, and the gift panel open.
    void openGiftPanel(int keys) {
        engine.prefs().setInt("FirstMoneyCount", 1);
        engine.prefs().setInt("KeyCount", keys);
        engine.loadScene(1);
        advance(1.5);  // the boxes are rolled a second after the scene starts
        for (int n = 1; n <= 6; ++n)
            if (engine::SceneObject* found = engine.find(box(n)))
                if (auto* gift = found->component<GiftReward>()) gift->giftType = GiftReward::GiftType::PP;
        tap("Canvas/GiftPanelTrue");
        advance(0.5);
    }
    void onTarget(const Voltrel::MessageEntity*) { ++giftTargets; }
    int giftTargets = 0;
};

TEST_F(GiftBoxes, ABoxThePacingRefusesKeepsItsKeyAndSaysWhy) {
    openGiftPanel(2);
    tap(box(1));
    ASSERT_EQ(run("cashout")["receive"]["event"], "BoxPP");
    EXPECT_EQ(pref("KeyCount"), 1);
    EXPECT_EQ(pref("OpenCount"), 1);
    EXPECT_EQ(giftTargets, 1);
    collect();
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);

    // "BoxPP" rests for ten minutes after its offer: the next box stays closed with its key.
    tap(box(2));
    EXPECT_FALSE(run("cashout")["receive"]["open"].get<bool>());
    EXPECT_EQ(pref("KeyCount"), 1);
    EXPECT_EQ(pref("OpenCount"), 1);
    EXPECT_EQ(giftTargets, 1);
    EXPECT_FALSE(has("Gift_Btn2"));
    EXPECT_TRUE(interactable(box(2)));
    EXPECT_EQ(text("//NormalTips/Text"), "This gift is not ready yet, please try again later.");
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
}

}  // namespace
}  // namespace engagementtest
