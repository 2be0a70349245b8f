// How far each tile falls after a pop, and how far each slides left when columns empty.
#pragma once

#include <vector>

#include "board/model/TileSpot.h"

namespace board {

// For each tile, the popped tiles standing below it in its own column.
std::vector<int> fallCounts(const TileSpots& tiles, const TileSpots& popped);
// For each tile, the empty columns to its left (empty columns at the right edge move nothing).
std::vector<int> slideCounts(const TileSpots& tiles);

}  // namespace board
