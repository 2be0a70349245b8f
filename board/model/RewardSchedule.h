// Which on-board reward a level's moves, popped tiles, merges and victory ask for, by level number and move.
#pragma once

#include <optional>
#include <string_view>

namespace board {

struct RewardCall {
    std::string_view currency;
    std::string_view eventName;
    friend bool operator==(const RewardCall&, const RewardCall&) = default;
};

struct RewardSchedule {
    static constexpr int kMostTilesToCollectACoin = 4;  // in larger groups a coin pops with its tile
    static constexpr int kFirstLevelWithCoins = 6;      // level number (index + 1) from which coins lie on tiles
    static constexpr int kLevelOfLargestGroupChips = 5;
    static constexpr int kLastTutorialMoveLevel = 4;    // the per-move receive pop-ups stop after this level
    static constexpr int kStartCoins = 3;
    static constexpr int kMostTilesForChips = 10;       // larger groups pay a chip per tile

    // The receive pop-up at the end of move `movesBefore` (moves already completed) on level `levelIndex`.
    static std::optional<RewardCall> afterMove(int levelIndex, int movesBefore);
    // The chip each popped tile pays on tutorial levels 1 to 3, by the moves already completed.
    static std::optional<RewardCall> tutorialChip(int levelIndex, int movesBefore);
    // The chip each tile of the largest group pays on level 5, by the taps already resolved there.
    static std::optional<RewardCall> largestGroupChip(int tapsBefore);
    // The chip each tile of a group above ten tiles pays from level 6 on.
    static RewardCall manyTilesChip();
    // The receive pop-up of a coin collected from a tile: tagged "PP" or the other coin.
    static RewardCall coin(bool paypalCoin);
    // The receive pop-up once the praise banner of a group of `tiles` has risen (from level 6 on).
    static std::optional<RewardCall> merge(int tiles);
    // The receive pop-up at the victory.
    static RewardCall victory(int levelIndex);
};

}  // namespace board
