// The running counters behind the flying score labels: the number shown and the number credited.
#pragma once

namespace board {

class ScoreCounter {
public:
    // Shown on the next label; then advances (mode 2: +2 while the level index is below 5, else +5; mode 1: 1).
    int takeLabel(bool mode2, int levelIndex);
    // Credited by the label that lands now; then advances by 2 while the level index is below 5, else 5.
    int takeCredit(int levelIndex);
    // What the next `labels` landings credit in all, if nothing resets the counter meanwhile.
    int nextCredits(int labels, int levelIndex) const;
    // End of a pop loop: both counters back to 5.
    void resetAfterPops() { Num = Numbers = 5; }

    int Num = 1;
    int Numbers = 5;

    // What popping a group of `tiles` credits when the counter stands at `credit` now, replaying the pop's
    // timing on frames of `frame` seconds: pops `timing.gap` apart (the first at once), each label landing
    // `timing.flight` after its pop, and the counter back at 5 once the last pop's wait is over. Labels that land
    // before that credit on from `credit`; the rest start again from 5. A frame of 0 replays exact times.
    struct PopTiming {
        double gap;
        double flight;
        double frame;
    };
    static int pointsForGroup(int tiles, int levelIndex, int credit, PopTiming timing);
};

}  // namespace board
