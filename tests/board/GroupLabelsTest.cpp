// Group labels and the hint pulse between moves; with cash-out off no marker is placed.
#include <set>

#include "board/CreateStar.h"
#include "board/GroupLabels.h"
#include "board/HintPulse.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "tests/board/BoardSceneFixture.h"

namespace boardtest {
namespace {

// Checks what the board shows between moves: the group size written on each tile and the pulse of
// the suggested group. One test compares labels and scales on a board with two equally large
// groups, one compares the pulse formula with real scale tweens, and one follows the hint across a
// shuffle. The hint group is read from MaxPreStarArea, and a tile's scale tells whether it pulses.
std::string label(const Brixel_Cell& tile) { return tile.object().findChild("Text")->component<engine::Text>()->text(); }

TEST_F(BoardSceneTest, LabelsShowGroupSizesAndTheFirstOfTwoLargestGroupsPulsesWithoutMarkers) {
    // Two groups of nine (colours 1 and 2, the 1s first in board order), the rest lone tiles.
    resumeMode2({"1112223434", "1112224343", "1112223434"});
    const auto& tiles = CreateStar::instance->tiles.StarList;
    for (const auto& tile : tiles) {
        const int colour = static_cast<int>(tile->starColor);
        // Colours 1 and 2 each fill a block of three by three, hence 9. Colours 3 and 4 alternate
        // like a chessboard, so each of those tiles is a group of 1.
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

TEST_F(BoardSceneTest, TheSharedBeatLooksLikeTwoScaleTweensOutToThePeakAndBack) {
    engine::SceneObject& tile = engine.createObject("Tile");
    // Half a second out and half a second back make a beat of one second, the curve that scaleAt
    // must reproduce from elapsed time alone.
    engine::makeSequence(engine.tweens())
        .then(engine::scaleTo(tile, board::HintPulse::kPeak, 0.5))
        .then(engine::scaleTo(tile, 1.0f, 0.5))
        .repeatForever();
    for (int frame = 1; frame <= 150; ++frame) {
        advance(testsupport::kFrame);
        EXPECT_NEAR(tile.localScale().x, board::HintPulse::scaleAt(frame * testsupport::kFrame), 1e-5) << frame;
    }
}

TEST_F(BoardSceneTest, AfterTheFirstShuffleOnlyTheNewHintGroupPulsesAllInOneBeat) {
    // The tutorial's scrambled board: its first shuffle puts the file layout back, which has another hint.
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("Noviclevel", 5);
    engine.prefs().setInt("index", 5);
    enterGame();
    // Sets of tile pointers make the comparison independent of the order within a group. They
    // serve only while the scene that owns the tiles stays loaded.
    auto tilesOf = [](const std::vector<engine::Ref<Brixel_Cell>>& group) {
        std::set<const Brixel_Cell*> found;
        for (const auto& tile : group) found.insert(tile.get());
        return found;
    };
    const auto before = tilesOf(CreateStar::instance->MaxPreStarArea);
    run("tap Canvas/ShuffleSlot/AllChangeStar");
    advance(0.8);  // the moves home, then the new hint's wait
    const auto hint = tilesOf(CreateStar::instance->MaxPreStarArea);
    // If the shuffle left the hint unchanged, the loop below could not tell old pulsing tiles from
    // new ones.
    ASSERT_NE(hint, before);
    for (int frame = 0; frame < 70; ++frame) {
        advance(testsupport::kFrame);
        // One hint tile sets the reference for the frame. The others must match it, so a tile that
        // began its pulse a frame late would show up, and everything else, including the former
        // hint, must rest at scale 1.
        const float beat = (*hint.begin())->object().localScale().x;
        for (const auto& tile : CreateStar::instance->tiles.StarList) {
            const float scale = tile->object().localScale().x;
            if (hint.contains(tile.get())) EXPECT_FLOAT_EQ(scale, beat);
            else EXPECT_FLOAT_EQ(scale, 1.0f) << tile->Row << "," << tile->Colum << " pulses outside the hint";
        }
    }
}

}  // namespace
}  // namespace boardtest
