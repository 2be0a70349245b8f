// On-board rewards with cash-out on: group labels with their markers, and the merge reward after the banner.
#include "board/CreateStar.h"
#include "board/GroupLabels.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "services/storage/LocalDataModel.h"
#include "tests/cashout/CashOutFixture.h"

namespace cashouttest {
namespace {

class OnBoardReward : public CashOutTest {
protected:
    OnBoardReward() : CashOutTest(testConfig(), 0) {}

    // Mode 2 resuming a board at level index 6; rows from the bottom up, a digit a colour.
    void resume(const std::vector<std::string>& bottomUp) {
        std::vector<std::vector<int>> grid(10, std::vector<int>(10, -1));
        for (size_t r = 0; r < bottomUp.size(); ++r)
            for (size_t c = 0; c < bottomUp[r].size(); ++c) grid[r][c] = bottomUp[r][c] - '0';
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

TEST_F(OnBoardReward, ASixGroupCarriesThePPMarkerAndPaysMergePPAfterItsBanner) {
    resume({"1111112323", "2323232323"});
    int marked = 0;
    for (const auto& tile : CreateStar::instance->StarList) {
        if (tile->Row != 0 || tile->Colum > 5) {
            EXPECT_EQ(board::GroupLabels::rewardChild(*tile), nullptr);
            continue;
        }
        EXPECT_EQ(label(*tile), "6");
        EXPECT_EQ(tile->object().tag(), "PP");
        ASSERT_NE(board::GroupLabels::rewardChild(*tile), nullptr);
        ++marked;
    }
    EXPECT_EQ(marked, 6);
    run("tile 0 0");
    advance(0.6);
    EXPECT_FALSE(dialogOpen()) << "the pop-up waits for the praise banner";
    advance(2);
    EXPECT_EQ(run("cashout")["receive"]["event"], "MergePP");
}

}  // namespace
}  // namespace cashouttest
