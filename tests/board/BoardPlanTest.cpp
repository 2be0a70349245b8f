// The board chosen on entry to the game scene, case by case, with the keys each case writes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/BoardEntry.h"

namespace {

using board::BoardPlan;
using Source = BoardPlan::Source;

// Sets up a preference store with one situation, asks BoardEntry::choose for a plan, and checks
// both the plan and the keys left in the store. In the table test each row is independent: its
// keys go into a fresh store, and its expected plan and later key values sit beside them. The
// second test keeps one store through repeated calls instead, because there the effect that builds
// up from call to call is the point.
struct Case {
    const char* name;
    std::map<std::string, int> keys;
    Source source;
    // Compared for File and Scrambled rows; with the other sources the number is a filler, such as
    // the 10 in the "tutorial 10 random" row.
    int fileIndex;
    // Empty means the plan must carry no label at all. In the mode 2 rows a label is the index
    // less 4: 7 gives 3, 12 gives 8, 23 gives 19, and a new game, back at index 5, gives 1.
    std::optional<int> label;
    bool askReview;
    // Keys that matter after the call; a key missing here is not checked.
    std::map<std::string, int> after;
};

TEST(BoardPlan, EveryCaseOfTheBoardChoice) {
    const Case cases[] = {
        {"tutorial 0", {{"SwitchScenes", 2}}, Source::File, 0, {}, false, {{"Noviclevel", 1}}},
        {"tutorial 3", {{"SwitchScenes", 2}, {"index", 3}, {"Noviclevel", 3}}, Source::File, 3, {}, false, {{"Noviclevel", 4}}},
        {"tutorial 5 scrambled", {{"SwitchScenes", 2}, {"index", 5}, {"Noviclevel", 5}}, Source::Scrambled, 5, {}, false, {{"Noviclevel", 6}}},
        {"tutorial 7 after leaving", {{"SwitchScenes", 2}, {"index", 7}, {"Noviclevel", 2}, {"Scene2IsExit", 1}}, Source::File, 7, 3, false, {}},
        {"tutorial 10 random", {{"SwitchScenes", 2}, {"index", 10}, {"Noviclevel", 4}}, Source::Random, 10, {}, false, {}},
        {"new game", {{"SwitchScenes", 2}, {"index", 23}, {"Noviclevel", 6}, {"Continue", 2}, {"Score", 900}, {"TargetScore", 8000}},
         Source::File, 5, 1, false, {{"Continue", 0}, {"index", 5}, {"Score", 0}, {"TargetScore", 0}, {"SliderIsClear", 1}, {"Noviclevel", 6}}},
        {"resume", {{"SwitchScenes", 2}, {"index", 23}, {"Noviclevel", 6}, {"Continue", 1}, {"Scene2IsExit", 1}}, Source::Saved, 0, 19, false,
         {{"Continue", 0}}},
        {"regular 11", {{"SwitchScenes", 2}, {"index", 11}, {"Noviclevel", 6}}, Source::File, 11, {}, false, {}},
        {"regular 10", {{"SwitchScenes", 2}, {"index", 10}, {"Noviclevel", 6}}, Source::Random, 0, {}, false, {}},
        {"regular 99", {{"SwitchScenes", 2}, {"index", 99}, {"Noviclevel", 6}}, Source::Random, 0, {}, true, {}},
        {"regular 0", {{"SwitchScenes", 2}, {"Noviclevel", 6}}, Source::File, 0, {}, true, {}},
        {"regular 12 labelled", {{"SwitchScenes", 2}, {"index", 12}, {"Noviclevel", 6}, {"FirstEnterGame", 1}}, Source::File, 12, 8, true, {}},
        {"mode 1 regular label from mode 2", {{"SwitchScenes", 1}, {"Scene1index", 4}, {"index", 3}, {"Noviclevel", 6}, {"FirstEnterGame", 1}},
         Source::File, 4, 3, false, {}},
        {"mode 1 tenth level", {{"SwitchScenes", 1}, {"Scene1index", 20}, {"Noviclevel", 7}}, Source::Random, 0, {}, false, {}},
        {"mode 1 ignores Continue", {{"SwitchScenes", 1}, {"Scene1index", 2}, {"Noviclevel", 6}, {"Continue", 1}}, Source::File, 2, {}, false,
         {{"Continue", 1}}},
        {"mode 1 before the tutorial", {{"SwitchScenes", 1}, {"Scene1index", 2}, {"Noviclevel", 5}}, Source::None, 0, {}, false, {{"Noviclevel", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, since choose() writes keys and one row's leftovers would
        // change the next row's choice.
        engine::PreferenceStore prefs{""};
        for (const auto& [key, value] : c.keys) prefs.setInt(key, value);
        const BoardPlan plan = board::BoardEntry::choose(prefs);
        EXPECT_EQ(plan.source, c.source);
        if (c.source == Source::File || c.source == Source::Scrambled) {
            EXPECT_EQ(plan.fileIndex, c.fileIndex);
        }
        EXPECT_EQ(plan.label, c.label);
        EXPECT_EQ(plan.askReview, c.askReview);
        for (const auto& [key, value] : c.after) EXPECT_EQ(prefs.getInt(key), value) << key;
    }
}

TEST(BoardPlan, NoviclevelCountsSixTutorialEntriesAndStops) {
    engine::PreferenceStore prefs{""};
    prefs.setInt("SwitchScenes", 2);
    // Eight calls are two more than the six that count, so the last two must leave the value at 6.
    for (int entry = 0; entry < 8; ++entry) board::BoardEntry::choose(prefs);
    EXPECT_EQ(prefs.getInt("Noviclevel"), 6);
}

}  // namespace
