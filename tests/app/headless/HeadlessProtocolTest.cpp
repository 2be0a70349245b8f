// The protocol's built-in commands: answers, errors that leave the session running, clocks and preferences.
#include <filesystem>

#include "engine/runtime/Engine.h"
#include "tests/app/headless/SessionFixture.h"

using nlohmann::json;

// Sends each bad line to one shared session, so a command that broke the session would also fail
// the lines after it. The checks after the loop show that the refused commands left scene, clock
// and preferences as they were.
TEST_F(HeadlessTest, MalformedCommandsAreAnsweredWithAnErrorAndTheSessionGoesOn) {
    // The values fail for different reasons: a missing or extra word, a wrong type, a day that
    // does not exist such as 30 February, or a number out of range. -1e39 is a valid double but
    // lies beyond the largest float, about 3.4e38.
    const char* bad[] = {"",
                         "bogus",
                         "advance",
                         "advance soon",
                         "advance -1",
                         "advance nan",
                         "tap",
                         "tap //NoSuchObject",
                         "tap Canvas/Nope[x]",
                         "find",
                         "tree //Canvas deep",
                         "pref",
                         "pref get",
                         "pref set bool Key 1",
                         "pref set int Key 1.5",
                         "clock set \"2026-02-30 00:00:00\"",
                         "clock set \"unterminated",
                         "clock later",
                         "load 999",
                         "load first",
                         "scene extra",
                         "flush now",
                         // Out of range: refused before anything overflows or runs for ever.
                         "advance 3601",
                         "advance 1e308",
                         "clock set \"2262-04-12 00:00:00\"",
                         "clock set \"9999-12-31 23:59:59\"",
                         "clock set \"0000-01-01 00:00:00\"",
                         "clock set \"1969-12-31 23:59:59\"",
                         "clock advance 1e308",
                         "clock advance -1e308",
                         "clock advance inf",
                         "pref set float Key 1e308",
                         "pref set float Key -1e39",
                         "pref set float Key inf"};
    for (const char* line : bad) {
        const json answer = send(line);
        EXPECT_TRUE(answer.contains("error")) << line << " → " << answer.dump();
    }
    EXPECT_EQ(send("scene"), (json{{"index", 100}, {"name", "demo"}}));
    EXPECT_EQ(send("clock")["now"], "2026-03-14 09:00:00");
    // Every refused pref set above names Key, so a value here would mean one of them had stored
    // something before failing.
    EXPECT_EQ(send("pref get Key")["type"], "none");
}

// Each end of the range is set exactly and then overstepped by a small amount, one second at the
// top and half a second at the bottom.
TEST_F(HeadlessTest, DeviceClockRangeEndsAreReachableButNotPassable) {
    EXPECT_EQ(send("clock set \"2199-12-31 23:59:59\"")["now"], "2199-12-31 23:59:59");
    EXPECT_TRUE(send("clock advance 1").contains("error"));
    EXPECT_EQ(send("clock set \"1970-01-01 00:00:00\"")["now"], "1970-01-01 00:00:00");
    EXPECT_TRUE(send("clock advance -0.5").contains("error"));
    // The refused step left the clock at 1970. 3155760000 s is 36525 days of 86400 s, and the 100
    // years to 2070 hold 36500 days plus 25 leap days.
    EXPECT_EQ(send("clock advance 3155760000")["now"], "2070-01-01 00:00:00") << "a century at once is fine";
    // Just under the largest float, so it is accepted. The expected value is a float literal
    // because the number comes back rounded to float.
    EXPECT_EQ(send("pref set float Big 3.4e38")["value"], 3.4e38f);
}

TEST_F(HeadlessTest, AdvanceRunsWholeFramesOfGameTime) {
    // Advancing by 0 gives the current frame and time as a baseline, so the test does not depend
    // on how many frames the start took.
    const json before = send("advance 0");
    const json after = send("advance 0.5");
    // 30 frames for 0.5 s means a default step of 1/60 s.
    EXPECT_EQ(after["frame"].get<int>() - before["frame"].get<int>(), 30);
    EXPECT_NEAR(after["time"].get<double>() - before["time"].get<double>(), 0.5, 1e-6);
}

TEST_F(HeadlessTest, InactiveObjectsCannotBeTappedAndBlockersTakeTheTap) {
    // Switched off directly on the engine object; the tap that follows must already see it as
    // inactive.
    session->engine().find("//ResetButton")->setActive(false);
    EXPECT_EQ(send("tap //ResetButton")["error"], "object '//ResetButton' is inactive");
    // The tile draws but catches no taps, and nothing behind it does either.
    EXPECT_EQ(send("tap //Tile"), (json{{"ok", false}, {"hit", nullptr}}));
}

TEST_F(HeadlessTest, FindAndTreeDescribeObjects) {
    const json canvas = send("find Canvas");
    EXPECT_EQ(canvas["name"], "Canvas");
    EXPECT_EQ(canvas["children"][0], "Title");
    EXPECT_EQ(send("find //CountButton")["interactable"], true);
    EXPECT_EQ(send("find //CountButton/Text")["text"], "Tap me");
    const json tree = send("tree Canvas 1");
    // In a tree of depth 1 the children come as objects with their own name, whereas find lists
    // them as plain names.
    EXPECT_EQ(tree["children"][0]["name"], "Title");
    EXPECT_TRUE(tree["children"][0]["children"].is_array());
}

TEST_F(HeadlessTest, PreferencesByTypeAndMismatchReadsAsItsOwnType) {
    EXPECT_EQ(send("pref set int Lives 3"), (json{{"key", "Lives"}, {"type", "int"}, {"value", 3}}));
    EXPECT_EQ(send("pref set float Volume 0.5")["value"], 0.5);
    // The quotes keep the two words together as one value.
    EXPECT_EQ(send("pref set string Name \"Ada Lovelace\"")["value"], "Ada Lovelace");
    EXPECT_EQ(send("pref get Name")["type"], "string");
    // Deleting answers in the same form as reading an absent key: type none and a null value.
    EXPECT_EQ(send("pref delete Lives"), (json{{"key", "Lives"}, {"type", "none"}, {"value", nullptr}}));
    EXPECT_EQ(send("pref get Missing")["type"], "none");
}

TEST_F(HeadlessTest, DeviceClockCrossesMidnightWithoutMovingGameTime) {
    EXPECT_EQ(send("clock"), (json{{"now", "2026-03-14 09:00:00"}}));
    send("clock set \"2026-03-14 23:59:58\"");
    const double gameTime = send("advance 0")["time"];
    // 43200 s is 12 hours, so 23:59:58 becomes 11:59:58 on the next day.
    EXPECT_EQ(send("clock advance 43200"), (json{{"now", "2026-03-15 11:59:58"}}));
    EXPECT_EQ(send("advance 0")["time"], gameTime);
    // The link runs one way: game time carries the device clock along, two seconds here, while
    // moving the device clock leaves game time alone.
    send("advance 2");
    EXPECT_EQ(send("clock")["now"], "2026-03-15 12:00:00");
}

TEST_F(HeadlessTest, LoadHappensAtTheNextFrame) {
    EXPECT_EQ(send("load 100"), (json{{"ok", true}, {"requested", 100}}));
    // No frame has run since the load request, so this tap still reaches the old scene and stores
    // 1. The advance after it brings in the new scene.
    send("tap //CountButton");
    send("advance 0.1");
    EXPECT_EQ(send("find //CounterText")["text"], "Taps stored: 1") << "the reloaded scene reads the stored count";
}

TEST_F(HeadlessTest, QuitFlushesSoANewSessionFindsTheValues) {
    const auto folder = std::filesystem::temp_directory_path() / ("brixel-quit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    start("demo", folder / "prefs.db");
    send("tap //CountButton");
    send("tap //CountButton");
    EXPECT_EQ(send("quit"), (json{{"ok", true}}));
    EXPECT_TRUE(session->driver().finished());
    // Replaces the first session with a new one on the same file, so the count of 2 can only come
    // from what was saved.
    start("demo", folder / "prefs.db");
    EXPECT_EQ(send("find //CounterText")["text"], "Taps stored: 2");
    // The session is let go before its folder is deleted, so that it does not still have the
    // preference file in use.
    session.reset();
    std::filesystem::remove_all(folder);
}
