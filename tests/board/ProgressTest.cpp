// Progress and money across level changes, kills and relaunches: the won-level flag, restored boards that are
// already over, the score saved with the board, and level buttons pressed twice in one frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/headless/HeadlessSession.h"
#include "board/CreateStar.h"
#include "engine/core/DeviceClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/board/BoardSceneFixture.h"

namespace {

using boardtest::BoardSceneTest;
using nlohmann::json;

// The tile at the left of the first pair of same-coloured neighbours in a row, bottom row first.
std::string tileOfAPair(const json& grid) {
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c + 1 < 10; ++c)
            if (grid[r][c] >= 0 && grid[r][c] == grid[r][c + 1]) return "tile " + std::to_string(r) + " " + std::to_string(c);
    return "";
}

// A saved board whose only tiles are a pair at the bottom left.
std::string twoTilesBoard() {
    std::vector<std::vector<int>> grid(10, std::vector<int>(10, -1));
    grid[0][0] = grid[0][1] = 0;
    return json(grid).dump();
}

// `brixel --headless` sessions on one preference database, each a launch of the game.
class LaunchTest : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brixel-progress-" + std::to_string(::getpid()));
    std::unique_ptr<app::HeadlessSession> session;

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override {
        session.reset();
        std::filesystem::remove_all(folder);
    }
    void launch() {
        session.reset();
        app::HeadlessSession::Options options;
        options.seed = 7;
        options.prefsFile = folder / "prefs.db";
        options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
        session = std::make_unique<app::HeadlessSession>(options);
    }
    json send(const std::string& line) { return session->driver().execute(line); }
    int pref(const std::string& key) { return send("pref get " + key)["value"]; }
};

TEST_F(LaunchTest, QuittingDuringTheLevelAfterAWonOneKeepsItsIndexBoardAndTarget) {
    launch();
    for (const std::string& line : std::vector<std::string>{"pref set int SwitchScenes 2", "pref set int Noviclevel 6", "pref set int FirstMoneyCount 1",
                             "pref set int Continue 1", "pref set int index 6", "pref set int TargetScore 14000",
                             "pref set string DataKey_plusOneMap " + twoTilesBoard(), "load 1", "advance 1.6", "tile 0 0",
                             "advance 2.5"})
        send(line);
    ASSERT_EQ(send("find Canvas/VictoryPanel")["activeInHierarchy"], true);
    send("tap Canvas/VictoryPanel/Pause/NextSceneButton");
    send("advance 1.6");
    const std::string move = tileOfAPair(send("board")["grid"]);
    ASSERT_FALSE(move.empty());
    send(move);
    send("advance 3");
    const json played = send("board");
    EXPECT_EQ(send("quit"), (json{{"ok", true}}));

    launch();
    EXPECT_EQ(pref("index"), 7);
    EXPECT_EQ(pref("Scene2IsExit"), 1);
    EXPECT_EQ(pref("TargetScore"), 16100);
    send("pref set int Continue 1");
    send("load 1");
    send("advance 1.6");
    const json resumed = send("board");
    EXPECT_EQ(resumed["grid"], played["grid"]);
    EXPECT_EQ(resumed["score"], played["score"]);
    EXPECT_EQ(resumed["level"], 7);
}

TEST_F(BoardSceneTest, AfterAWinTheMode1LossPanelsVideoButtonStillNeedsAVideo) {
    auto& prefs = engine.prefs();
    prefs.setInt("SwitchScenes", 1);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Scene1index", 3);
    enterGame();
    engine.find("Canvas/VictoryPanel")->setActive(true);
    engine.find("Canvas/VictoryPanel/Pause")->setLocalScale({1, 1, 1});
    prefs.setInt("Scene1Victory", 1);
    run("tap Canvas/VictoryPanel/Pause/NextSceneButton");
    frames(2);
    ASSERT_EQ(pref("Scene1index"), 4);
    engine.find("Canvas/Loss_Panel")->setActive(true);
    run("tap Canvas/Loss_Panel/Pause/NextSceneButton");  // no video is available
    frames(2);
    EXPECT_EQ(pref("Scene1index"), 4);
}

TEST_F(BoardSceneTest, ABoardLeftOnTheVictoryPanelEndsAgainOnContinueWithoutASecondPrize) {
    auto& prefs = engine.prefs();
    prefs.setInt("MoneyCount", 100);
    prefs.setInt("TargetScore", 2000);
    resumeMode2({"001"});
    run("tile 0 0");
    advance(3.0);
    ASSERT_EQ(pref("MoneyCount"), 140);
    const int score = board()["score"];
    ASSERT_EQ(score, 15 + 20);
    run("tap Canvas/VictoryPanel/Pause/ReturnMain_btn");
    frames(2);
    ASSERT_EQ(engine.currentSceneIndex(), 0);

    run("ads next reward");
    run("tap Canvas/Scene2_btn");
    run("tap Canvas/Panel/Box/AD_btn");
    advance(1.6);
    ASSERT_EQ(engine.currentSceneIndex(), 1);
    advance(3.0);
    EXPECT_EQ(run("find Canvas/VictoryPanel")["activeInHierarchy"], true);
    EXPECT_EQ(pref("MoneyCount"), 140);
    EXPECT_EQ(board()["score"], score);
}

TEST_F(BoardSceneTest, AKillBeforeTheVictoryPrizeLeavesItToBePaidOnResume) {
    engine.prefs().setInt("MoneyCount", 100);
    engine.prefs().setInt("TargetScore", 2000);
    resumeMode2({"00"});
    run("tile 0 0");
    advance(0.6);  // the board is empty and saved; the prize comes a second after
    ASSERT_EQ(pref("MoneyCount"), 100);
    engine.prefs().setInt("Continue", 1);  // relaunched after the kill
    enterGame();
    advance(1.5);
    EXPECT_EQ(pref("MoneyCount"), 140);
    EXPECT_EQ(run("find Canvas/VictoryPanel")["activeInHierarchy"], true);
}

TEST_F(BoardSceneTest, AKilledLevelResumesWithTheScoreOfItsSavedBoard) {
    // Ten tiles pop: the move has settled before the first label lands, so a kill then still owes all of them.
    for (const bool labelsLanded : {false, true}) {
        SCOPED_TRACE(labelsLanded);
        engine.prefs().setInt("Score", 0);
        resumeMode2({"0000000000", "1122121212"});
        run("tile 0 0");
        while (!CreateStar::instance->IsClick) frames(1);  // the move has settled and the board is saved
        if (labelsLanded) advance(1.0);
        const json played = board();
        EXPECT_EQ(played["score"] == 275, labelsLanded);

        engine.prefs().setInt("Continue", 1);  // relaunched after the kill: no quit handler ran
        enterGame();
        EXPECT_EQ(board()["grid"], played["grid"]);
        EXPECT_EQ(board()["score"], 275);
        EXPECT_EQ(pref("Score"), 0);  // still the level's starting score

        EXPECT_EQ(run("tap Canvas/ReStart_btn")["hit"], "ReStart_btn");
        frames(2);
        EXPECT_EQ(board()["score"], 0);
    }
}

TEST_F(BoardSceneTest, LevelButtonsPressedTwiceInOneFrameActOnce) {
    engine.prefs().setInt("TargetScore", 6000);
    engine.prefs().setInt("KeyCount", 0);
    resumeMode2({"00"}, 8);
    run("tile 0 0");
    advance(2.5);
    run("tap Canvas/VictoryPanel/Pause/NextSceneButton");
    run("tap Canvas/VictoryPanel/Pause/NextSceneButton");
    frames(2);
    EXPECT_EQ(pref("index"), 9);
    EXPECT_EQ(pref("TargetScore"), 8100);
    EXPECT_EQ(pref("KeyCount"), 1);

    engine.prefs().setInt("Noviclevel", 4);
    run("tap Canvas/Back_btn");
    run("tap Canvas/Back_btn");
    frames(2);
    EXPECT_EQ(pref("Noviclevel"), 3);
}

}  // namespace
