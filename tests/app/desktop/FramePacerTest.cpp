// Frame pacing: a refresh's worth of frames while anything moves, long waits while the game only waits.
#include <gtest/gtest.h>

#include "app/desktop/FramePacer.h"

namespace {

using app::FramePacer;

struct WaitCase {
    const char* name;
    double spent;
    std::optional<double> deadline;
    double sinceInput;
    double wait;
};

TEST(FramePacer, WaitsOneRefreshWhileMovingAndUntilTheDeadlineOtherwise) {
    const FramePacer pacer(0);  // unknown refresh: 60 Hz
    ASSERT_DOUBLE_EQ(pacer.framePeriod(), 1.0 / 60);
    const std::vector<WaitCase> cases{
        {"animating", 0.004, 0.0, 5, 1.0 / 60 - 0.004},
        {"just after input", 0.004, std::nullopt, 0.1, 1.0 / 60 - 0.004},
        {"a timer in 0.2 s", 0.004, 0.2, 5, 0.196},
        {"nothing waits", 0.004, std::nullopt, 5, FramePacer::kLongestSleep - 0.004},
        {"a far timer", 0.004, 30.0, 5, FramePacer::kLongestSleep - 0.004},
        {"a frame slower than a refresh", 0.03, 0.0, 5, 0},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(pacer.waitAfterFrame(c.spent, c.deadline, c.sinceInput), c.wait, 1e-9);
    }
    EXPECT_DOUBLE_EQ(FramePacer(144).framePeriod(), 1.0 / 144);
}

TEST(FramePacer, PlannedSleepsCountInFullAndStallsAreClamped) {
    EXPECT_DOUBLE_EQ(FramePacer::stepFor(0.5, 0.49), 0.5) << "a planned half-second sleep";
    EXPECT_DOUBLE_EQ(FramePacer::stepFor(3.0, 0.01), 0.11) << "a dragged window";
    EXPECT_DOUBLE_EQ(FramePacer::stepFor(0.016, 0.0), 0.016);
}

}  // namespace
