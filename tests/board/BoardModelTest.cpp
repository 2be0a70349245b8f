// The board's pure rules: groups, order, counters, falls, slides, the end test and the board checks.
#include <gtest/gtest.h>

#include <cmath>

#include "board/model/BoardGrid.h"
#include "board/model/GroupSearch.h"
#include "board/model/Gravity.h"
#include "board/model/LevelFile.h"
#include "board/model/RandomBoard.h"
#include "board/model/ScoreCounter.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

using board::TileSpot;
using board::TileSpots;

// The board rules are run as plain functions on small hand-made inputs, without a scene. Tiles are
// written as row, column and colour; the group search answers with indices into the tile list, and
// the gravity functions with one count per tile in list order, so reordering a list changes the
// expected values. The counter tests add up points by hand, and the level and random board tests
// check that grids are complete. The random board is checked by replaying its seed.
TEST(GroupSearch, FindsEdgeNeighboursOnlyAndAddsTheTappedTileOnTheWayBack) {
    // 1 1 .      row 1
    // 0 1 1      row 0     (diagonal 1 at (1,0)-(0,1) joins through (1,1))
    const TileSpots tiles{{0, 0, 0}, {0, 1, 1}, {0, 2, 1}, {1, 0, 1}, {1, 1, 1}, {2, 2, 1}};
    std::vector<size_t> found;
    board::findSameStar(tiles, 1, found);
    // The tapped tile 1 is not entered at the start: the search adds 2, reaches 1 from there, and
    // goes on to 4 and 3.
    EXPECT_EQ(found, (std::vector<size_t>{2, 1, 4, 3}));  // discovery order; (2,2) touches no edge
    // The search appends to the list and skips tiles already in it, so the list must be cleared
    // between searches.
    found.clear();
    board::findSameStar(tiles, 0, found);
    // A lone tile gives an empty group, not a group of one.
    EXPECT_TRUE(found.empty());
    found = {4};
    board::findSameStar(tiles, 1, found);
    EXPECT_EQ(found, (std::vector<size_t>{4, 2, 1})) << "a tile already found is not entered again, nor what only it reaches";
}

TEST(GroupSearch, ATappedTileMissingFromTheListFindsNothing) {
    std::vector<size_t> found;
    // Index 2 is one past the end of this two-tile list.
    board::findSameStar({{0, 0, 1}, {0, 1, 1}}, 2, found);
    EXPECT_TRUE(found.empty());
    board::findSameStar({}, 0, found);
    EXPECT_TRUE(found.empty());
}

// Tile 3 is nearest; 1 and 2 tie at distance 1, and 0 and 4 at distance 2, and each pair stays in
// its old order. An unstable sort could swap them.
TEST(GroupSearch, NearestFirstKeepsDiscoveryOrderOnTies) {
    const std::vector<float> distance{2, 1, 1, 0, 2};
    std::vector<size_t> group{0, 1, 2, 3, 4};
    board::sortNearestFirst(group, [&](size_t i) { return distance[i]; });
    EXPECT_EQ(group, (std::vector<size_t>{3, 1, 2, 0, 4}));
}

TEST(GroupSearch, EndTestIsTrueOnlyWhenNoTwoNeighboursShareAColour) {
    EXPECT_TRUE(board::checkRemainStar({}));
    // The two tiles of colour 1 touch only at a corner, so no move is left.
    EXPECT_TRUE(board::checkRemainStar({{0, 0, 1}, {0, 1, 2}, {1, 1, 1}}));
    EXPECT_FALSE(board::checkRemainStar({{0, 0, 1}, {0, 1, 2}, {1, 1, 2}}));
}

TEST(ScoreCounter, CreditsGrowByTheStepWhileLabelsStartAtOneInANewScene) {
    // The first credit is 5 and the step is 5 at index 5, 2 at index 0 or 4. Five tiles thus give
    // 5+10+15+20+25=75 or 5+7+9+11+13=45.
    const struct {
        int levelIndex;
        int size;
        int score;
    } cases[] = {{5, 2, 15}, {5, 5, 75}, {5, 10, 275}, {0, 2, 12}, {0, 5, 45}, {4, 10, 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.levelIndex << " size " << c.size);
        board::ScoreCounter counter;
        counter.resetAfterPops();
        // nextCredits only looks ahead. If it moved the counter, the credits taken one by one
        // below would add up to a different score.
        EXPECT_EQ(counter.nextCredits(c.size, c.levelIndex), c.score);
        int score = 0;
        for (int i = 0; i < c.size; ++i) score += counter.takeCredit(c.levelIndex);
        EXPECT_EQ(score, c.score);
    }
    board::ScoreCounter fresh;
    EXPECT_EQ(fresh.takeLabel(true, 7), 1);
    EXPECT_EQ(fresh.takeLabel(true, 7), 6);
    EXPECT_EQ(fresh.takeLabel(true, 7), 11);
    fresh.resetAfterPops();
    // The reset leaves the label counter at 5. A call with false hands that out and puts the
    // counter back to 1 instead of adding the step.
    EXPECT_EQ(fresh.takeLabel(false, 7), 5);
    EXPECT_EQ(fresh.takeLabel(false, 7), 1);
}

TEST(Gravity, LShapedGroupDropsEachColumnByItsOwnPops) {
    // Popped: (0,3), (1,3), (1,4). Column 3 tiles above fall 2, column 4 tiles above row 1 fall 1.
    const TileSpots popped{{0, 3, 0}, {1, 3, 0}, {1, 4, 0}};
    const TileSpots tiles{{2, 3, 1}, {5, 3, 1}, {0, 4, 1}, {2, 4, 1}, {9, 5, 1}};
    // A tile falls by the number of popped cells below it in its own column. The tile at (0,4)
    // lies under the popped (1,4) and stays, and column 5 lost nothing.
    EXPECT_EQ(board::fallCounts(tiles, popped), (std::vector<int>{2, 2, 0, 1, 0}));
}

// A tile moves left by the number of empty columns before it. With columns 0, 1, 2, 4, 5 and 9
// filled, the tile in 9 passes 3, 6, 7 and 8 and moves four.
TEST(Gravity, EmptyColumnsCloseUpToTheLeft) {
    auto columnsOf = [](std::vector<int> cols) {
        TileSpots tiles;
        for (int c : cols) tiles.push_back({0, c, 0});
        return tiles;
    };
    // Column 3 empty: everything right of it moves one.
    EXPECT_EQ(board::slideCounts(columnsOf({0, 1, 2, 4, 5, 9})), (std::vector<int>{0, 0, 0, 1, 1, 4}));
    EXPECT_EQ(board::slideCounts(columnsOf({0, 1, 2, 4, 5, 6, 7, 8, 9})), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1}));
    // Columns 3 and 5 empty: column 4 moves one, 6..9 move two.
    EXPECT_EQ(board::slideCounts(columnsOf({0, 1, 2, 4, 6, 7, 8, 9})), (std::vector<int>{0, 0, 0, 1, 2, 2, 2, 2}));
    // Empty columns at the right edge move nothing.
    EXPECT_EQ(board::slideCounts(columnsOf({0, 1, 2, 3})), (std::vector<int>{0, 0, 0, 0}));
}

TEST(BoardGrid, RejectsWrongShapesAndValuesAndKeepsHolesOnlyWhereAllowed) {
    // Colours run from 0 to 4, so this board holds the highest valid value. -1 marks a hole and
    // passes only when the second argument allows holes.
    board::BoardGrid::Rows rows(10, std::vector<int>(10, 4));
    std::string why;
    EXPECT_TRUE(board::BoardGrid::fromRows(rows, false, why));
    rows[3][7] = -1;
    EXPECT_FALSE(board::BoardGrid::fromRows(rows, false, why));
    EXPECT_EQ(board::BoardGrid::fromRows(rows, true, why)->at(3, 7), -1);
    rows[3][7] = 5;
    EXPECT_FALSE(board::BoardGrid::fromRows(rows, true, why));
    EXPECT_EQ(why, "cell (3, 7) holds 5");
    rows[3].pop_back();
    EXPECT_FALSE(board::BoardGrid::fromRows(rows, true, why));
    rows.pop_back();
    EXPECT_FALSE(board::BoardGrid::fromRows(rows, true, why));
}

TEST(LevelFile, RowZeroIsTheBottomRowAndBadBoardsAreUnusable) {
    std::string full = "[";
    // Each row starts with its own index modulo 5, so the first cell shows which row was read.
    for (int r = 0; r < 10; ++r) full += std::string(r ? "," : "") + "[" + std::to_string(r % 5) + ",0,0,0,0,0,0,0,0,0]";
    full += "]";
    testsupport::LogCapture logs;
    // Board 1 has a single row of two cells, and board 2 a single row of invalid values. Index 3,
    // asked for below, is past the end and gives no board either.
    const board::LevelFile file("{\"map\":[" + full + ",[[1,2]],[[9,9,9,9,9,9,9,9,9,9]]]}");
    EXPECT_EQ(file.board(0)->at(0, 0), 0);
    EXPECT_EQ(file.board(0)->at(1, 0), 1);
    EXPECT_FALSE(file.board(1));
    EXPECT_FALSE(file.board(2));
    EXPECT_FALSE(file.board(3));
    EXPECT_TRUE(logs.contains("board 1 of level file BrixelJson/puzzle is unusable"));
    // Text that cannot be parsed gives a file with no boards instead of an exception.
    EXPECT_EQ(board::LevelFile("not json").boardCount(), 0u);
}

TEST(LevelFile, ShippedFileHoldsNinetyNineFullBoards) {
    const auto text = engine::Resources(testsupport::headlessOptions().resourcesDir).text(board::LevelFile::kPath);
    ASSERT_TRUE(text);
    const board::LevelFile file(*text);
    // At least 99 boards are required before the loop reads indices 0 to 98; more are allowed.
    ASSERT_GE(file.boardCount(), 99u);
    for (int i = 0; i < 99; ++i) EXPECT_TRUE(file.board(i)) << i;
}

TEST(RandomBoard, IsFullAndEachLastPassLeavesAPlusOfOneColour) {
    engine::Random random(7);
    const board::BoardGrid grid = board::randomBoard(random, 18);
    EXPECT_EQ(grid.tileCount(), 100);
    // Repeats the draws of randomBoard from the same seed: 100 cell colours, then one centre per
    // pass, where a pick of 57 means row 5, column 7. An extra or reordered draw in randomBoard
    // would put this replay out of step.
    engine::Random replay(7);
    for (int i = 0; i < 100; ++i) replay.range(0, 5);
    int r = 0, c = 0;
    for (int pass = 0; pass < 18; ++pass) {
        const int pick = replay.range(0, 100);
        r = pick / 10, c = pick % 10;
    }
    // Later passes can paint over earlier ones, so only the last plus is sure to be whole. Its
    // arms are cut off at the board's edges, hence the range checks.
    const int color = grid.at(r, c);
    if (r > 0) {
        EXPECT_EQ(grid.at(r - 1, c), color);
    }
    if (r < 9) {
        EXPECT_EQ(grid.at(r + 1, c), color);
    }
    if (c > 0) {
        EXPECT_EQ(grid.at(r, c - 1), color);
    }
    if (c < 9) {
        EXPECT_EQ(grid.at(r, c + 1), color);
    }
}

TEST(ScoreCounter, AGroupsPointsFollowTheCounterThroughItsResetAfterThePops) {
    struct Case {
        int tiles;
        int index;
        int credit;    // the counter when the tap comes
        double frame;  // 0: exact times
        int points;
    };
    // With exact times, 22 pops end at 22 * 0.045 = 0.99 s, before the first label lands at 1 s,
    // so all credits start from 5. With 23, one label takes 5 first and the other 22 bring 1265,
    // giving 1270.
    const board::ScoreCounter::PopTiming exact{0.045, 1.0, 0};
    // At 60 frames a second the 0.045 s gap becomes 0.05 s. Of 29 labels, ten land by the reset at
    // 1.45 s: they bring 275 from a counter of 5 or 625 from 40, and the other 19 bring 950 either
    // way, giving 1225 and 1575.
    for (const Case c : {Case{10, 7, 5, 0, 275}, Case{22, 7, 5, 0, 1265},  // every label lands after the reset
                         Case{23, 7, 5, 0, 1270},                         // the first lands at 1 s, before the reset at 1.035 s
                         Case{22, 7, 5, 1.0 / 60, 980},                   // pops 3 frames apart: three land before it
                         Case{29, 7, 5, 1.0 / 60, 1225}, Case{29, 7, 40, 1.0 / 60, 1575},
                         Case{66, 3, 5, 1.0 / 60, 2834}, Case{73, 3, 5, 1.0 / 60, 3569}}) {
        SCOPED_TRACE(std::to_string(c.tiles) + " tiles, frame " + std::to_string(c.frame));
        EXPECT_EQ(board::ScoreCounter::pointsForGroup(c.tiles, c.index, c.credit, {exact.gap, exact.flight, c.frame}), c.points);
    }
}

}  // namespace
