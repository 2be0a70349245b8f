// The demo scene through the protocol: buttons, a tween sequence, a routine and a stored counter.
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenRunner.h"
#include "tests/app/headless/SessionFixture.h"

// Drives the demo scene with text commands and reads the outcome back from object text, stored
// preferences and, for the bounce, the live tile. A tap's effect on the counter can be read at
// once, while the bounce and the clock are stepped with advance. Reset removes the stored key, so
// its type reads as none, not as a zero.
TEST_F(HeadlessTest, DemoCountsTapsAndResets) {
    EXPECT_EQ(send("find //CounterText")["text"], "Taps stored: 0");
    EXPECT_EQ(send("tap //CountButton")["hit"], "CountButton");
    EXPECT_EQ(send("tap //CountButton/Text")["hit"], "CountButton") << "the caption passes the tap to its button";
    EXPECT_EQ(send("pref get DemoCounter")["value"], 2);
    send("tap //ResetButton");
    EXPECT_EQ(send("find //CounterText")["text"], "Taps stored: 0");
    EXPECT_EQ(send("pref get DemoCounter")["type"], "none");
}

TEST_F(HeadlessTest, DemoBounceRisesThenLandsExactlyHome) {
    engine::SceneObject& tile = *session->engine().find("//Tile");
    const float home = tile.localPosition().y;
    send("tap //AnimateButton");
    send("advance 0.35");
    EXPECT_NEAR(tile.localPosition().y, home + 220, 1.0);
    send("tap //AnimateButton");  // ignored while the bounce runs
    // 0.35 and 0.5 make 0.85 s since the first tap, enough for that bounce to end.
    send("advance 0.5");
    EXPECT_FLOAT_EQ(tile.localPosition().y, home);
    EXPECT_FLOAT_EQ(tile.localRotation(), 0);
    EXPECT_EQ(session->engine().tweens().runningCount(), 0u);
}

TEST_F(HeadlessTest, DemoClockRoutineTicksEveryHalfSecond) {
    send("advance 0.9");
    EXPECT_EQ(send("find //ClockText")["text"], "Game time 0.5 s");
    // 0.9 + 0.2 = 1.1 s, just past the second tick.
    send("advance 0.2");
    EXPECT_EQ(send("find //ClockText")["text"], "Game time 1.0 s");
}
