// What the on-board reward rules are asked when tiles pop: about each popped tile, and about a whole group.
#pragma once

class Brixel_Cell;
class RewardScrppt;

namespace board {

// Before `tile` of a group of `groupSize` leaves the board (its carried coin is still on it).
void askRewardRules(RewardScrppt& rewards, Brixel_Cell& tile, int groupSize, int levelIndex);
// Once every tile of the group has popped.
void groupPopped(RewardScrppt& rewards, int levelIndex);

}  // namespace board
