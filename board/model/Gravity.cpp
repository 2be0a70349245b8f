// Fall and slide distances.
#include "board/model/Gravity.h"

#include <array>

#include "board/model/StarColor.h"

namespace board {

// Both functions only measure: they return one distance per tile in the order of `tiles`, and
// leave moving the tiles to the caller. With rows 1 and 2 popped in a column, its tile at row 4
// gets 2 and its tile at row 0 gets 0.
std::vector<int> fallCounts(const TileSpots& tiles, const TileSpots& popped) {
    std::vector<int> counts;
    for (const TileSpot& x : tiles) {
        int below = 0;
        for (const TileSpot& p : popped) below += p.col == x.col && p.row < x.row;
        counts.push_back(below);
    }
    return counts;
}

std::vector<int> slideCounts(const TileSpots& tiles) {
    std::array<bool, kCols> occupied{};
    for (const TileSpot& x : tiles)
        if (x.col >= 0 && x.col < kCols) occupied[static_cast<std::size_t>(x.col)] = true;
    std::vector<int> counts(tiles.size(), 0);
    // Each empty column adds one step to every tile right of it: with columns 2 and 5 empty, a
    // tile in column 3 slides 1 and one in column 6 slides 2.
    for (int c = kCols - 1; c >= 0; --c) {
        if (occupied[static_cast<std::size_t>(c)]) continue;
        for (std::size_t i = 0; i < tiles.size(); ++i) counts[i] += tiles[i].col > c;
    }
    return counts;
}

}  // namespace board
