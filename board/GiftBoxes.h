// The HUD's gift boxes: their panel, a box opened with a key (gold, or a cash offer of the receive flow), and the
// gold prize panel that pays its diamonds once or, after a video, twice.
#pragma once

#include <array>
#include <string>

#include "board/Wallet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"

namespace board {

class GiftBoxes {
public:
    GiftBoxes(engine::Component& owner, Wallet& wallet, const engine::Template& noticeLook)
        : _owner(owner), _wallet(wallet), _noticeLook(noticeLook) {}

    // Set by the scene layout.
    engine::Ref<engine::SceneObject> GitPanel;  // its child "Pause" is the animated box
    std::array<std::string, 2> GiftSprite;      // closed, opened
    engine::Ref<engine::SceneObject> ADPanel, GamObj;
    engine::Ref<engine::SceneObject> GiftMoneyFather, DiamondImage;
    std::string MoneySprite;

    int AddMoneyCount = 0;  // the gold prize

    // The panel's box starts shrunk to nothing.
    void hidePanelBox();
    void openPanel();
    void closePanel();
    void openBox(engine::Image& box);
    void GoldReward();
    // The gold prize, doubled by a video or taken as it is.
    void claimWithVideo();
    void claim();
    void ClearData();

private:
    void closePrizePanel();
    void flyDiamonds(int diamonds);

    engine::Component& _owner;
    Wallet& _wallet;
    const engine::Template& _noticeLook;
};

}  // namespace board
