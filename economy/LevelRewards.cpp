// The board's reward calls of a move: tutorial and large-group chips per tile, a collected coin's receive flow
// (one at a time, so of two coins in one move only the first opens), the merge reward and the per-move pop-up.
#include "economy/LevelRewards.h"

#include "board/ComboScript.h"

namespace economy {

using board::RewardSchedule;

std::vector<LevelReward> MoveRewards(int level, int movesBefore, const MoveRecord& move) {
    std::vector<LevelReward> rewards;
    const int size = move.groupSize;
    if (auto chip = RewardSchedule::tutorialChip(level, movesBefore)) rewards.push_back({*chip, size});
    if (level == RewardSchedule::kLevelOfLargestGroupChips)
        if (auto chip = RewardSchedule::largestGroupChip(movesBefore)) rewards.push_back({*chip, size});
    if (level >= RewardSchedule::kFirstLevelWithCoins && size > RewardSchedule::kMostTilesForChips)
        rewards.push_back({RewardSchedule::manyTilesChip(), size});
    if (level >= RewardSchedule::kFirstLevelWithCoins && (move.paypalCoins || move.otherCoins))
        rewards.push_back({RewardSchedule::coin(move.paypalCoins > 0), 0});
    if (level >= RewardSchedule::kFirstLevelWithCoins && ComboScript::BannerFor(size) >= 0)
        if (auto merge = RewardSchedule::merge(size)) rewards.push_back({*merge, 0});
    if (auto call = RewardSchedule::afterMove(level, movesBefore)) rewards.push_back({*call, 0});
    return rewards;
}

bool VictoryShown(int level, const Playthrough& moves) {
    if (moves.empty() || level < RewardSchedule::kFirstLevelWithCoins) return true;
    return !(moves.back().paypalCoins || moves.back().otherCoins);
}

}  // namespace economy
