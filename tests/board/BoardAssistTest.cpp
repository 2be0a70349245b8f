// What a desktop player points with: the outlined group and its points, keyboard play, colour-blind symbols.
#include <gtest/gtest.h>

#include <set>

#include "app/headless/KeyCommands.h"
#include "app/headless/PointerCommands.h"
#include "board/CreateStar.h"
#include "board/assist/ColorBlindSymbols.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/board/BoardSceneFixture.h"

namespace {

using nlohmann::json;

// Hover, key, tile and tap commands are sent to a board scene, and the tests read back its
// objects, score and grid. The constructor registers the key and pointer commands with the
// fixture's driver before a test sends one. A test lays out a board with resumeMode2, acts with
// run, and lets time pass with advance or frames, because pops, falls and score credits need time
// to finish. The points preview is compared with the score a tap really brings, which ties the
// hover display to the counter.
class BoardAssist : public boardtest::BoardSceneTest {
protected:
    BoardAssist() {
        app::addKeyCommands(driver);
        app::addPointerCommands(driver);
    }
    // Counts by the active flag, since an outline object can be present but switched off.
    int outlined() {
        int count = 0;
        for (const auto& child : engine.find("Canvas/Board/GroupHover")->children())
            if (child->name() == "Outline" && child->activeSelf()) ++count;
        return count;
    }
    json points() { return run("find Canvas/Board/GroupHover/Points"); }
};

struct HoverCase {
    int index;  // the level index sets the counter's step: 2 below index 5, else 5
    int col;
    int outlines;
    const char* points;
};

TEST_F(BoardAssist, HoverOutlinesTheGroupWithThePointsTheCounterCredits) {
    // The counter starts at 5 and grows by the step: three tiles give 5+10+15=30 at index 7 but
    // 5+7+9=21 at index 3, and the pair of 1s gives 5+10=15. Column 7 holds a lone tile, so
    // neither outline nor points appear.
    for (const HoverCase c : {HoverCase{7, 0, 3, "+30"}, HoverCase{3, 0, 3, "+21"}, HoverCase{7, 4, 2, "+15"},
                              HoverCase{7, 7, 0, nullptr}}) {
        SCOPED_TRACE(c.col);
        resumeMode2({"00011223"}, c.index);
        run("hover 0 " + std::to_string(c.col));
        EXPECT_EQ(outlined(), c.outlines);
        EXPECT_EQ(points()["activeInHierarchy"], c.points != nullptr);
        if (c.points) {
            EXPECT_EQ(points()["text"], c.points);
        }
    }
    run("hover");
    EXPECT_EQ(outlined(), 0) << "the mouse left the window";

    // The points shown are the points a tap scores.
    resumeMode2({"00011223"}, 7);
    // The gain is measured as a difference, so the check does not depend on the score the board
    // starts with.
    const int before = board()["score"];
    run("hover 0 1");
    run("tile 0 1");
    frames(1);
    EXPECT_EQ(outlined(), 0) << "no outline while tiles move";
    advance(2);
    EXPECT_EQ(board()["score"].get<int>() - before, 30);
}

// A board whose first `tiles` cells, row by row from the bottom left, form one group; the rest alternate colours.
std::vector<std::string> oneGroupOf(int tiles) {
    // Cells are numbered row * 10 + col, so 29 tiles fill rows 0 and 1 and nine cells of row 2.
    // The others alternate between 1 and 2 like a chequerboard, so no two of them that share an
    // edge match and the group of 0s is the only one.
    std::vector<std::string> bottomUp(10, std::string(10, '1'));
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            bottomUp[static_cast<size_t>(row)][static_cast<size_t>(col)] =
                row * 10 + col < tiles ? '0' : ((row + col) % 2 ? '1' : '2');
    return bottomUp;
}

TEST_F(BoardAssist, ThePreviewOfABigGroupIsWhatItsPopCredits) {
    // Past 22 tiles some labels land before the counter's reset at the end of the pops, and credit on from the
    // counter as it was; the rest start again from 5.
    struct Case {
        int tiles;
        int index;
    };
    for (const Case c : {Case{29, 7}, Case{66, 3}, Case{73, 3}, Case{22, 7}, Case{10, 7}}) {
        SCOPED_TRACE(std::to_string(c.tiles) + " tiles at index " + std::to_string(c.index));
        resumeMode2(oneGroupOf(c.tiles), c.index);
        run("hover 0 0");
        // The text is read before the tap, because the preview disappears once tiles start to
        // move.
        const std::string shown = points()["text"];
        const int before = board()["score"];
        run("tile 0 0");
        advance(6);  // 73 pops take 3.65 s, the last label lands a second later
        EXPECT_EQ(shown, "+" + std::to_string(board()["score"].get<int>() - before));
    }
}

TEST_F(BoardAssist, ArrowsMoveTheCursorAndEnterPopsLikeATap) {
    resumeMode2({"0120", "0112"}, 7);
    // The cursor stays hidden until an arrow key is used.
    EXPECT_FALSE(run("find Canvas/Board/KeyCursor")["active"]);
    run("key Up");
    run("key Right");
    EXPECT_TRUE(run("find Canvas/Board/KeyCursor")["active"]);
    EXPECT_EQ(outlined(), 3) << "the keyboard cursor points like the mouse";
    run("key Enter");
    advance(2);
    // Rows are listed from the bottom. The three 1s pop, which empties column 1; the 0 and 2 of
    // the last column and the 2 beside it then slide one to the left.
    EXPECT_EQ(board()["grid"], json(rows({"020", "0.2"})));

    run("key Down");
    run("key Down");  // stops at the edge
    run("key Space");
    advance(2);
    EXPECT_EQ(board()["grid"], json(rows({"020", "0.2"}))) << "a lone tile does not pop, as with a tap";
    run("key Left");
    run("key Enter");
    advance(2);
    // The two 0s of column 0 pop as a pair, and the remaining columns close up to the left.
    EXPECT_EQ(board()["grid"], json(rows({"20", ".2"})));
    EXPECT_EQ(run("hover Canvas/LevelText")["ok"], true);
    EXPECT_FALSE(run("find Canvas/Board/KeyCursor")["active"]) << "the mouse takes over";
}

TEST_F(BoardAssist, NothingOfTheBoardShowsOrMovesThroughAPageInFrontOfIt) {
    resumeMode2({"0012", "0112"}, 7);
    run("tap Canvas/ShowPausePanel");
    advance(0.7);
    run("hover 0 0");
    EXPECT_EQ(outlined(), 0);
    EXPECT_FALSE(points()["activeInHierarchy"]);
    run("key Up");
    run("key Right");
    EXPECT_FALSE(run("find Canvas/Board/KeyCursor")["active"]);
    run("tap Canvas/PausePanelTra/Pause/LanguageDropdown");
    // Without the open list, the next keys would test the panel alone.
    ASSERT_NE(engine.find("//DropdownList"), nullptr);
    run("key Right");
    run("key Escape");  // closes the pause panel, and the list with it
    advance(0.6);
    ASSERT_FALSE(run("find Canvas/PausePanelTra")["active"]);
    // Had the arrows moved a hidden cursor onto the board's groups, this Enter would pop one and
    // change the grid.
    run("key Enter");
    advance(2);
    EXPECT_EQ(board()["grid"], json(rows({"0012", "0112"}))) << "the arrows moved nothing while the pause panel was open";
    run("key Up");
    EXPECT_TRUE(run("find Canvas/Board/KeyCursor")["active"]) << "the keys work again once the panel is gone";
}

TEST_F(BoardAssist, ThePreviewStaysInsideTheCanvasAtTheBoardsEdges) {
    // Nine rows of 0 under a top row of 1s make two groups that reach the side edges. The three
    // spots are the bottom left, top left and top right corners, where a label centred on the
    // pointer would stick out.
    resumeMode2({"0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000",
                 "0000000000", "0000000000", "1111111111"},
                7);
    for (const char* at : {"hover 0 0", "hover 9 0", "hover 9 9"}) {
        SCOPED_TRACE(at);
        run(at);
        const engine::SceneObject* label = engine.find("Canvas/Board/GroupHover/Points");
        // A hidden label would make the position checks below meaningless.
        ASSERT_TRUE(label->activeInHierarchy());
        EXPECT_GE(label->worldMin().x, 0);
        EXPECT_LE(label->worldMax().x, engine.screen().referenceSize().x);
        EXPECT_LE(label->worldMax().y, engine.screen().referenceSize().y);
    }
}

TEST_F(BoardAssist, BoosterKeysPressTheBoosterButtons) {
    // Stored before resumeMode2, so the scene starts with the boosters in place. The preference
    // key and the button name checked below are spelled differently, and each must stay as it is.
    engine.prefs().setInt("DeStoryStarButton", 2);
    resumeMode2({"012344"}, 7);
    run("key 1");
    EXPECT_EQ(CreateStar::instance->boosters.OnclickButtonName, "DestroyStarButton");
    EXPECT_TRUE(run("find Canvas/BlackPanel")["active"]);
}

TEST_F(BoardAssist, ColourBlindSymbolsAreStoredAndDistinctPerColour) {
    resumeMode2({"012344"}, 7);  // a pair left, so the level goes on
    ASSERT_NE(CreateStar::instance->tiles.TileAt(0, 0), nullptr);
    // Looks the tile up afresh on each call, so it also works after resumeMode2 has replaced the
    // tiles at the end of the test.
    auto symbolOf = [&](int col) { return CreateStar::instance->tiles.TileAt(0, col)->object().findChild("Symbol"); };
    EXPECT_FALSE(symbolOf(0)->activeSelf());

    run("tap Canvas/ShowPausePanel");
    advance(0.7);
    EXPECT_EQ(run("find Canvas/PausePanelTra/Pause/ColorBlind_btn/Text")["text"], "OFF");
    run("tap Canvas/PausePanelTra/Pause/ColorBlind_btn");
    EXPECT_EQ(run("find Canvas/PausePanelTra/Pause/ColorBlind_btn/Text")["text"], "ON");
    EXPECT_EQ(pref("ColorBlindSymbols"), 1);
    // Columns 0 to 4 hold the five colours. A set drops duplicates, so a size of five proves that
    // no two colours share a symbol.
    std::set<std::string> shapes;
    for (int col = 0; col < 5; ++col) {
        EXPECT_TRUE(symbolOf(col)->activeSelf());
        shapes.insert(symbolOf(col)->component<engine::Text>()->text());
    }
    EXPECT_EQ(shapes.size(), 5u);
    // The symbol sits in a corner of its tile, off the group-size number in the middle.
    const engine::SceneObject& tile = CreateStar::instance->tiles.TileAt(0, 0)->object();
    const engine::SceneObject& number = *tile.findChild("Text");
    // World y grows upwards, so these limits put the symbol in the lower right corner, at least 12
    // units from the number's centre in both directions.
    const engine::SceneObject& symbol = *symbolOf(0);
    EXPECT_GE(symbol.worldMin().x, tile.worldMin().x);
    EXPECT_LE(symbol.worldMax().x, tile.worldMax().x);
    EXPECT_GE(symbol.worldMin().y, tile.worldMin().y);
    EXPECT_GT(symbol.worldMin().x, number.worldCenter().x + 12) << "right of the number's digits";
    EXPECT_LT(symbol.worldMax().y, number.worldCenter().y - 12) << "below them";

    // The button is not pressed again here: the symbols must come from the stored preference
    // alone.
    resumeMode2({"0133"}, 7);
    EXPECT_TRUE(symbolOf(1)->activeSelf()) << "tiles of a new scene follow the stored setting";
}

}  // namespace
