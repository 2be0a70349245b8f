// Date-time text round trips and the simulated device clock.
#include <gtest/gtest.h>

#include "engine/core/DeviceClock.h"

using namespace engine;

// Parses date-time text and formats it back, then moves a simulated clock by frames, by a jump and
// by setting it outright.
TEST(DateTimeText, ParsesOnlyWellFormedDates) {
    struct Case {
        const char* text;
        bool valid;
    };
    // 2024 is a leap year and 2023 is not, which decides the two 29 February cases.
    const Case cases[] = {{"2026-12-31 23:59:59", true}, {"2024-02-29 00:00:00", true},
                          {"2023-02-29 00:00:00", false}, {"2026-13-01 00:00:00", false},
                          {"2026-01-01 24:00:00", false}, {"2026-01-01T00:00:00", false},
                          {"2026-01-01 00:00:00x", false}, {"", false}, {"garbage", false}};
    for (const auto& c : cases) {
        auto parsed = parseDateTime(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed) {
            EXPECT_EQ(formatDateTime(*parsed), c.text);
        }
    }
}

TEST(SimulatedDeviceClock, CrossesMidnightWithFramesAndJumps) {
    SimulatedDeviceClock clock(*parseDateTime("2026-03-14 23:59:59"));
    // Sixty steps of 1/60 s add up to one second only within rounding, yet the text must already
    // show midnight.
    for (int i = 0; i < 60; ++i) clock.onFrame(1.0 / 60.0);
    EXPECT_EQ(formatDateTime(clock.now()), "2026-03-15 00:00:00");
    clock.advance(12 * 3600);
    EXPECT_EQ(formatDateTime(clock.now()), "2026-03-15 12:00:00");
    clock.set(*parseDateTime("2027-01-01 08:30:00"));
    EXPECT_EQ(formatDateTime(clock.now()), "2027-01-01 08:30:00");
}
