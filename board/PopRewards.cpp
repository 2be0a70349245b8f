// The reward calls of a pop, in the order the reward rules expect them.
#include "board/PopRewards.h"

#include "board/RewardScrppt.h"
#include "board/model/RewardSchedule.h"

namespace board {

namespace {
using S = RewardSchedule;
}  // namespace

void askRewardRules(RewardScrppt& rewards, Brixel_Cell& tile, int groupSize, int levelIndex) {
    if (groupSize <= S::kMostTilesToCollectACoin) rewards.CreateReward(tile);
    rewards.CreatePpReward(tile);
    rewards.CreatePpReward2(tile);
    rewards.CreatePpReward3(tile);
    rewards.CreatePpReward6(tile);
    if (levelIndex == S::kLevelOfLargestGroupChips) rewards.CreatePpReward5(tile);
}

void groupPopped(RewardScrppt& rewards, int levelIndex) {
    if (levelIndex >= S::kFirstLevelWithCoins) rewards.updateReward();
    if (levelIndex == S::kLevelOfLargestGroupChips) rewards.AClick += 1;
}

}  // namespace board
