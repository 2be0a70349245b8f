// Counter steps.
#include "board/model/ScoreCounter.h"

namespace board {

namespace {
int stepFor(int levelIndex) { return levelIndex < 5 ? 2 : 5; }
}  // namespace

int ScoreCounter::takeLabel(bool mode2, int levelIndex) {
    const int shown = Num;
    Num = mode2 ? Num + stepFor(levelIndex) : 1;
    return shown;
}

int ScoreCounter::nextCredits(int labels, int levelIndex) const {
    return labels * Numbers + stepFor(levelIndex) * labels * (labels - 1) / 2;
}

int ScoreCounter::takeCredit(int levelIndex) {
    const int credited = Numbers;
    Numbers += stepFor(levelIndex);
    return credited;
}

int ScoreCounter::pointsForGroup(int tiles, int levelIndex) {
    ScoreCounter counter;
    counter.resetAfterPops();
    int points = 0;
    for (int i = 0; i < tiles; ++i) points += counter.takeCredit(levelIndex);
    return points;
}

}  // namespace board
