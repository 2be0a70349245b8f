// The HUD's half of the boosters: the three counts with their badges (each stored under its button's object
// name), whether the boosters can be used now, the dimming while a tile is chosen, and the buy panel.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "board/Wallet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Easing.h"

namespace board {

enum Booster : std::size_t { Hammer = 0, Swap = 1, Shuffle = 2 };

class BoosterBar {
public:
    BoosterBar(engine::Component& owner, Wallet& wallet, const engine::Template& noticeLook, const engine::Ease& ease)
        : _owner(owner), _wallet(wallet), _noticeLook(noticeLook), _ease(ease) {}

    bool OpenButton = true;  // boosters usable
    int DestroyStarButtonCount = 0, ExchangeStarButtonCount = 0, AllChangeStarCount = 0;
    int PurchasePropsMoney = 170, PurchaseExchangeMoney = 220, PurchaseAllChangeMoney = 290;
    // Set by the scene layout.
    std::array<engine::Ref<engine::SceneObject>, 3> Btn_Group;  // each has a child "Count"
    std::array<std::string, 10> BuyPropCounts;                  // count badge sprites, by count
    engine::Ref<engine::SceneObject> BlackPanel;                // dims the HUD while a tile is chosen
    engine::Ref<engine::SceneObject> BuyPanel;                  // its child "Pause" is the animated box

    // The stored counts, after the tutorial's free uses granted at every load until its step is done.
    void load();
    int& countOf(Booster booster);
    int priceOf(Booster booster) const;
    // False when the press does nothing; opens the buy panel when there is nothing left to use.
    bool readyToUse(Booster booster);
    // One use of `booster` is spent.
    void use(Booster booster);
    void buy(Booster booster);
    void closeBuyPanel();
    void ChangePirchasePropsCount(int count, engine::SceneObject& button);
    static void PlayBuyAnim(engine::SceneObject& parent, const std::string& sprite, std::function<void()> action,
                            engine::SceneObject& target);

private:
    // The stored count and the badge of `booster` follow `count`.
    void setCount(Booster booster, int count);

    engine::Component& _owner;
    Wallet& _wallet;
    const engine::Template& _noticeLook;
    const engine::Ease& _ease;
};

}  // namespace board
