// Hammer, swap and shuffle through the game scene: buying, using, the shuffle's cluster and the tutorial steps
// of level indices 3 to 5.
#include <gtest/gtest.h>

#include <array>

#include "board/CreateStar.h"
#include "board/PanelButtons.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"
#include "tests/board/BoardSceneFixture.h"

namespace {

using boardtest::BoardSceneTest;
using nlohmann::json;

// Buys and uses the three boosters in the running scene, then walks through the tutorial steps
// that introduce them. A row of kBoosters ties a booster's button, stored count, buy button and
// price together, so the purchase tests run the same steps for each. The tests store preferences
// first, enter the scene, tap, and let enough time pass for the animation before they read the
// result. Many end by comparing the tiles on screen with the reported and the saved grid, which is
// valid only once the tiles have come to rest.
struct BoosterCase {
    const char* key;  // the button's object name, also its stored count
    const char* button;
    const char* buy;
    int price;
};

constexpr std::array<BoosterCase, 3> kBoosters{{
    {"DeStoryStarButton", "Canvas/HammerSlot/DeStoryStarButton", "HammerRow/Buy_DestroyStar", 170},
    {"ExchangeStarButton", "Canvas/SwapSlot/ExchangeStarButton", "SwapRow/Buy_ExchangeStarButton", 220},
    {"AllChangeStar", "Canvas/ShuffleSlot/AllChangeStar", "ShuffleRow/Buy_AllChangeStar", 290},
}};

class BoosterTest : public BoardSceneTest {
protected:
    // An answer without activeInHierarchy counts as inactive, so a false result does not show that
    // the object exists.
    bool active(const std::string& path) {
        const json found = run("find " + path);
        return found.contains("activeInHierarchy") && found["activeInHierarchy"] == true;
    }
    // The cell must hold a tile, because the result of TileAt is dereferenced unchecked.
    bool tappable(int row, int col) { return CreateStar::instance->tiles.TileAt(row, col)->StarButton->interactable(); }
    // Tutorial steps narrow the choice by switching tile buttons off, so this count tells whether
    // a guide is in force: 1 while it points at a tile, the whole board afterwards.
    int tappableTiles() {
        int count = 0;
        for (const auto& tile : CreateStar::instance->tiles.StarList)
            if (tile && tile->StarButton->interactable()) ++count;
        return count;
    }
    engine::Vec3 handAt() { return engine.find("Canvas/Guide/Handle")->localPosition(); }
    // Every tile stands on its cell and the board grid and the saved grid both hold its colour there.
    void expectGridMatchesTiles() {
        // Call this after the moves have ended: colours may already be right in the grid while a
        // tile is still on its way, and then the position checks fail.
        const json grid = board()["grid"];
        const auto saved = ToolUtil::LocalDataModel::GetLocalDataByKey<std::vector<std::vector<int>>>(
            ToolUtil::LocalDataKey::Map, engine.prefs());
        // Stops here when no grid was saved, since the next line dereferences the result.
        ASSERT_TRUE(saved);
        EXPECT_EQ(json(*saved), grid);
        int tiles = 0;
        for (const auto& tile : CreateStar::instance->tiles.StarList) {
            ++tiles;
            EXPECT_EQ(grid[tile->Row][tile->Colum], static_cast<int>(tile->starColor));
            const engine::Vec3 at = tile->object().localPosition();
            EXPECT_NEAR(at.x, tile->Colum * board::kPitch, 0.01);
            EXPECT_NEAR(at.y, tile->Row * board::kPitch, 0.01);
        }
        // The loop above goes from tiles to cells and would miss a cell that holds a colour but
        // has no tile. Comparing the totals catches that.
        int filled = 0;
        for (const auto& row : grid)
            for (int cell : row) filled += cell >= 0;
        EXPECT_EQ(filled, tiles);
    }
};

TEST_F(BoosterTest, BuyingNeedsThePriceAndAtMostSixHeldAndShortOfDiamondsWinsOverTheLimit) {
    // The limit looks at the uses held before buying: 6 may still buy and ends with 9, 7 may not.
    // The last row breaks both rules at once and must show the notice about money.
    const struct {
        int spare;  // diamonds above the price (negative: short)
        int held;
        const char* notice;
    } cases[] = {{-1, 0, "There are no gold coins to buy"},
                 {0, 0, nullptr},
                 {500, 7, "Over purchase limit"},
                 {500, 6, nullptr},
                 {-1, 7, "There are no gold coins to buy"}};
    for (const BoosterCase& booster : kBoosters)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(booster.key) + " spare " + std::to_string(c.spare) + " held " + std::to_string(c.held));
            // Written as price plus spare, so a successful purchase leaves exactly the spare
            // amount: the swap at 220 with 500 to spare starts from 720 and ends at 500.
            const int diamonds = booster.price + c.spare;
            engine.prefs().setInt("MoneyCount", diamonds);
            engine.prefs().setInt(booster.key, c.held);
            resumeMode2({"010144"});
            if (c.held == 0) {
                run(std::string("tap ") + booster.button);  // nothing left: the button offers the buy panel
            } else {
                // With uses left the button would start the booster instead of offering the panel,
                // so the panel is switched on by hand. Its inner part is set to full scale because
                // the opening animation does not run here.
                engine.find("Canvas/BuyPanel")->setActive(true);
                engine.find("Canvas/BuyPanel/Pause")->setLocalScale({1, 1, 1});
            }
            advance(0.7);
            ASSERT_TRUE(active("Canvas/BuyPanel"));
            run(std::string("tap Canvas/BuyPanel/Pause/") + booster.buy);
            advance(0.7);
            if (c.notice) {
                EXPECT_EQ(run("find //NormalTips/Text")["text"], c.notice);
                // A refusal must cost nothing: count and diamonds keep their values and the panel
                // stays open for another choice.
                EXPECT_EQ(pref(booster.key), c.held);
                EXPECT_EQ(pref("MoneyCount"), diamonds);
                EXPECT_TRUE(active("Canvas/BuyPanel"));
            } else {
                EXPECT_EQ(pref(booster.key), c.held + 3);
                EXPECT_EQ(pref("MoneyCount"), c.spare);
                EXPECT_EQ(run("find Canvas/DiamondPill/DiamondCountText")["text"], std::to_string(c.spare));
                EXPECT_FALSE(active("Canvas/BuyPanel"));
            }
        }
}

// Both values are read while the bought icon is still flying, so moving either write to the end of
// that animation makes this test fail.
TEST_F(BoosterTest, APurchaseStoresTheSpendAndTheThreeUsesInTheSameFrame) {
    for (const BoosterCase& booster : kBoosters) {
        SCOPED_TRACE(booster.key);
        engine.prefs().setInt("MoneyCount", booster.price + 10);
        engine.prefs().setInt(booster.key, 0);
        resumeMode2({"010144"});
        run(std::string("tap ") + booster.button);
        advance(0.7);
        run(std::string("tap Canvas/BuyPanel/Pause/") + booster.buy);
        frames(1);  // what a kill during the flying icon would leave stored
        EXPECT_EQ(pref("MoneyCount"), 10);
        EXPECT_EQ(pref(booster.key), 3);
    }
}

TEST_F(BoosterTest, HammerPopsTheChosenTileAndTheTilesAboveFall) {
    engine.prefs().setInt("DeStoryStarButton", 1);
    // Column 0 holds 0, 4, 4 from the bottom, and the 0 has no neighbour of its colour. The hammer
    // must therefore take a lone tile, and two tiles are left above it to fall.
    resumeMode2({"0123", "4", "4"});
    run("tap Canvas/HammerSlot/DeStoryStarButton");
    EXPECT_TRUE(active("Canvas/BlackPanel"));
    run("tile 0 0");
    advance(0.5);
    EXPECT_EQ(board()["grid"][0][0], 0);  // the hammer swings for a second first
    advance(1.0);
    EXPECT_EQ(board()["grid"], json(rows({"4123", "4"})));
    EXPECT_EQ(pref("DeStoryStarButton"), 0);
    EXPECT_FALSE(active("Canvas/BlackPanel"));
    // The grid is already correct at this point, but the tiles need this extra second to reach
    // their cells before their positions are compared.
    advance(1.0);
    expectGridMatchesTiles();
    run("tap Canvas/HammerSlot/DeStoryStarButton");  // none left: the buy panel
    EXPECT_TRUE(active("Canvas/BuyPanel"));
}

TEST_F(BoosterTest, SwapExchangesTwoTilesOrATileWithItselfAndSpendsOneUse) {
    // Swapping columns 0 and 3 turns 012344 into 312044. Choosing column 0 twice leaves the row as
    // it was, yet still costs a use.
    const struct {
        int secondCol;
        const char* after;
    } cases[] = {{3, "312044"}, {0, "012344"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondCol);
        engine.prefs().setInt("ExchangeStarButton", 2);
        resumeMode2({"012344"});
        run("tap Canvas/SwapSlot/ExchangeStarButton");
        run("tile 0 0");
        run("tile 0 " + std::to_string(c.secondCol));
        advance(0.7);
        EXPECT_EQ(board()["grid"], json(rows({c.after})));
        EXPECT_EQ(pref("ExchangeStarButton"), 1);
        EXPECT_TRUE(CreateStar::instance->boosters.BoxList.empty());
        EXPECT_FALSE(active("Canvas/BlackPanel"));
        expectGridMatchesTiles();
    }
}

TEST_F(BoosterTest, CancellingASwapForgetsTheChosenTileAndItsMarker) {
    engine.prefs().setInt("ExchangeStarButton", 2);
    resumeMode2({"012344"});
    run("tap Canvas/SwapSlot/ExchangeStarButton");
    run("tile 0 1");
    EXPECT_EQ(run("find Canvas/Board/StarGroup")["children"].size(), 7u);  // tray and six tiles
    EXPECT_NE(CreateStar::instance->tiles.TileAt(0, 1)->object().findChild("Box"), nullptr) << "the chosen tile's marker";
    run("tap Canvas/BlackPanel");
    frames(1);
    EXPECT_EQ(CreateStar::instance->tiles.TileAt(0, 1)->object().findChild("Box"), nullptr);
    EXPECT_TRUE(CreateStar::instance->boosters.ExchangeStarList.empty());
    // Tile 2 stands alone, so a plain tap changes nothing. If the swap were still waiting for its
    // second tile, this tap would give 021344 and spend a use.
    run("tile 0 2");  // a plain tap again
    advance(0.7);
    EXPECT_EQ(board()["grid"], json(rows({"012344"})));
    EXPECT_EQ(pref("ExchangeStarButton"), 2);
}

TEST_F(BoosterTest, ShuffleGathersEveryOtherTileOfTheCommonestColourIntoTheFirstPlaces) {
    // 7 blue, 7 red and 3 yellow: blue comes first among the largest. The first shuffle ever on a board whose
    // file layout was not recorded gathers too.
    for (const int shuffledBefore : {1, 0}) {
        SCOPED_TRACE(shuffledBefore);
        // Both starting values must end at 1 with the same gathered result, because this board has
        // no file layout to go back to.
        engine.prefs().setInt("Level6Change", shuffledBefore);
        engine.prefs().setInt("AllChangeStar", 1);
        resumeMode2({"1111111000", "0000444"});
        run("tap Canvas/ShuffleSlot/AllChangeStar");
        advance(0.3);
        const json grid = board()["grid"];
        // Of the seven blue tiles the 1st, 3rd, 5th and 7th lead, which fills columns 0 to 3 of
        // the bottom row. Those cells held red before, so the check cannot pass on an unshuffled
        // board.
        for (int col = 0; col < 4; ++col) EXPECT_EQ(grid[0][col], 0) << col;
        std::array<int, 5> counts{};
        for (const auto& row : grid)
            for (int cell : row)
                if (cell >= 0) ++counts[static_cast<size_t>(cell)];
        // Indexed by colour number: a shuffle moves colours around but must neither lose nor add a
        // tile.
        EXPECT_EQ(counts, (std::array<int, 5>{7, 7, 0, 0, 3}));
        // The 17 tiles keep to the cells already in use, ten below and seven above, so the eighth
        // cell of row 1 stays empty.
        EXPECT_EQ(grid[1][7], -1);
        EXPECT_EQ(pref("AllChangeStar"), 0);
        EXPECT_EQ(pref("Level6Change"), 1);
        expectGridMatchesTiles();
    }
}

TEST_F(BoosterTest, TutorialOfLevelIndexThreeGuidesTheHammerToOneTile) {
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("Noviclevel", 3);
    engine.prefs().setInt("index", 3);
    enterGame();
    // Entering the step hands out three uses; nothing was stored for this booster before.
    EXPECT_EQ(pref("DeStoryStarButton"), 3);
    EXPECT_TRUE(active("Canvas/HammerSlot"));
    EXPECT_FALSE(active("Canvas/SwapSlot"));
    EXPECT_TRUE(active("Canvas/Guide/Handle"));
    EXPECT_TRUE(active("Canvas/Mask"));

    run("tap Canvas/HammerSlot/DeStoryStarButton");
    // The step counts as done from the tap on the hammer button, before a tile has been hit.
    EXPECT_EQ(pref("FirstEnter3"), 1);
    EXPECT_FALSE(active("Canvas/Mask"));
    EXPECT_EQ(handAt(), (engine::Vec3{-267, -200, 0}));
    EXPECT_EQ(tappableTiles(), 1);
    EXPECT_TRUE(tappable(6, 2));
    // The top tile of the guided column. Once row 6 is popped, rows 7 to 9 each drop by one, so
    // this colour must turn up in row 8 and leave row 9 empty.
    const int color = board()["grid"][9][2];
    run("tile 6 2");
    advance(1.1);
    // The full board of 100 less the hammered tile: the restriction to one tile has been lifted.
    EXPECT_EQ(tappableTiles(), 99);
    EXPECT_FALSE(active("Canvas/Guide/Handle"));
    EXPECT_EQ(pref("DeStoryStarButton"), 2);
    advance(1.0);
    EXPECT_EQ(board()["grid"][8][2], color);  // the column above fell one row
    EXPECT_EQ(board()["grid"][9][2], -1);

    enterGame();  // the step is done: no more free uses
    EXPECT_EQ(pref("DeStoryStarButton"), 2);
    EXPECT_FALSE(active("Canvas/Guide/Handle"));
}

TEST_F(BoosterTest, TutorialOfLevelIndexFourGuidesTheSwapFromOneTileToAnother) {
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("Noviclevel", 4);
    engine.prefs().setInt("index", 4);
    enterGame();
    EXPECT_EQ(pref("ExchangeStarButton"), 3);
    EXPECT_TRUE(active("Canvas/SwapSlot"));
    EXPECT_FALSE(active("Canvas/ShuffleSlot"));
    // While the swap is being taught the hammer is locked; it comes back once the swap is
    // complete.
    EXPECT_EQ(run("find Canvas/HammerSlot/DeStoryStarButton")["interactable"], false);

    run("tap Canvas/SwapSlot/ExchangeStarButton");
    EXPECT_EQ(handAt(), (engine::Vec3{-156, -400, 0}));
    EXPECT_EQ(tappableTiles(), 1);
    EXPECT_TRUE(tappable(4, 3));
    run("tile 5 5");  // not the guided tile: nothing is chosen
    EXPECT_TRUE(CreateStar::instance->boosters.ExchangeStarList.empty());

    const json before = board()["grid"];
    run("tile 4 3");
    // Here the step is recorded at the choice of the first tile, later than in the hammer step,
    // where the tap on the button is enough.
    EXPECT_EQ(pref("FirstEnter4"), 1);
    EXPECT_EQ(handAt(), (engine::Vec3{156, -400, 0}));
    EXPECT_EQ(tappableTiles(), 1);
    EXPECT_TRUE(tappable(4, 6));
    run("tile 4 6");
    advance(0.7);
    const json after = board()["grid"];
    // Each cell must now hold the other's earlier colour, which is why the whole grid was copied
    // before the first tile was chosen.
    EXPECT_EQ(after[4][3], before[4][6]);
    EXPECT_EQ(after[4][6], before[4][3]);
    EXPECT_EQ(tappableTiles(), 100);
    EXPECT_FALSE(active("Canvas/Guide/Handle"));
    EXPECT_EQ(run("find Canvas/HammerSlot/DeStoryStarButton")["interactable"], true);
    EXPECT_EQ(pref("ExchangeStarButton"), 2);
    expectGridMatchesTiles();
}

TEST_F(BoosterTest, TutorialOfLevelIndexFiveShufflesTheScrambledBoardBackToItsFileLayout) {
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("Noviclevel", 5);
    engine.prefs().setInt("index", 5);
    enterGame();
    EXPECT_EQ(pref("AllChangeStar"), 3);
    EXPECT_TRUE(active("Canvas/ShuffleSlot"));
    EXPECT_EQ(run("find Canvas/HammerSlot/DeStoryStarButton")["interactable"], false);
    EXPECT_EQ(run("find Canvas/SwapSlot/ExchangeStarButton")["interactable"], false);
    // StartMap keeps the file's arrangement although the tiles on screen are scrambled, so the
    // expected result of the shuffle can be taken before it happens.
    const json fileLayout = json(CreateStar::instance->tiles.StartMap.toRows());
    expectGridMatchesTiles();  // the board answer and the save describe the scrambled tiles on screen
    EXPECT_NE(board()["grid"], fileLayout);

    // Left and continued: the same scrambled board comes back, and its first shuffle still knows the file places.
    const json scrambled = board()["grid"];
    // Makes the next entry resume the saved board instead of building the tutorial board again.
    engine.prefs().setInt("Continue", 1);
    enterGame();
    EXPECT_EQ(board()["grid"], scrambled);
    expectGridMatchesTiles();

    run("tap Canvas/ShuffleSlot/AllChangeStar");
    EXPECT_EQ(pref("FirstEnter5"), 1);
    EXPECT_FALSE(active("Canvas/Mask"));
    EXPECT_FALSE(active("Canvas/Guide/Handle"));
    EXPECT_EQ(run("find Canvas/HammerSlot/DeStoryStarButton")["interactable"], true);
    EXPECT_EQ(run("find Canvas/SwapSlot/ExchangeStarButton")["interactable"], true);
    advance(0.3);
    EXPECT_EQ(pref("Level6Change"), 1);
    EXPECT_EQ(pref("AllChangeStar"), 2);
    // Unlike later shuffles, which gather the commonest colour, the first one on a board with a
    // recorded file layout puts every tile back in its place from the file.
    EXPECT_EQ(board()["grid"], fileLayout);
    expectGridMatchesTiles();
}

}  // namespace
