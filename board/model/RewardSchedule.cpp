// The on-board reward table: the board components ask it, and so does the economy simulator.
#include "board/model/RewardSchedule.h"

namespace board {

// Pure lookups from level, move, tap or group size to a currency and event name; no state is kept,
// so the caller does the counting and the same arguments give the same answer. Where no entry
// matches, the optional ones return nullopt, meaning no reward. Move and tap counts start at 0, so
// 0 stands for the first.
std::optional<RewardCall> RewardSchedule::afterMove(int levelIndex, int movesBefore) {
    if (levelIndex == 1 && movesBefore == 0) return RewardCall{"PayPal", "FreePP"};
    if (levelIndex == 1 && movesBefore == 1) return RewardCall{"Amazon", "FreeAM"};
    if (levelIndex == 3 && movesBefore == 0) return RewardCall{"PayPal", "LevelPP3"};
    if (levelIndex == 3 && movesBefore == 2) return RewardCall{"Amazon", "LevelAM3"};
    if (levelIndex == 4 && movesBefore == 1) return RewardCall{"PayPal", "LevelPP4"};
    return std::nullopt;
}

// `c` is the number of moves already completed. A value without an entry leaves the switch and
// pays nothing, such as 0 or 1 on level 1.
std::optional<RewardCall> RewardSchedule::tutorialChip(int levelIndex, int c) {
    switch (levelIndex) {
        case 1:
            if (c == 2) return RewardCall{"PayPal", "FixPP1"};
            if (c == 3) return RewardCall{"Amazon", "FixAM1"};
            break;
        case 2:
            // Between them the two tests cover moves 0 to 4 on this level; from 5 on there is no
            // chip.
            if (c == 0 || c == 2 || c == 3) return RewardCall{"PayPal", "FixPP2"};
            if (c == 1 || c == 4) return RewardCall{"Amazon", "FixAM2"};
            break;
        case 3:
            if (c == 1) return RewardCall{"Amazon", "FixAM3"};
            if (c == 3) return RewardCall{"PayPal", "FixPP3"};
            break;
        default: break;
    }
    return std::nullopt;
}

// Only the first two taps pay. The level is not checked here, so the caller must ask on the right
// one.
std::optional<RewardCall> RewardSchedule::largestGroupChip(int tapsBefore) {
    if (tapsBefore == 0) return RewardCall{"PayPal", "FixPP5"};
    if (tapsBefore == 1) return RewardCall{"Amazon", "FixAM5"};
    return std::nullopt;
}

// Takes no arguments: group size and level have to be tested before the call.
RewardCall RewardSchedule::manyTilesChip() { return {"PayPal", "FixManyPP"}; }

RewardCall RewardSchedule::coin(bool paypalCoin) {
    return paypalCoin ? RewardCall{"PayPal", "LevelPP"} : RewardCall{"Amazon", "LevelAM"};
}

// Both bands include their ends: 7 gives the first reward, 8 the second, while 4 and 11 give none.
std::optional<RewardCall> RewardSchedule::merge(int n) {
    if (n >= 5 && n <= 7) return RewardCall{"PayPal", "MergePP"};
    if (n >= 8 && n <= 10) return RewardCall{"Amazon", "MergeAM"};
    return std::nullopt;
}

// Unlike the move and merge lookups this one has an answer for any level; those outside 1 to 5
// share the default.
RewardCall RewardSchedule::victory(int levelIndex) {
    switch (levelIndex) {
        case 1: return {"BTC", "FreeBT"};
        case 2: return {"Amazon", "PassAM2"};
        case 3: return {"PayPal", "PassPP3"};
        case 4: return {"Amazon", "PassAM4"};
        case 5: return {"PayPal", "PassPP5"};
        default: return {"PayPal", "PassPP"};
    }
}

}  // namespace board
