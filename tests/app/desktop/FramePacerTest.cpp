// Frame pacing: a refresh's worth of frames while anything moves, a few while only decoration moves, long waits
// while the game only waits.
#include <gtest/gtest.h>

#include "app/desktop/FramePacer.h"

namespace {

using app::FramePacer;

// Checks by table how long the loop sleeps after a frame, and separately how much game time a
// frame may count. A row gives the seconds a frame took, the seconds until the next deadline (0
// while something animates, none if nothing is due), whether decoration moves and how long ago
// input came. The expected wait is the chosen period less the time already spent.
struct WaitCase {
    const char* name;
    double spent;
    std::optional<double> deadline;
    bool decorating;
    double sinceInput;
    double wait;
};

// A timer 0.2 s away gives 0.2 - 0.004 = 0.196. Decoration holds a 0.05 s period even with a timer
// due in 0.03 s, but gives way to animation and recent input. After a minute without input, only
// animation still keeps the wait below kLongestSleep. A frame slower than its period gives 0, not
// a negative wait.
TEST(FramePacer, WaitsOneRefreshWhileMovingAndUntilTheDeadlineOtherwise) {
    const FramePacer pacer(0);  // unknown refresh: 60 Hz
    ASSERT_DOUBLE_EQ(pacer.framePeriod(), 1.0 / 60);
    const std::vector<WaitCase> cases{
        {"animating", 0.004, 0.0, false, 5, 1.0 / 60 - 0.004},
        {"just after input", 0.004, std::nullopt, false, 0.1, 1.0 / 60 - 0.004},
        {"a timer in 0.2 s", 0.004, 0.2, false, 5, 0.196},
        {"nothing waits", 0.004, std::nullopt, false, 5, FramePacer::kLongestSleep - 0.004},
        {"a far timer", 0.004, 30.0, false, 5, FramePacer::kLongestSleep - 0.004},
        {"a frame slower than a refresh", 0.03, 0.0, false, 5, 0},
        {"decoration only", 0.004, std::nullopt, true, 5, 0.05 - 0.004},
        {"decoration and a nearer timer", 0.004, 0.03, true, 5, 0.05 - 0.004},
        {"decoration and animation", 0.004, 0.0, true, 5, 1.0 / 60 - 0.004},
        {"decoration just after input", 0.004, std::nullopt, true, 0.1, 1.0 / 60 - 0.004},
        {"decoration, away for a minute", 0.004, 30.0, true, 60, FramePacer::kLongestSleep - 0.004},
        {"decoration, away for a minute, a timer in 0.2 s", 0.004, 0.2, true, 60, FramePacer::kLongestSleep - 0.004},
        {"away for a minute, a timer in 0.1 s", 0.004, 0.1, false, 60, FramePacer::kLongestSleep - 0.004},
        {"away for a minute, animating", 0.004, 0.0, false, 60, 1.0 / 60 - 0.004},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(pacer.waitAfterFrame(c.spent, c.deadline, c.decorating, c.sinceInput), c.wait, 1e-9);
    }
    EXPECT_DOUBLE_EQ(FramePacer(144).framePeriod(), 1.0 / 144);
}

// Time beyond the planned sleep counts up to 0.1 s: 3.0 s with 0.01 s planned gives 0.11, while
// 0.5 s with 0.49 s planned is only 0.01 s over and counts in full.
TEST(FramePacer, PlannedSleepsCountInFullAndStallsAreClamped) {
    EXPECT_DOUBLE_EQ(FramePacer::stepFor(0.5, 0.49), 0.5) << "a planned half-second sleep";
    EXPECT_DOUBLE_EQ(FramePacer::stepFor(3.0, 0.01), 0.11) << "a dragged window";
    EXPECT_DOUBLE_EQ(FramePacer::stepFor(0.016, 0.0), 0.016);
}

}  // namespace
