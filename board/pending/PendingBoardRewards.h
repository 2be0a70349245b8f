// Temporary on-board reward calls: the coins on tiles and the level-5 chips of the largest group do nothing yet.
#pragma once

class Brixel_Cell;

namespace board {

// Filled in by the on-board rewards; the board's reward component takes these from here until then.
class PendingBoardRewards {
public:
    void CreateReward(Brixel_Cell&) {}
    void CreatePpReward5(Brixel_Cell&) {}
    void updateReward() {}
};

}  // namespace board
