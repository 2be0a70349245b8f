// Recursive depth-first group search over the tile list.
#include "board/model/GroupSearch.h"

#include "board/model/StarColor.h"

namespace board {

namespace {

// Same colour, sharing an edge, inside the board.
bool touches(const TileSpot& x, const TileSpot& t) {
    if (x.color != t.color) return false;
    const bool above = x.row == t.row + 1 && x.row < kRows && x.col == t.col;
    const bool below = x.row == t.row - 1 && x.row >= 0 && x.col == t.col;
    const bool left = x.col == t.col - 1 && x.col >= 0 && x.row == t.row;
    const bool right = x.col == t.col + 1 && x.col < kCols && x.row == t.row;
    return above || below || left || right;
}

// `listed` marks what `found` holds, so the search asks a flag instead of scanning the group.
void collect(const TileSpots& tiles, std::size_t tapped, std::vector<std::size_t>& found, std::vector<char>& listed) {
    const TileSpot t = tiles[tapped];
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (listed[i] || !touches(tiles[i], t)) continue;
        found.push_back(i);
        listed[i] = 1;
        collect(tiles, i, found, listed);
    }
}

}  // namespace

void findSameStar(const TileSpots& tiles, std::size_t tapped, std::vector<std::size_t>& found) {
    if (tapped >= tiles.size()) return;  // a tile already taken off the list has no group
    std::vector<char> listed(tiles.size(), 0);
    for (std::size_t index : found)
        if (index < listed.size()) listed[index] = 1;
    collect(tiles, tapped, found, listed);
}

bool checkRemainStar(const TileSpots& tiles) {
    // A group exists exactly when some tile touches another of its colour.
    for (const TileSpot& t : tiles)
        for (const TileSpot& x : tiles)
            if (touches(x, t)) return false;
    return true;
}

}  // namespace board
