// Popping on the board: a tapped tile's group found and ordered nearest first, and one tile at a time taken off
// the board with its burst, sound and score label.
#pragma once

#include <vector>

#include "board/Brixel_Cell.h"
#include "board/ScoreKeeper.h"
#include "board/TileField.h"
#include "board/model/TileSpot.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class RewardScrppt;

namespace board {

class PopSequence {
public:
    static constexpr double kGap = 0.045;  // between two pops of one group

    PopSequence(engine::Component& owner, TileField& tiles, ScoreKeeper& scoring)
        : _owner(owner), _tiles(tiles), _scoring(scoring) {}

    engine::Template burst;  // the generic pop effect, set by the scene layout
    std::vector<engine::Ref<Brixel_Cell>> ClickStarList;  // the group being popped

    // ClickStarList becomes the group of `tapped` in discovery order: empty for a lone tile.
    void findGroup(const Brixel_Cell& tapped);
    // ClickStarList ordered nearest first from `from` (world); ties keep their discovery order.
    void nearestFirst(engine::Vec3 from);
    // Pops one tile of a group of `groupSize`: the reward rules are asked about it, it leaves the board and its
    // label flies. True when the next pop waits kGap.
    bool pop(Brixel_Cell& tile, int groupSize, RewardScrppt* rewards, int levelIndex);
    // Takes `tile` out of the tile list and the grid, and remembers its cell for the fall step.
    void takeOff(Brixel_Cell& tile);

    // A new move starts: no tile has been taken off yet.
    void forget() { _popped.clear(); }
    // The cells of the tiles taken off in this move.
    const TileSpots& popped() const { return _popped; }

private:
    engine::Component& _owner;
    TileField& _tiles;
    ScoreKeeper& _scoring;
    TileSpots _popped;
};

}  // namespace board
