// The board's reward component: rolls and restores the gift boxes; the on-board rewards are still stand-ins.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "board/GiftReward.h"
#include "board/pending/PendingBoardRewards.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class RewardScrppt : public engine::Component, public board::PendingBoardRewards {
public:
    // Closes every gift box again; set while a reward component is alive.
    static inline std::function<void()> clear_Btndata;

    engine::Ref<engine::SceneObject> GiftView;  // each child is a gift box
    std::array<std::string, 2> GiftSprite;      // closed, opened

    // Rolls every box's content and shows the boxes already opened.
    void InitGift();
    // A box opened before (its stored state k > 0) shows its child k - 1, looks open and takes no more taps.
    void InitGift_btn(engine::SceneObject& box);
    void Clear_btnData();
    GiftReward::GiftType Probability();

protected:
    void onStart() override;
    void onDestroy() override;
};
