// Temporary on-board reward component: the reward calls of the board do nothing while cash-out is off.
#pragma once

#include "engine/scene/Component.h"

class Brixel_Cell;

// Filled in by the on-board rewards (group labels, markers, cash chips and the level-completion reward).
class RewardScrppt : public engine::Component {
public:
    int count = 0;
    int AClick = 0;

    void CreateReward(Brixel_Cell&) {}
    void CreatePpReward(Brixel_Cell&) {}
    void CreatePpReward2(Brixel_Cell&) {}
    void CreatePpReward3(Brixel_Cell&) {}
    void CreatePpReward6(Brixel_Cell&) {}
    void CreatePpReward5(Brixel_Cell&) {}
    void updateReward() {}
    void SelectReward() {}
    void CustomsClearanceReward() {}
    void CreatePPorDiamod(int) {}
};
