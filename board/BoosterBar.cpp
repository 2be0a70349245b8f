// Booster counts and purchases: a purchase's spend and credit are stored in one frame.
#include "board/BoosterBar.h"

#include "board/BoardKeys.h"
#include "board/Notice.h"
#include "board/PanelBox.h"
#include "board/model/BoosterShop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace board {

// Keeps each booster's count in a field, in the store and on a badge, and sells more uses for the
// wallet's diamonds. The store key is the button's object name, so renaming a button in the layout
// loses its count. Loading and using go through setCount, which updates all three, while a
// purchase stores the count first and lets the badge follow after an animation. A press should
// pass readyToUse before use takes one away.
int& BoosterBar::countOf(Booster booster) {
    switch (booster) {
        case Hammer: return DestroyStarButtonCount;
        case Swap: return ExchangeStarButtonCount;
        case Shuffle: break;
    }
    // Shuffle leaves the switch to reach this return, so the function has a result on every path.
    return AllChangeStarCount;
}

int BoosterBar::priceOf(Booster booster) const {
    switch (booster) {
        case Hammer: return PurchasePropsMoney;
        case Swap: return PurchaseExchangeMoney;
        case Shuffle: break;
    }
    return PurchaseAllChangeMoney;
}

void BoosterBar::load() {
    auto& prefs = _owner.engine().prefs();
    const int index = prefs.getInt(BoardKeys::Index);
    // The count is set to 3, not raised by 3, so reloading during the tutorial does not pile up
    // uses. The grants come before the loop below, which reads the stored counts.
    if (index == 3 && prefs.getInt(BoardKeys::FirstEnter3) == 0) prefs.setInt(BoardKeys::HammerCount, 3);
    if (index == 4 && prefs.getInt(BoardKeys::FirstEnter4) == 0) prefs.setInt(BoardKeys::SwapCount, 3);
    if (index == 5 && prefs.getInt(BoardKeys::FirstEnter5) == 0) prefs.setInt(BoardKeys::ShuffleCount, 3);
    for (Booster booster : {Hammer, Swap, Shuffle}) {
        const engine::Ref<engine::SceneObject>& button = Btn_Group[booster];
        if (button) setCount(booster, prefs.getInt(button->name()));
    }
}

void BoosterBar::setCount(Booster booster, int count) {
    countOf(booster) = count;
    if (engine::SceneObject* button = Btn_Group[booster].get()) ChangePirchasePropsCount(count, *button);
}

void BoosterBar::ChangePirchasePropsCount(int count, engine::SceneObject& button) {
    // The sprite changes only for counts from 0 to 9. A count of 12 leaves the old sprite on the
    // badge but is still stored below.
    if (engine::SceneObject* badge = button.findChild("Count"))
        if (auto* image = badge->component<engine::Image>(); image && count >= 0 && count < static_cast<int>(BuyPropCounts.size()))
            image->setSprite(BuyPropCounts[static_cast<size_t>(count)]);
    _owner.engine().prefs().setInt(button.name(), count);
}

bool BoosterBar::readyToUse(Booster booster) {
    if (!OpenButton) return false;
    if (countOf(booster) > 0) return true;
    show(BuyPanel, true);
    if (engine::SceneObject* box = boxOf(BuyPanel)) engine::scaleTo(*box, 1.0f, 0.6).withEase(_ease);
    return false;
}

// Does not check for zero itself; readyToUse tells whether a use is left.
void BoosterBar::use(Booster booster) { setCount(booster, countOf(booster) - 1); }

void BoosterBar::buy(Booster booster) {
    const int price = priceOf(booster);
    // A refusal returns before anything is spent and leaves the buy panel open.
    if (const auto refusal = BoosterShop::refusal(_wallet.DiamondCount, countOf(booster), price)) {
        showNotice(*refusal, _noticeLook);
        return;
    }
    // A kill during the animation loses neither the spend nor the credit.
    _wallet.spend(price);
    // The new count goes into the field and the store right after the spend, without waiting for
    // the icon to land.
    const int bought = countOf(booster) + BoosterShop::kUsesPerPurchase;
    countOf(booster) = bought;
    engine::SceneObject* button = Btn_Group[booster].get();
    if (button) _owner.engine().prefs().setInt(button->name(), bought);
    // The badge shows the new count when the flying icon reaches it.
    const auto showBadge = [this, owner = engine::Ref<engine::Component>(&_owner), booster] {
        // Reads the count on landing instead of using `bought`: if the purchase made it 4 and one
        // was used during the flight, the badge shows 3.
        if (owner) setCount(booster, countOf(booster));
    };
    engine::SceneObject* badge = button ? button->findChild("Count") : nullptr;
    if (button && badge) PlayBuyAnim(*button, BuyPropCounts[3], showBadge, *badge);
    else showBadge();
    closeBuyPanel();
    _wallet.show();
}

void BoosterBar::closeBuyPanel() { shrinkAndHide(BuyPanel, 0.6, engine::Ease::Linear); }

void BoosterBar::PlayBuyAnim(engine::SceneObject& parent, const std::string& sprite, std::function<void()> action,
                             engine::SceneObject& target) {
    engine::SceneObject& pur = parent.createChild("Pur");
    pur.setSize({80, 80});
    pur.setLocalScale({0.6f, 0.8f, 1});
    pur.addComponent<engine::Image>(sprite).setCatchesTaps(false);
    // The target's position is read once at the start, so the icon does not follow a badge that
    // moves during the flight.
    engine::moveWorld(pur, target.worldPosition(), 0.5)
        .boundTo(pur)
        .whenDone([action = std::move(action), purRef = engine::Ref<engine::SceneObject>(&pur)] {
            // The badge is updated before the flying icon disappears.
            if (action) action();
            if (purRef) purRef->engine().destroy(*purRef);
        });
}

}  // namespace board
