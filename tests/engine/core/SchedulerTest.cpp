// Delayed and repeating invocations on game time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scheduler.h"

using engine::Scheduler;

// Moves a scheduler forward by hand and counts callbacks to pin down when timers fire, in which
// order, and how they end. Time passes only in advance, so timers are set up first and run inside
// that call.
TEST(Scheduler, DelayedCallRunsOnceWhenDue) {
    Scheduler scheduler;
    int calls = 0;
    scheduler.after(0.5, [&] { ++calls; });
    scheduler.advance(0.49);
    EXPECT_EQ(calls, 0);
    scheduler.advance(0.02);
    EXPECT_EQ(calls, 1);
    scheduler.advance(10);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, RepeatingCallDoesNotDriftAndCatchesUpOnLongFrames) {
    Scheduler scheduler;
    std::vector<double> times;
    scheduler.every(0.1, 0.1, [&] { times.push_back(scheduler.now()); });
    // The tenth call is due right at the end of this second, so rounding in the frame sums must
    // not push it out.
    for (int i = 0; i < 60; ++i) scheduler.advance(1.0 / 60.0);  // one second in frames
    EXPECT_EQ(times.size(), 10u);
    // Time reaches 1.35 s, which covers the calls due at 1.1, 1.2 and 1.3.
    scheduler.advance(0.35);  // one long frame: three periods came due
    EXPECT_EQ(times.size(), 13u);
}

TEST(Scheduler, DueOrderThenCreationOrder) {
    Scheduler scheduler;
    std::vector<int> order;
    scheduler.after(0.2, [&] { order.push_back(3); });
    scheduler.after(0.1, [&] { order.push_back(1); });
    scheduler.after(0.1, [&] { order.push_back(2); });
    scheduler.advance(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Scheduler, OwnerGoneDropsTheCall) {
    Scheduler scheduler;
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    scheduler.after(0.1, [&] { ++calls; }, owner);
    scheduler.every(0.1, 0.1, [&] { ++calls; }, owner);
    // The scheduler must not keep the owner alive: dropping this last reference is what cancels
    // both timers.
    owner.reset();
    scheduler.advance(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scheduler.size(), 0u);
}

TEST(Scheduler, CallbackMayCancelItselfAndAddNewTimers) {
    Scheduler scheduler;
    int ticks = 0, later = 0;
    engine::TimerId id = 0;
    // The callback captures id by reference because its value is assigned only once every has
    // returned.
    id = scheduler.every(0.1, 0.1, [&] {
        if (++ticks == 3) scheduler.cancel(id);
        scheduler.after(0, [&] { ++later; });
    });
    scheduler.advance(0.1);
    EXPECT_EQ(later, 0) << "timers added during a pass wait for the next one";
    for (int i = 0; i < 10; ++i) scheduler.advance(0.1);
    EXPECT_EQ(ticks, 3);
    // Each of the three ticks adds one call, including the tick that cancels its own timer.
    EXPECT_EQ(later, 3);
}
