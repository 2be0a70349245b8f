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

    // What popping a group of `tiles` credits, label by label from a fresh pop loop.
    static int pointsForGroup(int tiles, int levelIndex);
};

}  // namespace board
