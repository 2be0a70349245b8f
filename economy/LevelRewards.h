// What one move of a recorded playthrough asks the reward rules for, in the order the board asks.
#pragma once

#include <vector>

#include "board/model/RewardSchedule.h"
#include "economy/LevelPlays.h"

namespace economy {

struct LevelReward {
    board::RewardCall call;
    int chips = 0;  // that many cash chips of the call; 0: one receive flow
};

std::vector<LevelReward> MoveRewards(int levelIndex, int movesBefore, const MoveRecord& move);

// The victory's receive flow opens unless the last move's coin dialog is still open then: a flow opened while
// another is open is dropped.
bool VictoryShown(int levelIndex, const Playthrough& moves);

}  // namespace economy
