// Counter steps.
#include "board/model/ScoreCounter.h"

#include <algorithm>
#include <cmath>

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

namespace {

// Frames a wait of `seconds` lasts, as the routines count it: resumed on the first frame that reaches its end.
long long waitFrames(double seconds, double frame) {
    constexpr double kTolerance = 1e-6;  // the routines' own
    return std::max(1LL, static_cast<long long>(std::ceil((seconds - kTolerance) / frame)));
}

// Frames from a label's creation to its landing: a tween advances on its first frame already, and lands on the
// frame whose advance takes its playhead to the end.
long long flightFrames(double seconds, double frame) {
    long long advances = 0;
    for (double playhead = 0; playhead < seconds; playhead += frame) ++advances;
    return std::max(0LL, advances - 1);
}

}  // namespace

int ScoreCounter::pointsForGroup(int tiles, int levelIndex, int credit, PopTiming timing) {
    // Times in frames (or in seconds when frames are 0); the reset runs before the landings of its frame.
    const bool exact = timing.frame <= 0;
    const double gap = exact ? timing.gap : static_cast<double>(waitFrames(timing.gap, timing.frame));
    const double flight = exact ? timing.flight : static_cast<double>(flightFrames(timing.flight, timing.frame));
    const double reset = gap * tiles;
    ScoreCounter counter;
    counter.Numbers = credit;
    int points = 0;
    bool wasReset = false;
    for (int i = 0; i < tiles; ++i) {
        if (!wasReset && gap * i + flight >= reset) {
            counter.resetAfterPops();
            wasReset = true;
        }
        points += counter.takeCredit(levelIndex);
    }
    return points;
}

}  // namespace board
