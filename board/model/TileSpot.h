// Where a tile stands and its colour: what the group search, the end test and the moves work on.
#pragma once

#include <cstddef>
#include <vector>

namespace board {

struct TileSpot {
    int row = 0;
    int col = 0;
    int color = 0;
};

using TileSpots = std::vector<TileSpot>;

}  // namespace board
