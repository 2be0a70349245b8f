// A cash box asks for its offer before the key is taken; every ninth box opened closes the board again.
#include "board/GiftBoxes.h"

#include "ads/CAd.h"
#include "board/BoardKeys.h"
#include "board/GiftReward.h"
#include "board/Notice.h"
#include "board/PanelBox.h"
#include "board/RewardScrppt.h"
#include "cashout/CashOutInstance.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/CATool.h"

namespace board {

namespace {

// Every ninth box opened since installation closes the board again ("OpenCount" keeps counting), so the gift
// tasks of the three-day challenge (6 + 15 + 30 openings) can be met.
constexpr int kOpeningsPerBoard = 9;
// Shown when the offer check refuses a box, before its key, sprite or stored state has changed.
constexpr const char* kGiftNotReady = "This gift is not ready yet, please try again later.";

const engine::Logger& log() {
    static const engine::Logger logger{"PanelButtons"};  // the HUD's log lines keep its name
    return logger;
}

}  // namespace

// Scale zero is also what lets openPanel grow the box from nothing.
void GiftBoxes::hidePanelBox() {
    if (engine::SceneObject* box = boxOf(GitPanel)) box->setLocalScale({0, 0, 0});
}

void GiftBoxes::openPanel() {
    show(GitPanel, true);
    if (engine::SceneObject* box = boxOf(GitPanel)) engine::scaleTo(*box, 1.0f, 0.3);
}

void GiftBoxes::closePanel() { shrinkAndHide(GitPanel, 0.3, engine::Ease::Linear); }

// Runs in two stages: the key and offer checks can return with nothing changed, and only after
// both pass are the box, the counters and the key touched. Keep new refusals in the first stage,
// or a refused player loses a key or a box.
void GiftBoxes::openBox(engine::Image& boxImage) {
    auto& prefs = _owner.engine().prefs();
    const int opened = prefs.getInt(BoardKeys::OpenCount);
    if (_wallet.KeyCount <= 0) {
        showNotice("There's no key to open it", _noticeLook);
        return;
    }
    engine::SceneObject& box = boxImage.object();
    const GiftReward* gift = box.component<GiftReward>();
    const GiftReward::GiftType type = gift ? gift->giftType : GiftReward::GiftType::Gold;
    // A box the pacing refuses stays closed and keeps its key.
    QivNS::CanShowResult offer;
    // A gold box skips the check and leaves offer at its default, which the gold case never reads.
    if (type != GiftReward::GiftType::Gold) {
        const bool paypal = type == GiftReward::GiftType::PP;
        offer = Voltrel::CashOut::CashOutInstance::Instance().CheckRecvieOffer(paypal ? "PayPal" : "Amazon",
                                                                               paypal ? "BoxPP" : "BoxAM");
        if (!offer.canShow) {
            log().line("gift box ", box.name(), " stays closed: ", offer.reason);
            showNotice(kGiftNotReady, _noticeLook);
            return;
        }
    }
    boxImage.setSprite(GiftSprite[1]);
    // Disabling the button stops a second tap on the opened box from spending another key.
    if (auto* button = box.component<engine::Button>()) button->setInteractable(false);
    prefs.setInt(BoardKeys::OpenCount, opened + 1);

    // The child index is one below the stored number: gold shows child 0 and stores 1, the diamond
    // offer shows 1 and stores 2, the PayPal offer shows 2 and stores 3.
    const auto reveal = [&box](size_t content) {
        if (engine::SceneObject* shown = box.child(content)) shown->setActive(true);
    };
    // Each box is stored under its object name: 1 gold, 2 diamond offer, 3 PayPal offer.
    switch (type) {
        case GiftReward::GiftType::PP:
            reveal(2);
            Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(offer, "BoxPP");
            prefs.setInt(box.name(), 3);
            break;
        case GiftReward::GiftType::Diamond:
            reveal(1);
            Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(offer, "BoxAM");
            prefs.setInt(box.name(), 2);
            break;
        case GiftReward::GiftType::Gold:
            GoldReward();
            reveal(0);
            prefs.setInt(box.name(), 1);
            break;
    }

    // The message is a local passed by address, so the pointer is valid only until this method
    // returns.
    const Voltrel::MessageEntity giftOpened{std::nullopt, {std::any(3)}};
    Voltrel::MessageCenter::DispatchMessage(Voltrel::CashOutInfo::CashOutAwardMarqueeAddTarget, &giftOpened);
    _wallet.spendKey();
    // Here opened still holds the count from before this box: 8 gives 9 and schedules the
    // clearing, while 9 gives 10 and does not. The second's delay leaves the last box's content in
    // view, and the owner is checked again because it may be gone by then.
    if ((opened + 1) % kOpeningsPerBoard == 0)
        _owner.invoke(1.0, [this, owner = engine::Ref<engine::Component>(&_owner)] {
            if (owner) ClearData();
        });
}

// Goes through a hook held by RewardScrppt; while none is set, nothing is cleared.
void GiftBoxes::ClearData() {
    if (RewardScrppt::clear_Btndata) RewardScrppt::clear_Btndata();
}

// Opens the prize panel and rolls the amount but pays nothing; claim or claimWithVideo pays it
// from AddMoneyCount, so the field must keep its value until then.
void GiftBoxes::GoldReward() {
    show(ADPanel, true);
    if (GamObj) engine::scaleTo(*GamObj, 1.0f, 0.5);
    AddMoneyCount = _owner.engine().random().range(15, 25);
    if (GamObj)
        if (engine::SceneObject* label = GamObj->findChild("AddMoneyCount"))
            if (auto* text = label->component<engine::Text>()) text->setText(std::to_string(AddMoneyCount));
}

// Closes the gift panel along with the prize panel, and resets GamObj to zero so that the next
// GoldReward can scale it up again.
void GiftBoxes::closePrizePanel() {
    closePanel();
    show(ADPanel, false);
    if (GamObj) GamObj->setLocalScale({0, 0, 0});
}

void GiftBoxes::flyDiamonds(int diamonds) {
    // Takes the amount by value, so a later roll of AddMoneyCount can't change a payment already
    // on its way. The wallet and the cash-out count are credited together to stay in step.
    const auto credit = [this, owner = engine::Ref<engine::Component>(&_owner), diamonds] {
        if (!owner) return;
        _wallet.add(diamonds);
        Voltrel::CashOut::CashOutInstance::Instance().AddDamondCount(diamonds);
    };
    // Without the effect's scene objects the diamonds are credited directly, so a missing layout
    // reference costs the animation and not the prize.
    if (GiftMoneyFather && DiamondImage) ToolUtil::CATool::CreatorGoldEffect(*GiftMoneyFather, MoneySprite, credit, *DiamondImage);
    else credit();
}

void GiftBoxes::claimWithVideo() {
    const engine::Ref<engine::Component> owner(&_owner);
    const auto close = [this, owner] {
        if (owner) closePrizePanel();
    };
    // Only the reward callback pays; the other two just close the panels. A roll of 18 pays 36
    // here and 18 through claim.
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "1", "Gift",
        [this, owner] {
            if (!owner) return;
            flyDiamonds(2 * AddMoneyCount);
            closePrizePanel();
        },
        close, close);
}

void GiftBoxes::claim() {
    flyDiamonds(AddMoneyCount);
    closePrizePanel();
}

}  // namespace board
