// Slides, the end test, leftovers, the victory prize, moving on and leaving a level, through the game scene.
#include <gtest/gtest.h>

#include "board/CreateStar.h"
#include "board/PanelButtons.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "tests/board/BoardSceneFixture.h"

namespace {

using boardtest::BoardSceneTest;
using nlohmann::json;

// Drives the real game scene to the end of a level and checks the grid, the panels and the saved
// preferences that result. Mode 2 tests lay out a tiny board with resumeMode2, tap one tile and
// advance game time, since pops, slides and prizes take time to play out. Mode 1 tests write the
// preferences first, enter the game and then open a panel or set the win flag by hand. Rows are
// written bottom first, and a tile command takes the row, then the column.
bool shown(engine::Engine& engine, const char* path) {
    engine::SceneObject* object = engine.find(path);
    return object && object->activeInHierarchy();
}

TEST_F(BoardSceneTest, EmptiedColumnsCloseUpToTheLeft) {
    // Column 1 is one group of two; popping it empties the column, columns 2 and 3 slide one left.
    resumeMode2({"0121", "3141"});
    run("tile 0 1");
    advance(1.5);
    // Each row loses its second cell, so 0121 becomes 021 and 3141 becomes 341; a column moves as
    // a whole and its tiles keep their heights.
    EXPECT_EQ(board()["grid"], json(rows({"021", "341"})));
}

TEST_F(BoardSceneTest, ALoneTileShakesAndNothingChanges) {
    // The 1 has no equal neighbour, while the pair of 4s leaves a move open, so the level cannot
    // end and change the score during the wait.
    resumeMode2({"01244"});
    run("tile 0 1");
    advance(1.0);
    const json answer = board();
    EXPECT_EQ(answer["grid"], json(rows({"01244"})));
    EXPECT_EQ(answer["score"], 0);
}

struct LeftoverCase {
    const char* row;
    int score;
};

TEST_F(BoardSceneTest, LeftoversPayTwentyEachUpToSevenThenTheVictoryPanel) {
    // Popping the two 0s scores 15. The first row then has seven single tiles left, worth 7 * 20 =
    // 140 more; the second has eight, one too many, so nothing is added to the 15.
    for (const LeftoverCase c : {LeftoverCase{"001212121", 15 + 140}, LeftoverCase{"0012121212", 15}}) {
        SCOPED_TRACE(c.row);
        resumeMode2({c.row});
        run("tile 0 0");
        advance(4.0);
        EXPECT_EQ(board()["score"], c.score);
        EXPECT_TRUE(board()["grid"][0][0] != -1);  // leftovers popped at the end stay in the grid
        EXPECT_TRUE(shown(engine, "Canvas/VictoryPanel"));
        EXPECT_FALSE(shown(engine, "Canvas/Loss_Panel"));
    }
}

TEST_F(BoardSceneTest, VictoryPrizeIsFortyDiamondsBelowTargetAndSixtyAtIt) {
    // The single pair scores only a few points, far below 2000 but enough for a target of 10, so
    // one move reaches both prizes: 100 + 40 = 140 and 100 + 60 = 160.
    for (const int target : {2000, 10}) {
        SCOPED_TRACE(target);
        engine.prefs().setInt("MoneyCount", 100);
        engine.prefs().setInt("TargetScore", target);
        resumeMode2({"00"});
        run("tile 0 0");
        advance(2.5);
        EXPECT_TRUE(board()["grid"] == json(rows({})));
        EXPECT_EQ(pref("Victory"), 1);
        EXPECT_EQ(pref("MoneyCount"), target == 2000 ? 140 : 160);
        EXPECT_EQ(run("find Canvas/VictoryPanel/Pause/DiamondCount")["text"], target == 2000 ? "+40" : "+60")
            << "the panel shows what the wallet gained";
        // The pill shows the whole wallet, unlike the panel, which shows only the gain.
        EXPECT_EQ(run("find Canvas/DiamondPill/DiamondCountText")["text"], target == 2000 ? "140" : "160");
    }
}

TEST_F(BoardSceneTest, NextLevelRaisesTheTargetByTwoThousandUpToIndexFiveThenByTwentyOneHundred) {
    const struct {
        int index;
        int raise;
        // What the pair earns at that index: 12 at index 4 and 15 at index 5. Score must be zeroed
        // before each pass, or the 12 left by the first would be added to the second.
        int score;
    } cases[] = {{4, 2000, 12}, {5, 2100, 15}};
    // The loop variable has to stay a reference: &c - cases is the case's position only while c
    // refers to the array element itself. The pass counters are not reset between passes, so they
    // read 1 and then 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        engine.prefs().setInt("TargetScore", 6000);
        engine.prefs().setInt("KeyCount", 3);
        engine.prefs().setInt("Score", 0);
        resumeMode2({"00"}, c.index);
        run("tile 0 0");
        advance(2.5);
        EXPECT_EQ(run("tap Canvas/VictoryPanel/Pause/NextSceneButton")["hit"], "NextSceneButton");
        frames(2);
        EXPECT_EQ(pref("index"), c.index + 1);
        // One per won level, whatever the level number, and none for mode 1's own counter.
        EXPECT_EQ(pref("PassScene2"), static_cast<int>(&c - cases) + 1);
        EXPECT_EQ(pref("PassScene1"), 0);
        EXPECT_EQ(pref("PlumbrookLevel"), static_cast<int>(&c - cases) + 1);
        // From 6000 the target goes to 8000 when index 4 is won and to 8100 when index 5 is won.
        EXPECT_EQ(pref("TargetScore"), 6000 + c.raise);
        EXPECT_EQ(pref("Score"), c.score);
        EXPECT_EQ(pref("ResetScore"), c.score);
        EXPECT_EQ(pref("KeyCount"), 3);  // never more than three keys
        EXPECT_EQ(engine.currentSceneIndex(), 1);
    }
}

TEST_F(BoardSceneTest, QuittingOnTheVictoryPanelCountsTheLevelAsPassed) {
    resumeMode2({"00"}, 12);
    run("tile 0 0");
    advance(2.5);
    // Next is never tapped, so quitting itself has to move the index from 12 to 13. It also
    // removes the Victory flag, and Scene2IsExit ends at 0, whereas quitting in the middle of a
    // level leaves it at 1.
    engine.quit();
    EXPECT_EQ(pref("index"), 13);
    EXPECT_EQ(pref("Scene2IsExit"), 0);
    EXPECT_EQ(pref("IsExit1"), 1);
    EXPECT_FALSE(engine.prefs().hasKey("Victory"));
}

TEST_F(BoardSceneTest, QuittingMode1OnTheVictoryPanelMovesToTheNextLevel) {
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 1);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Scene1index", 7);
    enterGame();
    // Setting the flag by hand stands in for winning a mode 1 level, so the test covers only what
    // quitting does with a recorded win.
    prefs.setInt("Scene1Victory", 1);
    engine.quit();
    EXPECT_EQ(pref("Scene1index"), 8);
    EXPECT_EQ(pref("Scene1IsExit"), 0);
}

TEST_F(BoardSceneTest, Mode1LossPanelVideoSkipWithoutAnAdChangesNothing) {
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 1);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Scene1index", 3);
    enterGame();
    engine.find("Canvas/Loss_Panel")->setActive(true);
    run("ads next noad");
    run("tap Canvas/Loss_Panel/Pause/NextSceneButton");
    advance(5.2);  // no video now nor after the retry
    EXPECT_EQ(run("find //TipsUI/Text")["text"], "Ad is not ready yet, please try again later.");
    EXPECT_EQ(pref("Scene1index"), 3);
    EXPECT_TRUE(shown(engine, "Canvas/Loss_Panel"));
}

TEST_F(BoardSceneTest, Mode1LossPanelButtonsWriteTheirLevelTargetAndScore) {
    const struct {
        const char* button;
        int index;
        int target;
        // All cases start at index 5, target 700 and score 40. NextSceneButton moves on, adds 1500
        // and keeps the score; Scence1AD_btn moves on with target 100 and score 0;
        // ResetSceneButton stays on index 5 with the same target and score 0.
        int score;
    } cases[] = {{"NextSceneButton", 6, 700 + 1500, 40}, {"Scence1AD_btn", 6, 100, 0}, {"ResetSceneButton", 5, 700, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Queued anew in each pass, because without a rewarded video the panel's NextSceneButton
        // changes nothing.
        run("ads next reward");
        auto& prefs = engine.prefs();
        prefs.setInt("SwitchScenes", 1);
        prefs.setInt("Noviclevel", 6);
        prefs.setInt("Scene1index", 5);
        prefs.setInt("Scence1TargetScore", 700);
        prefs.setInt("Scence1Score", 40);
        // Starts away from zero so that the later check proves the button cleared it.
        prefs.setFloat("Scence1ScoreSlidervalue", 3);
        enterGame();
        engine.find("Canvas/Loss_Panel")->setActive(true);
        EXPECT_EQ(run(std::string("tap Canvas/Loss_Panel/Pause/") + c.button)["hit"], c.button);
        advance(0.6);  // long enough for a queued video to end
        EXPECT_EQ(pref("Scene1index"), c.index);
        EXPECT_EQ(pref("Scence1TargetScore"), c.target);
        EXPECT_EQ(pref("Scence1Score"), c.score);
        EXPECT_EQ(prefs.getFloat("Scence1ScoreSlidervalue"), 0);
        EXPECT_EQ(engine.currentSceneIndex(), 1);
    }
}

TEST_F(BoardSceneTest, Mode1LevelNinetyNineWonFinishesTheModeAndTheMenuDisablesIt) {
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 1);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Scene1index", 98);
    enterGame();
    prefs.setInt("Scene1Victory", 1);
    // Called directly because nothing in this test has opened the victory panel whose button would
    // be tapped.
    PanelButtons::instance->NextSceneButton();
    frames(2);
    EXPECT_EQ(pref("Scene1index"), 99);
    EXPECT_EQ(pref("Model1Final"), 1);
    // After the last level the game returns to the menu, scene 0, instead of loading the game
    // scene again.
    EXPECT_EQ(engine.currentSceneIndex(), 0);
    EXPECT_EQ(run("find Canvas/Scene1_btn")["interactable"], false);
}

TEST_F(BoardSceneTest, Mode1BeforeTheTutorialGetsAnEmptyBoardAndSavesZeros) {
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 1);
    enterGame();
    EXPECT_TRUE(CreateStar::instance->tiles.StarList.empty());
    // The saved map is ten rows of ten zeros although there are no tiles; -1, not 0, marks an
    // empty cell in the mode 2 grids. The strings are compared as dumped, so even the spacing of
    // the JSON has to match.
    EXPECT_EQ(prefs.getString("DataKey_plusOneScences1Map"), json(std::vector<std::vector<int>>(10, std::vector<int>(10, 0))).dump());
}

TEST_F(BoardSceneTest, ADamagedSavedBoardIsReplacedByTheLevelsBoard) {
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 2);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Continue", 1);
    prefs.setInt("index", 11);
    // One row of three cells instead of a ten by ten grid. Continue is 1, so entering the game
    // tries to restore it.
    prefs.setString("DataKey_plusOneMap", "[[0,1,7]]");
    // Must exist before enterGame, since the message is logged while the scene loads.
    testsupport::LogCapture logs;
    enterGame();
    EXPECT_TRUE(logs.contains("building the level's board instead"));
    // A full board of ten by ten tiles, so nothing of the damaged map was kept.
    EXPECT_EQ(CreateStar::instance->tiles.StarList.size(), 100u);
}

}  // namespace
