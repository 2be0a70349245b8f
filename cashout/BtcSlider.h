// The level-progress slider on the level-end panel: eight BTC gifts at fixed level counts, claimed one at a
// time through the receive dialog.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace Voltrel::CashOut {

class BtcSlider : public engine::Component {
public:
    static constexpr std::array<int, 8> GiftLevel{3, 6, 10, 12, 14, 16, 18, 20};
    enum GiftState { NotReached = 0, Reached = 1, Claimed = 2 };

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Button> Reward_Btn;
    int PassLevel = 0;

    void OnRewardBtn();

protected:
    void onCreate() override;
    void onEnable() override;

private:
    struct Gift {
        engine::Ref<engine::SceneObject> icon;
        int level;
    };
    int state(int level) const;
    void setState(int level, int value);
    void clearData();
    void look(const Gift& gift, bool white);
    void pulse(const Gift& gift);
    void stopPulse(int level);
    void ButtonCheck();

    std::vector<Gift> icon_group;
    std::map<int, engine::SequenceHandle> Sequencess;
};

}  // namespace Voltrel::CashOut
