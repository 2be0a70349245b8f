// Group labels and the hint pulse between moves; with cash-out off no marker is placed.
#include "board/CreateStar.h"
#include "board/GroupLabels.h"
#include "engine/ui/Text.h"
#include "tests/board/BoardSceneFixture.h"

namespace boardtest {
namespace {

std::string label(const Brixel_Cell& tile) { return tile.object().findChild("Text")->component<engine::Text>()->text(); }

TEST_F(BoardSceneTest, LabelsShowGroupSizesAndTheFirstOfTwoLargestGroupsPulsesWithoutMarkers) {
    // Two groups of nine (colours 1 and 2, the 1s first in board order), the rest lone tiles.
    resumeMode2({"1112223434", "1112224343", "1112223434"});
    const auto& tiles = CreateStar::instance->StarList;
    for (const auto& tile : tiles) {
        const int colour = static_cast<int>(tile->starColor);
        EXPECT_EQ(label(*tile), colour == 1 || colour == 2 ? "9" : "1") << tile->Row << "," << tile->Colum;
        EXPECT_EQ(board::GroupLabels::rewardChild(*tile), nullptr);
    }
    ASSERT_EQ(CreateStar::instance->MaxPreStarArea.size(), 9u);
    for (const auto& tile : CreateStar::instance->MaxPreStarArea) EXPECT_EQ(static_cast<int>(tile->starColor), 1);
    advance(0.3);
    for (const auto& tile : tiles) {
        const float scale = tile->object().localScale().x;
        if (static_cast<int>(tile->starColor) == 1) EXPECT_GT(scale, 1.0f);
        else EXPECT_FLOAT_EQ(scale, 1.0f);
    }
}

}  // namespace
}  // namespace boardtest
