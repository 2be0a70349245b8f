// HUD behaviour: the wallet and keys, booster presses and purchases, the pause and gift panels, and the
// level-leaving handlers, each storing what the next scene load or launch needs.
#include "board/PanelButtons.h"

#include "board/BoardKeys.h"
#include "board/GiftReward.h"
#include "board/NoviceScript.h"
#include "board/RewardScrppt.h"
#include "board/SceneIndex.h"
#include "board/model/BoosterShop.h"
#include "board/GameMode.h"
#include "board/progress/LevelWins.h"
#include "ads/CAd.h"
#include "cashout/CashOutInstance.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/CATool.h"
#include "services/ui/TipsView.h"

using board::BoardKeys;
using board::GameMode;

namespace {

constexpr int kFirstRunDiamonds = 90;
constexpr int kFirstRunKeys = 1;
// Every ninth box opened since installation closes the board again ("OpenCount" keeps counting), so the gift
// tasks of the three-day challenge (6 + 15 + 30 openings) can be met.
constexpr int kOpeningsPerBoard = 9;
constexpr const char* kGiftNotReady = "This gift is not ready yet, please try again later.";

const engine::Logger& log() {
    static const engine::Logger logger{"PanelButtons"};
    return logger;
}

void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

engine::SceneObject* boxOf(const engine::Ref<engine::SceneObject>& panel) {
    return panel ? panel->findChild("Pause") : nullptr;
}

// Scales the panel's box away, then hides the panel.
void shrinkAndHide(const engine::Ref<engine::SceneObject>& panel, double seconds, engine::Ease ease) {
    engine::SceneObject* box = boxOf(panel);
    if (!box) {
        show(panel, false);
        return;
    }
    engine::scaleTo(*box, 0.0f, seconds).withEase(ease).whenDone([panel] { show(panel, false); });
}

NoviceScript* tutorial() { return NoviceScript::Instances.get(); }

}  // namespace

void PanelButtons::onCreate() {
    OpenButton = true;
    instance = this;
    auto& prefs = engine().prefs();
    if (prefs.getInt(BoardKeys::IsExit1) == 1) {
        StartScore = prefs.getInt(BoardKeys::ResetScore);
        StarScoreSlidervalue = 0;
        prefs.setInt(BoardKeys::IsExit1, 0);
    } else {
        StartScore = prefs.getInt(BoardKeys::Score);
        StarScoreSlidervalue = prefs.getFloat(BoardKeys::ScoreSlidervalue);
    }
    loadBoosters();
    loadWallet();
    showWallet();
    if (engine::SceneObject* box = boxOf(GitPanel)) box->setLocalScale({0, 0, 0});
}

void PanelButtons::onDestroy() {
    if (instance.get() == this) instance.reset();
}

// ---- wallet and keys ----

void PanelButtons::loadWallet() {
    auto& prefs = engine().prefs();
    if (prefs.getInt(BoardKeys::FirstMoneyCount) != 0) {
        DiamondCount = prefs.getInt(BoardKeys::MoneyCount);
        KeyCount = prefs.getInt(BoardKeys::KeyCount);
        CreatKey(KeyCount);
        return;
    }
    prefs.setInt(BoardKeys::MoneyCount, kFirstRunDiamonds);
    DiamondCount = kFirstRunDiamonds;
    KeyCount = kFirstRunKeys;
    prefs.setInt(BoardKeys::KeyCount, KeyCount);
    CreatKey(KeyCount);
    prefs.setInt(BoardKeys::FirstMoneyCount, 1);
}

void PanelButtons::showWallet() {
    if (DiamondCountText) DiamondCountText->setText(std::to_string(DiamondCount));
}

void PanelButtons::AddDiamonds(int diamonds) {
    DiamondCount += diamonds;
    showWallet();
    engine().prefs().setInt(BoardKeys::MoneyCount, DiamondCount);
}

void PanelButtons::CreatKey(int count) {
    if (!KeyGroup || !Keys || KeyGroup->childCount() > 2) return;
    // A damaged store may hold more keys than there are slots.
    const int shown = std::min(count, kMostKeys);
    for (int i = 0; i < shown; ++i) {
        engine::SceneObject& key = engine().instantiate(Keys, *KeyGroup);
        key.setLocalPosition(KeyStep * static_cast<float>(i));
        KeysObj[static_cast<size_t>(i)] = &key;
    }
}

// ---- boosters ----

int& PanelButtons::countOf(Booster booster) {
    switch (booster) {
        case Hammer: return DestroyStarButtonCount;
        case Swap: return ExchangeStarButtonCount;
        case Shuffle: break;
    }
    return AllChangeStarCount;
}

int PanelButtons::priceOf(Booster booster) const {
    switch (booster) {
        case Hammer: return PurchasePropsMoney;
        case Swap: return PurchaseExchangeMoney;
        case Shuffle: break;
    }
    return PurchaseAllChangeMoney;
}

void PanelButtons::loadBoosters() {
    auto& prefs = engine().prefs();
    const int index = prefs.getInt(BoardKeys::Index);
    // The tutorial's free uses, granted at every load until its step is done.
    if (index == 3 && prefs.getInt(BoardKeys::FirstEnter3) == 0) prefs.setInt(BoardKeys::HammerCount, 3);
    if (index == 4 && prefs.getInt(BoardKeys::FirstEnter4) == 0) prefs.setInt(BoardKeys::SwapCount, 3);
    if (index == 5 && prefs.getInt(BoardKeys::FirstEnter5) == 0) prefs.setInt(BoardKeys::ShuffleCount, 3);
    for (Booster booster : {Hammer, Swap, Shuffle}) {
        const engine::Ref<engine::SceneObject>& button = Btn_Group[booster];
        if (button) setCount(booster, prefs.getInt(button->name()));
    }
}

void PanelButtons::setCount(Booster booster, int count) {
    countOf(booster) = count;
    if (engine::SceneObject* button = Btn_Group[booster].get()) ChangePirchasePropsCount(count, *button);
}

void PanelButtons::ChangePirchasePropsCount(int count, engine::SceneObject& button) {
    if (engine::SceneObject* badge = button.findChild("Count"))
        if (auto* image = badge->component<engine::Image>(); image && count >= 0 && count < static_cast<int>(BuyPropCounts.size()))
            image->setSprite(BuyPropCounts[static_cast<size_t>(count)]);
    engine().prefs().setInt(button.name(), count);
}

bool PanelButtons::readyToUse(Booster booster) {
    if (!OpenButton) return false;
    if (countOf(booster) > 0) return true;
    show(BuyPanel, true);
    if (engine::SceneObject* box = boxOf(BuyPanel)) engine::scaleTo(*box, 1.0f, 0.6).withEase(ease);
    return false;
}

void PanelButtons::DestroyStarButton(engine::SceneObject&) {
    if (!readyToUse(Hammer)) return;
    auto& prefs = engine().prefs();
    NoviceScript* guide = tutorial();
    if (prefs.getInt(BoardKeys::Index) == 3 && prefs.getInt(BoardKeys::FirstEnter3) == 0) {
        prefs.setInt(BoardKeys::FirstEnter3, 1);
        if (guide) {
            show(guide->Mask, false);
            if (guide->Handle) guide->Handle->setLocalPosition({-267, -200, 0});
            guide->ShowHighlights(true, 2, 6);
        }
    }
    show(BlackPanel, true);
    boosterTaken.notify(Hammer);
}

void PanelButtons::ExchangeStarButton(engine::SceneObject& button) {
    if (!readyToUse(Swap)) return;
    auto& prefs = engine().prefs();
    if (prefs.getInt(BoardKeys::Index) == 4 && prefs.getInt(BoardKeys::FirstEnter4) == 0)
        if (NoviceScript* guide = tutorial()) {
            show(guide->Mask, false);
            if (guide->Handle) guide->Handle->setLocalPosition({-156, -400, 0});
            guide->ShowHighlights(true, 3, 4);
        }
    show(BlackPanel, true);
    boosterTaken.notify(Swap);
    ChangePirchasePropsCount(ExchangeStarButtonCount, button);
}

void PanelButtons::AllChangeStar(engine::SceneObject&) {
    if (!readyToUse(Shuffle)) return;
    auto& prefs = engine().prefs();
    if (prefs.getInt(BoardKeys::Index) == 5 && prefs.getInt(BoardKeys::FirstEnter5) == 0) {
        prefs.setInt(BoardKeys::FirstEnter5, 1);
        if (NoviceScript* guide = tutorial()) {
            show(guide->Mask, false);
            show(guide->Handle, false);
            if (guide->DeStoryStarButton) guide->DeStoryStarButton->setInteractable(true);
            if (guide->ExchangeStarButton) guide->ExchangeStarButton->setInteractable(true);
        }
    }
    shuffleUsed.notify();
    UseBooster(Shuffle);
}

void PanelButtons::UseBooster(Booster booster) { setCount(booster, countOf(booster) - 1); }

void PanelButtons::BlackPanelButton() {
    choiceCancelled.notify();
    show(BlackPanel, false);
}

void PanelButtons::Buy_DestroyStar() { buy(Hammer); }
void PanelButtons::Buy_ExchangeStarButton() { buy(Swap); }
void PanelButtons::Buy_AllChangeStar() { buy(Shuffle); }

void PanelButtons::buy(Booster booster) {
    const int price = priceOf(booster);
    if (const auto refusal = board::BoosterShop::refusal(DiamondCount, countOf(booster), price)) {
        CreatePopupWindow(*refusal);
        return;
    }
    // Spend and credit are stored in one frame: a kill during the animation loses neither.
    DiamondCount -= price;
    engine().prefs().setInt(BoardKeys::MoneyCount, DiamondCount);
    const int bought = countOf(booster) + board::BoosterShop::kUsesPerPurchase;
    countOf(booster) = bought;
    engine::SceneObject* button = Btn_Group[booster].get();
    if (button) engine().prefs().setInt(button->name(), bought);
    // The badge shows the new count when the flying icon reaches it.
    const auto showBadge = [self = engine::Ref<PanelButtons>(this), booster] {
        if (self) self->setCount(booster, self->countOf(booster));
    };
    engine::SceneObject* badge = button ? button->findChild("Count") : nullptr;
    if (button && badge) PlayBuyAnim(*button, BuyPropCounts[3], showBadge, *badge);
    else showBadge();
    closeBuyPanel();
    showWallet();
}

void PanelButtons::closeBuyPanel() { shrinkAndHide(BuyPanel, 0.6, engine::Ease::Linear); }

void PanelButtons::Exit_BuyPanel() { closeBuyPanel(); }

void PanelButtons::PlayBuyAnim(engine::SceneObject& parent, const std::string& sprite, std::function<void()> action,
                               engine::SceneObject& target) {
    engine::SceneObject& pur = parent.createChild("Pur");
    pur.setSize({80, 80});
    pur.setLocalScale({0.6f, 0.8f, 1});
    pur.addComponent<engine::Image>(sprite).setCatchesTaps(false);
    engine::moveWorld(pur, target.worldPosition(), 0.5)
        .boundTo(pur)
        .whenDone([action = std::move(action), purRef = engine::Ref<engine::SceneObject>(&pur)] {
            if (action) action();
            if (purRef) purRef->engine().destroy(*purRef);
        });
}

void PanelButtons::CreatePopupWindow(std::string_view text) {
    // Raised in the toast layer rather than in the panel, so the panel's own animations never cut it short.
    const std::string shown = ToolUtil::LanguageMgr::GetValueToKey(text);
    if (NormalTips) ToolUtil::TipsView::Instance().CreateTipsUI(shown, NormalTips);
    else ToolUtil::TipsView::Instance().CreateTipsUI(shown);
}

// ---- pause panel and sound switches ----

void PanelButtons::ShowPausePanel() {
    show(PausePanelTra, true);
    engine::SceneObject* box = boxOf(PausePanelTra);
    if (!box) return;
    engine::scaleTo(*box, 1.0f, 0.6).withEase(ease).whenDone([self = engine::Ref<PanelButtons>(this)] {
        if (self) engine::shakeScale(self->object(), 0.6, {0.2f, 10, 90, true});
    });
}

void PanelButtons::HidePausePanel() { shrinkAndHide(PausePanelTra, 0.4, engine::Ease::Linear); }

void PanelButtons::Music_Toggle() {
    if (SoundSwitches) SoundSwitches->Music_Toggle();
}

void PanelButtons::Music_Toggle1() {
    if (SoundSwitches) SoundSwitches->Music_Toggle1();
}

// ---- gift boxes ----

void PanelButtons::GiftPanelTrue() {
    show(GitPanel, true);
    if (engine::SceneObject* box = boxOf(GitPanel)) engine::scaleTo(*box, 1.0f, 0.3);
}

void PanelButtons::closeGiftPanel() { shrinkAndHide(GitPanel, 0.3, engine::Ease::Linear); }

void PanelButtons::Gift_ExitBtn() { closeGiftPanel(); }

void PanelButtons::Gift_Btn(engine::Image& boxImage) {
    auto& prefs = engine().prefs();
    const int opened = prefs.getInt(BoardKeys::OpenCount);
    if (KeyCount <= 0) {
        CreatePopupWindow("There's no key to open it");
        return;
    }
    engine::SceneObject& box = boxImage.object();
    const GiftReward* gift = box.component<GiftReward>();
    const GiftReward::GiftType type = gift ? gift->giftType : GiftReward::GiftType::Gold;
    // A cash box asks for its offer before the key is taken: a box the pacing refuses stays closed and keeps it.
    QivNS::CanShowResult offer;
    if (type != GiftReward::GiftType::Gold) {
        const bool paypal = type == GiftReward::GiftType::PP;
        offer = Voltrel::CashOut::CashOutInstance::Instance().CheckRecvieOffer(paypal ? "PayPal" : "Amazon",
                                                                               paypal ? "BoxPP" : "BoxAM");
        if (!offer.canShow) {
            log().line("gift box ", box.name(), " stays closed: ", offer.reason);
            CreatePopupWindow(kGiftNotReady);
            return;
        }
    }
    boxImage.setSprite(GiftSprite[1]);
    if (auto* button = box.component<engine::Button>()) button->setInteractable(false);
    prefs.setInt(BoardKeys::OpenCount, opened + 1);

    const auto reveal = [&box](size_t content) {
        if (engine::SceneObject* shown = box.child(content)) shown->setActive(true);
    };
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

    // The last key icon that is not already on its way out.
    for (size_t i = KeysObj.size(); i-- > 0;) {
        engine::Ref<engine::SceneObject> key = KeysObj[i];
        if (!key) continue;
        KeysObj[i].reset();
        engine::scaleTo(*key, 0.0f, 0.5).whenDone([key] {
            if (key) key->engine().destroy(*key);
        });
        break;
    }
    const Voltrel::MessageEntity giftOpened{std::nullopt, {std::any(3)}};
    Voltrel::MessageCenter::DispatchMessage("CashOutAwardMarqueeAddTarget", &giftOpened);
    KeyCount -= 1;
    prefs.setInt(BoardKeys::KeyCount, KeyCount);
    if ((opened + 1) % kOpeningsPerBoard == 0) invoke(1.0, [this] { ClearData(); });
}

void PanelButtons::ClearData() {
    if (RewardScrppt::clear_Btndata) RewardScrppt::clear_Btndata();
}

void PanelButtons::GoldReward() {
    show(ADPanel, true);
    if (GamObj) engine::scaleTo(*GamObj, 1.0f, 0.5);
    AddMoneyCount = engine().random().range(15, 25);
    if (GamObj)
        if (engine::SceneObject* label = GamObj->findChild("AddMoneyCount"))
            if (auto* text = label->component<engine::Text>()) text->setText(std::to_string(AddMoneyCount));
}

void PanelButtons::closePrizePanel() {
    closeGiftPanel();
    show(ADPanel, false);
    if (GamObj) GamObj->setLocalScale({0, 0, 0});
}

void PanelButtons::flyDiamonds(int diamonds) {
    const auto credit = [self = engine::Ref<PanelButtons>(this), diamonds] {
        if (!self) return;
        self->AddDiamonds(diamonds);
        Voltrel::CashOut::CashOutInstance::Instance().AddDamondCount(diamonds);
    };
    if (GiftMoneyFather && DiamondImage) ToolUtil::CATool::CreatorGoldEffect(*GiftMoneyFather, MoneySprite, credit, *DiamondImage);
    else credit();
}

void PanelButtons::AD_Btn() {
    const engine::Ref<PanelButtons> self(this);
    const auto close = [self] {
        if (self) self->closePrizePanel();
    };
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "1", "Gift",
        [self] {
            if (!self) return;
            self->flyDiamonds(2 * self->AddMoneyCount);
            self->closePrizePanel();
        },
        close, close);
}

void PanelButtons::NoAD_Btn() {
    flyDiamonds(AddMoneyCount);
    closePrizePanel();
}

// ---- leaving a level ----

int PanelButtons::boardScore() const { return scoreSource ? scoreSource() : 0; }

void PanelButtons::addKey() {
    if (KeyCount >= kMostKeys) return;
    KeyCount += 1;
    engine().prefs().setInt(BoardKeys::KeyCount, KeyCount);
}

void PanelButtons::leave(int scene) {
    _leaving = true;
    engine().loadScene(scene);
}

void PanelButtons::leaveMode1Level() {
    auto& prefs = engine().prefs();
    const GameMode mode1 = GameMode::of(false);
    prefs.deleteKey(mode1.wonKey);
    if (prefs.getInt(mode1.levelKey) > 98) {
        prefs.setInt(BoardKeys::Model1Final, 1);
        leave(board::kMainMenuScene);
    } else {
        leave(board::kGameScene);
    }
    addKey();
}

// A level won in either mode counts for the award marquee's level task.
void PanelButtons::countLevelPassed() {
    const Voltrel::MessageEntity levelPassed{std::nullopt, {std::any(0)}};
    Voltrel::MessageCenter::DispatchMessage("CashOutAwardMarqueeAddTarget", &levelPassed);
}

void PanelButtons::NextSceneButton() {
    if (_leaving) return;
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    if (mode.mode2) {
        const int a = prefs.getInt(mode.levelKey) + 1;
        prefs.setInt(mode.levelKey, a);
        board::LevelWins::Count(prefs, true);
        prefs.setInt(mode.targetKey, prefs.getInt(mode.targetKey) + (a > 5 ? 2100 : 2000));
        prefs.setInt(mode.scoreKey, boardScore());
        prefs.setFloat(mode.sliderKey, 0);
        prefs.setInt(BoardKeys::ResetScore, boardScore());
        prefs.deleteKey(mode.wonKey);
        leave(board::kGameScene);
        addKey();
        countLevelPassed();
        return;
    }
    if (prefs.getInt(mode.wonKey) == 1) {
        const int a = prefs.getInt(mode.levelKey) + 1;
        prefs.setInt(mode.levelKey, a);
        board::LevelWins::Count(prefs, false);
        prefs.setInt(mode.targetKey, 100);
        prefs.setInt(mode.scoreKey, 0);
        prefs.setFloat(mode.sliderKey, 0);
        countLevelPassed();
        leaveMode1Level();
        return;
    }
    auto self = engine::Ref<PanelButtons>(this);
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "LossPanel", "Skip_btn",
        [self, mode] {
            if (!self || self->_leaving) return;
            auto& store = self->engine().prefs();
            const int a = store.getInt(mode.levelKey) + 1;
            store.setInt(mode.levelKey, a);
            store.setInt(mode.targetKey, store.getInt(mode.targetKey) + (a > 5 ? 1500 : 2000));
            store.setInt(mode.scoreKey, self->boardScore());
            store.setFloat(mode.sliderKey, 0);
            self->leaveMode1Level();
        },
        [] { ToolUtil::TipsView::OpenTipsView("Skip ads, lose rewards."); },
        [] { ToolUtil::TipsView::OpenTipsView("Ad is not ready yet, please try again later."); });
}

void PanelButtons::Scence1AD_btn() {
    if (_leaving) return;
    auto self = engine::Ref<PanelButtons>(this);
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "1", "Scene1",
        [self] {
            if (!self || self->_leaving) return;
            auto& store = self->engine().prefs();
            const GameMode mode1 = GameMode::of(false);
            store.setInt(mode1.levelKey, store.getInt(mode1.levelKey) + 1);
            store.setInt(mode1.targetKey, 100);
            store.setInt(mode1.scoreKey, 0);
            store.setFloat(mode1.sliderKey, 0);
            self->leaveMode1Level();
        },
        {}, {});
}

void PanelButtons::ResetSceneButton() {
    if (_leaving) return;
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    prefs.setInt(mode.levelKey, prefs.getInt(mode.levelKey));
    prefs.setInt(mode.scoreKey, mode.mode2 ? StartScore : 0);
    prefs.setInt(mode.exitKey, 0);
    prefs.setFloat(mode.sliderKey, mode.mode2 ? StarScoreSlidervalue : 0);
    prefs.deleteKey(mode.wonKey);
    leave(board::kGameScene);
}

void PanelButtons::ReturnMain_btn() {
    if (_leaving) return;
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    prefs.setInt(mode.exitKey, 1);
    prefs.setInt(mode.scoreKey, boardScore());
    if (prefs.getInt(BoardKeys::Noviclevel) <= 5) prefs.setInt(BoardKeys::Noviclevel, prefs.getInt(BoardKeys::Noviclevel) - 1);
    leave(board::kMainMenuScene);
}

void PanelButtons::Exit_btn() {
    auto& prefs = engine().prefs();
    prefs.setInt(BoardKeys::IsExit, 1);
    prefs.setInt(BoardKeys::Score, boardScore());
    engine().requestQuit();
}

void PanelButtons::onApplicationQuit() {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    prefs.setInt(mode.exitKey, 1);
    if (mode.mode2) {
        prefs.setInt(BoardKeys::IsExit1, 1);
        prefs.setInt(mode.scoreKey, boardScore());
        if (const std::optional<float> bar = barSource ? barSource() : std::nullopt) prefs.setFloat(mode.sliderKey, *bar);
    }
    if (prefs.getInt(mode.wonKey) == 1) {
        // A level won but not yet left counts as passed.
        prefs.deleteKey(mode.wonKey);
        prefs.setInt(mode.exitKey, 0);
        prefs.setInt(mode.levelKey, prefs.getInt(mode.levelKey) + 1);
    }
}
