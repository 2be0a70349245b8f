// HUD behaviour: booster presses and purchases and the pause panel; the wallet, the gift boxes and the level exits
// are handed to their own parts.
#include "board/PanelButtons.h"

#include "board/BoardKeys.h"
#include "board/NoviceScript.h"
#include "board/Notice.h"
#include "board/PanelBox.h"
#include "board/model/BoosterShop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

using board::BoardKeys;
using board::boxOf;
using board::show;
using board::shrinkAndHide;

namespace {

NoviceScript* tutorial() { return NoviceScript::Instances.get(); }

}  // namespace

void PanelButtons::onCreate() {
    OpenButton = true;
    instance = this;
    exits.captureStart();
    loadBoosters();
    wallet.load();
    wallet.show();
    gifts.hidePanelBox();
}

void PanelButtons::onDestroy() {
    if (instance.get() == this) instance.reset();
}

// ---- wallet and keys ----

void PanelButtons::AddDiamonds(int diamonds) { wallet.add(diamonds); }

void PanelButtons::CreatKey(int count) { wallet.CreatKey(count); }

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
    if (const auto refusal = board::BoosterShop::refusal(wallet.DiamondCount, countOf(booster), price)) {
        CreatePopupWindow(*refusal);
        return;
    }
    // Spend and credit are stored in one frame: a kill during the animation loses neither.
    wallet.spend(price);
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
    wallet.show();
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

void PanelButtons::CreatePopupWindow(std::string_view text) { board::showNotice(text, NormalTips); }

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

void PanelButtons::GiftPanelTrue() { gifts.openPanel(); }
void PanelButtons::Gift_ExitBtn() { gifts.closePanel(); }
void PanelButtons::Gift_Btn(engine::Image& box) { gifts.openBox(box); }
void PanelButtons::GoldReward() { gifts.GoldReward(); }
void PanelButtons::AD_Btn() { gifts.claimWithVideo(); }
void PanelButtons::NoAD_Btn() { gifts.claim(); }
void PanelButtons::ClearData() { gifts.ClearData(); }

// ---- leaving a level ----

void PanelButtons::NextSceneButton() { exits.next(); }
void PanelButtons::Scence1AD_btn() { exits.skipWithVideo(); }
void PanelButtons::ResetSceneButton() { exits.restart(); }
void PanelButtons::ReturnMain_btn() { exits.toMenu(); }
void PanelButtons::Exit_btn() { exits.quit(); }
void PanelButtons::onApplicationQuit() { exits.appQuitting(); }
