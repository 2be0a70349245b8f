// HUD behaviour: the booster presses with their tutorial steps and the pause panel; the counts and purchases, the
// wallet, the gift boxes and the level exits are handed to their own parts.
#include "board/PanelButtons.h"

#include "board/BoardKeys.h"
#include "board/NoviceScript.h"
#include "board/Notice.h"
#include "board/PanelBox.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

using board::BoardKeys;
using board::boxOf;
using board::show;
using board::shrinkAndHide;

namespace {

// Turns HUD presses into calls on the boosters, wallet, gift boxes and exits, and tells the board
// through listener lists when a booster is taken, used or given up. A booster press must first
// pass readyToUse, then moves the tutorial on if its level and flag match, and only then notifies
// the board. Hammer and swap only take the booster in hand and show the dimming, while the shuffle
// is spent in the same press.
NoviceScript* tutorial() { return NoviceScript::Instances.get(); }

}  // namespace

void PanelButtons::onCreate() {
    boosters.OpenButton = true;
    instance = this;
    exits.captureStart();
    boosters.load();
    wallet.load();
    wallet.show();
    gifts.hidePanelBox();
}

void PanelButtons::onDestroy() {
    // A HUD created later may already have taken over the shared reference, which must then stay.
    if (instance.get() == this) instance.reset();
}

// ---- wallet and keys ----

void PanelButtons::AddDiamonds(int diamonds) { wallet.add(diamonds); }

void PanelButtons::CreatKey(int count) { wallet.CreatKey(count); }

// ---- boosters ----

void PanelButtons::ChangePirchasePropsCount(int count, engine::SceneObject& button) {
    boosters.ChangePirchasePropsCount(count, button);
}

void PanelButtons::DestroyStarButton(engine::SceneObject&) {
    if (!boosters.readyToUse(Hammer)) return;
    auto& prefs = engine().prefs();
    NoviceScript* guide = tutorial();
    if (prefs.getInt(BoardKeys::Index) == 3 && prefs.getInt(BoardKeys::FirstEnter3) == 0) {
        // Written at the press, even without a live tutorial script, so giving the choice up
        // afterwards does not bring this step back.
        prefs.setInt(BoardKeys::FirstEnter3, 1);
        if (guide) {
            show(guide->Mask, false);
            if (guide->Handle) guide->Handle->setLocalPosition({-267, -200, 0});
            // The arguments are column, then row: only the tile at row 6, column 2 stays tappable,
            // and the back button is off until ShowHighlights is called with false.
            guide->ShowHighlights(true, 2, 6);
        }
    }
    show(boosters.BlackPanel, true);
    boosterTaken.notify(Hammer);
}

void PanelButtons::ExchangeStarButton(engine::SceneObject& button) {
    if (!boosters.readyToUse(Swap)) return;
    auto& prefs = engine().prefs();
    // The flag is read but not written in this handler, so the step runs again on each press for
    // as long as it stays 0.
    if (prefs.getInt(BoardKeys::Index) == 4 && prefs.getInt(BoardKeys::FirstEnter4) == 0)
        if (NoviceScript* guide = tutorial()) {
            show(guide->Mask, false);
            if (guide->Handle) guide->Handle->setLocalPosition({-156, -400, 0});
            guide->ShowHighlights(true, 3, 4);
        }
    show(boosters.BlackPanel, true);
    boosterTaken.notify(Swap);
    // Comes after the listeners have run, so the count passed on is the one they left.
    boosters.ChangePirchasePropsCount(boosters.ExchangeStarButtonCount, button);
}

void PanelButtons::AllChangeStar(engine::SceneObject&) {
    if (!boosters.readyToUse(Shuffle)) return;
    auto& prefs = engine().prefs();
    if (prefs.getInt(BoardKeys::Index) == 5 && prefs.getInt(BoardKeys::FirstEnter5) == 0) {
        prefs.setInt(BoardKeys::FirstEnter5, 1);
        if (NoviceScript* guide = tutorial()) {
            show(guide->Mask, false);
            show(guide->Handle, false);
            // Undoes the disabling that NoviceScript::onStart did for Index 5, where only the
            // shuffle was left to press.
            if (guide->DeStoryStarButton) guide->DeStoryStarButton->setInteractable(true);
            if (guide->ExchangeStarButton) guide->ExchangeStarButton->setInteractable(true);
        }
    }
    // Listeners hear of the shuffle before its use is deducted.
    shuffleUsed.notify();
    UseBooster(Shuffle);
}

void PanelButtons::UseBooster(Booster booster) { boosters.use(booster); }

void PanelButtons::BlackPanelButton() {
    choiceCancelled.notify();
    show(boosters.BlackPanel, false);
}

void PanelButtons::Buy_DestroyStar() { boosters.buy(Hammer); }
void PanelButtons::Buy_ExchangeStarButton() { boosters.buy(Swap); }
void PanelButtons::Buy_AllChangeStar() { boosters.buy(Shuffle); }

void PanelButtons::Exit_BuyPanel() { boosters.closeBuyPanel(); }

void PanelButtons::PlayBuyAnim(engine::SceneObject& parent, const std::string& sprite, std::function<void()> action,
                               engine::SceneObject& target) {
    board::BoosterBar::PlayBuyAnim(parent, sprite, std::move(action), target);
}

void PanelButtons::CreatePopupWindow(std::string_view text) { board::showNotice(text, NormalTips); }

// ---- pause panel and sound switches ----

void PanelButtons::ShowPausePanel() {
    show(PausePanelTra, true);
    engine::SceneObject* box = boxOf(PausePanelTra);
    // Without a box the panel simply stays shown, with no animation.
    if (!box) return;
    engine::scaleTo(*box, 1.0f, 0.6).withEase(ease).whenDone([self = engine::Ref<PanelButtons>(this)] {
        // The shake is applied to the HUD's own object, not to the box, once the box has reached
        // full size. The reference is tested because the HUD may be gone after the 0.6 seconds.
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
