// Popping on the board: a tapped tile's group found and ordered nearest first, and one tile at a time taken off
// the board with its burst, sound and score label.
#pragma once

#include "board/model/TileSpot.h"
#include "engine/core/Math.h"

class Brixel_Cell;
class CreateStar;

namespace board {

class PopSequence {
public:
    static constexpr double kGap = 0.045;  // between two pops of one group

    explicit PopSequence(CreateStar& board) : _board(board) {}

    // The board's ClickStarList becomes the group of `tapped` in discovery order: empty for a lone tile.
    void findGroup(const Brixel_Cell& tapped);
    // ClickStarList ordered nearest first from `from` (world); ties keep their discovery order.
    void nearestFirst(engine::Vec3 from);
    // Pops one tile of a group of `groupSize`: the reward rules are asked about it, it leaves the board and its
    // label flies. True when the next pop waits kGap.
    bool pop(Brixel_Cell& tile, int groupSize);
    // Takes `tile` out of the tile list and the grid, and remembers its cell for the fall step.
    void takeOff(Brixel_Cell& tile);

    // A new move starts: no tile has been taken off yet.
    void forget() { _popped.clear(); }
    // The cells of the tiles taken off in this move.
    const TileSpots& popped() const { return _popped; }

private:
    CreateStar& _board;
    TileSpots _popped;
};

}  // namespace board
