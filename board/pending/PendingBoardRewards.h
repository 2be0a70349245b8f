// Temporary on-board reward calls: labels, markers, cash chips and the level-completion reward do nothing yet.
#pragma once

class Brixel_Cell;

namespace board {

// Filled in by the on-board rewards; the board's reward component takes these from here until then.
class PendingBoardRewards {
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

}  // namespace board
