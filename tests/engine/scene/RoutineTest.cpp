// Routines wait on game time, frames and conditions, and stop with their component.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Ref.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Runs coroutines and timed calls on a component and checks when they resume and when they end.
// The sequence passes through a timed wait, a one-frame wait and a condition, noting a step after
// each, so the list of steps shows how far it has come. The fixture's frames last about 1/60 s,
// which the waits are measured against.
struct Runner : Component {
    std::vector<std::string> steps;
    bool flag = false;

    Routine popSequence() {
        steps.push_back("begin");
        co_await waitSeconds(0.045);
        steps.push_back("after 0.045");
        co_await nextFrame();
        steps.push_back("next frame");
        co_await waitUntil([this] { return flag; });
        steps.push_back("flag");
    }
};

}  // namespace

class Routines : public EngineTest {
protected:
    Runner& runner = engine.createObject("R").addComponent<Runner>();
};

TEST_F(Routines, RunsToFirstWaitAtOnceThenResumesOnGameTime) {
    runner.startRoutine(runner.popSequence());
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin"}));
    frames(2);  // 0.033 s
    EXPECT_EQ(runner.steps.size(), 1u);
    frames(1);  // 0.05 s: the first frame past the wait
    EXPECT_EQ(runner.steps.back(), "after 0.045");
    frames(1);
    EXPECT_EQ(runner.steps.back(), "next frame");
    frames(5);
    // Five frames pass with the flag still false, so the steps stay at "begin", "after 0.045" and
    // "next frame".
    EXPECT_EQ(runner.steps.size(), 3u);
    runner.flag = true;
    frames(1);
    EXPECT_EQ(runner.steps.back(), "flag");
    // A routine that has run to its end is no longer counted.
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(Routines, TimeScaleStretchesWaits) {
    engine.time().timeScale = 0.5;
    runner.startRoutine(runner.popSequence());
    advance(0.06);  // 0.033 s of game time
    EXPECT_EQ(runner.steps.size(), 1u);
    advance(0.03);  // 0.05 s of game time
    EXPECT_EQ(runner.steps.back(), "after 0.045");
}

TEST_F(Routines, StopWhenObjectIsDeactivatedOrDestroyed) {
    runner.startRoutine(runner.popSequence());
    runner.object().setActive(false);
    // Deactivation ends the routine at once, without a frame; destruction below takes effect only
    // after one.
    EXPECT_EQ(engine.routines().size(), 0u);

    runner.object().setActive(true);
    runner.startRoutine(runner.popSequence());
    engine.destroy(runner.object());
    frames(1);
    EXPECT_EQ(engine.routines().size(), 0u);
    advance(1);  // nothing resumes into the freed component
}

TEST_F(Routines, InactiveComponentCannotStartRoutines) {
    runner.object().setActive(false);
    // 0 is the result for a routine that was not started.
    EXPECT_EQ(runner.startRoutine(runner.popSequence()), 0u);
}

TEST_F(Routines, InvocationsAreBoundToTheComponent) {
    int calls = 0;
    runner.invoke(0.1, [&] { ++calls; });
    runner.invokeRepeating(0, 0.1, [&] { ++calls; });
    advance(0.25);
    // The repeating call fires at 0, 0.1 and 0.2 s and the single one at 0.1 s, which makes four.
    EXPECT_EQ(calls, 4);
    engine.destroy(runner.object());
    frames(1);
    advance(1);
    EXPECT_EQ(calls, 4);
}

TEST_F(Routines, RepeatingInvocationWithoutAPositivePeriodIsRefusedWithALogLine) {
    // Zero, negative, not-a-number and infinite periods must all be refused; the log capture is
    // made anew for each, so each needs its own line.
    for (double period : {0.0, -0.1, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(period);
        testsupport::LogCapture log;
        int calls = 0;
        EXPECT_EQ(runner.invokeRepeating(0, period, [&] { ++calls; }), 0u);
        frames(3);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(log.contains("refused a repeating call"));
    }
}
