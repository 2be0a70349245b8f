// On-board rewards with cash-out on: group labels with their markers, and the merge reward after the banner.
#include "board/CreateStar.h"
#include "board/GroupLabels.h"
#include "board/RewardScrppt.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "services/storage/LocalDataModel.h"
#include "tests/cashout/CashOutFixture.h"

namespace cashouttest {
namespace {

// Resumes saved boards with known colours and checks which tiles carry rewards and what popping
// them opens. Each test writes its rows into the preferences, loads the board scene and inspects
// the tiles, then pops one by command and reads the receive dialog's event. Large groups are
// recognised by their marker and coins by their tag, which decides the currency paid.
class OnBoardReward : public CashOutTest {
protected:
    OnBoardReward() : CashOutTest(testConfig(), 0) {}

    // Mode 2 resuming a board at level index 6; rows from the bottom up, a digit a colour.
    void resume(const std::vector<std::string>& bottomUp) {
        // Cells left at -1 are empty, and row 0 is the bottom one. A row "11" sets its first two
        // columns to colour 1.
        std::vector<std::vector<int>> grid(10, std::vector<int>(10, -1));
        for (size_t r = 0; r < bottomUp.size(); ++r)
            for (size_t c = 0; c < bottomUp[r].size(); ++c) grid[r][c] = bottomUp[r][c] - '0';
        // All preferences and the map have to be stored before the scene loads, since the board is
        // resumed from them.
        auto& prefs = engine.prefs();
        prefs.setInt("SwitchScenes", 2);
        prefs.setInt("Noviclevel", 6);
        prefs.setInt("Continue", 1);
        prefs.setInt("FirstMoneyCount", 1);
        prefs.setInt("index", 6);
        ToolUtil::LocalDataModel::SetLocalDataByKey(ToolUtil::LocalDataKey::Map, grid, prefs);
        engine.loadScene(1);
        advance(1.6);
    }
    static std::string label(const Brixel_Cell& tile) {
        return tile.object().findChild("Text")->component<engine::Text>()->text();
    }
};

// The six 1s fill columns 0 to 5 of the bottom row and the row above has no 1, so the group is
// exactly six. The other tiles must not carry the marker.
TEST_F(OnBoardReward, ASixGroupCarriesThePPMarkerAndPaysMergePPAfterItsBanner) {
    resume({"1111112323", "2323232323"});
    int marked = 0;
    for (const auto& tile : CreateStar::instance->tiles.StarList) {
        if (tile->Row != 0 || tile->Colum > 5) {
            const engine::SceneObject* coin = board::GroupLabels::rewardChild(*tile);
            EXPECT_TRUE(!coin || coin->tag() != board::GroupLabels::kMarkerTag) << "only the large group is marked";
            continue;
        }
        EXPECT_EQ(label(*tile), "6");
        EXPECT_EQ(tile->object().tag(), "PP");
        ASSERT_NE(board::GroupLabels::rewardChild(*tile), nullptr);
        EXPECT_EQ(board::GroupLabels::rewardChild(*tile)->tag(), board::GroupLabels::kMarkerTag);  // a coin there was replaced
        ++marked;
    }
    EXPECT_EQ(marked, 6);
    // Popping the corner tile takes its whole group. The dialog is still closed after 0.6 s and is
    // expected after 2.6 s in all.
    run("tile 0 0");
    advance(0.6);
    EXPECT_FALSE(dialogOpen()) << "the pop-up waits for the praise banner";
    advance(2);
    EXPECT_EQ(run("cashout")["receive"]["event"], "MergePP");
}

// In both rows equal colours come in twos and never meet the same colour above or below, so no
// group is larger than a pair.
TEST_F(OnBoardReward, ACoinInASmallGroupOpensItsRewardAndNewCoinsComeOnlyWhileAtMostOneIsLeft) {
    // Only pairs, so every pop is a small group.
    resume({"1122334411", "3344112233"});
    RewardScrppt& rewards = *CreateStar::instance->rewardScrppt;
    EXPECT_EQ(rewards.CoinCount(), 3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Brixel_Cell* coinTile = nullptr;
        for (const auto& tile : CreateStar::instance->tiles.StarList)
            if (board::GroupLabels::rewardChild(*tile)) coinTile = tile.get();
        ASSERT_NE(coinTile, nullptr);
        // The tag is copied now because the pop removes the tile that carries it.
        const std::string tag = board::GroupLabels::rewardChild(*coinTile)->tag();
        int coinsPopped = 0;
        // Both tiles of a pair may hold a coin, so the neighbour of the same colour is counted
        // too.
        for (const auto& tile : CreateStar::instance->tiles.StarList)
            if (tile->Row == coinTile->Row && std::abs(tile->Colum - coinTile->Colum) <= 1 &&
                tile->starColor == coinTile->starColor && board::GroupLabels::rewardChild(*tile))
                ++coinsPopped;
        const int left = rewards.CoinCount() - coinsPopped;
        run("tile " + std::to_string(coinTile->Row) + " " + std::to_string(coinTile->Colum));
        advance(1);
        const auto receive = run("cashout")["receive"];
        EXPECT_EQ(receive["event"], tag == "PP" ? "LevelPP" : "LevelAM");
        tap(tag == "PP" ? "//ReceiveView/_payPalReceive/_redeemBtn0" : "//ReceiveView/_AmazonReceive/_redeemBtn1");
        advance(3);
        // Starting from three coins, popping one leaves two and nothing is added. Popping one more
        // leaves one, and two new coins bring the count back to three.
        EXPECT_EQ(rewards.CoinCount(), left <= 1 ? left + 2 : left);
    }
}

}  // namespace
}  // namespace cashouttest
