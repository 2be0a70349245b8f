// Recursive depth-first group search over the tile list.
#include "board/model/GroupSearch.h"

#include <algorithm>

#include "board/model/StarColor.h"

namespace board {

namespace {

bool listed(const std::vector<std::size_t>& found, std::size_t index) {
    return std::find(found.begin(), found.end(), index) != found.end();
}

}  // namespace

void findSameStar(const TileSpots& tiles, std::size_t tapped, std::vector<std::size_t>& found) {
    if (tapped >= tiles.size()) return;  // a tile already taken off the list has no group
    const TileSpot t = tiles[tapped];
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TileSpot& x = tiles[i];
        if (x.color != t.color || listed(found, i)) continue;
        const bool above = x.row == t.row + 1 && x.row < kRows && x.col == t.col;
        const bool below = x.row == t.row - 1 && x.row >= 0 && x.col == t.col;
        const bool left = x.col == t.col - 1 && x.col >= 0 && x.row == t.row;
        const bool right = x.col == t.col + 1 && x.col < kCols && x.row == t.row;
        if (above || below || left || right) {
            found.push_back(i);
            findSameStar(tiles, i, found);
        }
    }
}

bool checkRemainStar(const TileSpots& tiles) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < tiles.size(); ++i) findSameStar(tiles, i, found);
    return found.empty();
}

}  // namespace board
