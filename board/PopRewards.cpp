// The reward calls of a pop, in the order the reward rules expect them.
#include "board/PopRewards.h"

#include "board/RewardScrppt.h"

namespace board {

namespace {
constexpr int kMostTilesToCollectACoin = 4;  // in larger groups a coin pops with its tile
constexpr int kFirstLevelWithCoins = 6;      // the level number (index + 1) from which coins are refilled
constexpr int kLevelOfLargestGroupChips = 5;
}  // namespace

void askRewardRules(RewardScrppt& rewards, Brixel_Cell& tile, int groupSize, int levelIndex) {
    if (groupSize <= kMostTilesToCollectACoin) rewards.CreateReward(tile);
    rewards.CreatePpReward(tile);
    rewards.CreatePpReward2(tile);
    rewards.CreatePpReward3(tile);
    rewards.CreatePpReward6(tile);
    if (levelIndex == kLevelOfLargestGroupChips) rewards.CreatePpReward5(tile);
}

void groupPopped(RewardScrppt& rewards, int levelIndex) {
    if (levelIndex >= kFirstLevelWithCoins) rewards.updateReward();
    if (levelIndex == kLevelOfLargestGroupChips) rewards.AClick += 1;
}

}  // namespace board
