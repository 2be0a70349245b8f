// The game scene driven through the protocol: taps, scoring, falls, slides, the end of a level and leaving it.
#include <gtest/gtest.h>

#include "board/CreateStar.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "services/storage/LocalDataModel.h"
#include "tests/board/BoardSceneFixture.h"

namespace {

using boardtest::BoardSceneTest;
using nlohmann::json;

// Plays short boards in the running game scene and stops the clock at chosen moments to look at
// tiles, score labels, state and the saved grid. Each test resumes a mode 2 board written bottom
// row first, taps through the driver, and reads once while tiles pop or move and again when they
// rest. Expected rows go through gridOf, so they compare directly with the JSON grid of the board
// answer.
json gridOf(const std::vector<std::vector<int>>& rows) { return rows; }

TEST_F(BoardSceneTest, BoardCommandDescribesTheResumedBoardWithItsHoles) {
    resumeMode2({"0011", "2.3", "4"});
    const json answer = board();
    EXPECT_EQ(answer["mode"], 2);
    EXPECT_EQ(answer["level"], 7);
    EXPECT_EQ(answer["state"], "Ready");
    EXPECT_EQ(answer["target"], 2000);
    EXPECT_EQ(answer["grid"], gridOf(rows({"0011", "2.3", "4"})));
    // The tiles are counted without holes: 4 in the bottom row, 2 around the gap and 1 on top.
    EXPECT_EQ(CreateStar::instance->tiles.StarList.size(), 7u);
    EXPECT_EQ(pref("Scene2IsExit"), 0);
    // Row 1, column 1 is the dot in "2.3", so the tap must answer with an error instead of a hit.
    EXPECT_EQ(run("tile 1 1")["error"], "no tile at row 1, column 1");
    EXPECT_TRUE(run("tile 1 x").contains("error"));
}

TEST_F(BoardSceneTest, AGroupOfTwoPopsNearestFirstScoresFifteenAndTheTilesAboveFall) {
    resumeMode2({"0012", "3434", "1212"});
    const json hit = run("tile 0 1");
    EXPECT_EQ(hit["hit"], "Star_Blue");
    frames(1);
    auto labels = CreateStar::instance->scoring.ScoreUpFa->children();
    ASSERT_EQ(labels.size(), 1u);  // the tapped tile first, at distance 0
    EXPECT_EQ(labels[0]->component<engine::Text>()->text(), "1");
    advance(0.05);
    labels = CreateStar::instance->scoring.ScoreUpFa->children();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->component<engine::Text>()->text(), "6");
    advance(0.1);
    EXPECT_EQ(board()["state"], "Moving");
    advance(1.1);
    const json after = board();
    EXPECT_EQ(after["score"], 15);
    EXPECT_EQ(after["state"], "Ready");
    // Columns 0 and 1 each lose their bottom tile and drop by one: 0,3,1 becomes 3,1 and 0,4,2
    // becomes 4,2. Columns 2 and 3 stay as they were, which leaves the two holes in the top row.
    EXPECT_EQ(after["grid"], gridOf(rows({"3412", "1234", "..12"})));
    EXPECT_EQ(ToolUtil::LocalDataModel::GetLocalDataByKey<std::vector<std::vector<int>>>(ToolUtil::LocalDataKey::Map, engine.prefs()),
              rows({"3412", "1234", "..12"}));
}

TEST_F(BoardSceneTest, TapsWhileAGroupPopsOrTilesFallAreIgnoredWithoutCost) {
    resumeMode2({"0011", "2323"});
    run("tile 0 0");
    frames(1);
    run("tile 0 2");  // during the pops
    advance(0.15);
    ASSERT_EQ(board()["state"], "Moving");
    run("tile 0 2");  // during the falls
    advance(1.5);
    const json after = board();
    EXPECT_EQ(after["state"], "Ready");
    EXPECT_EQ(after["score"], 15) << "only the first group scored";
    EXPECT_EQ(after["grid"], gridOf(rows({"2311", "..23"}))) << "the red pair is still there";
    // The same tap that was dropped twice, now in the Ready state, shows that the earlier ones
    // failed because of their timing and not because of the tile.
    run("tile 0 2");
    advance(1.5);
    EXPECT_GT(board()["score"].get<int>(), 15) << "once ready, the next tap resolves";
}

}  // namespace
