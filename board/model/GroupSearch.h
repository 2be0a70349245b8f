// Same-colour groups through shared edges, found in the board list's scan order, and the end test.
#pragma once

#include <vector>

#include "board/model/TileSpot.h"

namespace board {

// Appends to `found` (indices into `tiles`) every tile of the group of `tapped`, in discovery order. The tapped
// tile joins only when the search comes back to it from a neighbour, so a lone tile adds nothing,
// and so does a `tapped` outside the list.
void findSameStar(const TileSpots& tiles, std::size_t tapped, std::vector<std::size_t>& found);

// True when no tile has an edge neighbour of its own colour; an empty board gives true.
bool checkRemainStar(const TileSpots& tiles);

// The group ordered nearest first from `from` (a bubble sort on strict comparisons, so ties keep their order).
template <class Distance>
void sortNearestFirst(std::vector<std::size_t>& group, Distance distanceOf) {
    const std::size_t n = group.size();
    for (std::size_t b = 0; b + 1 < n; ++b)
        for (std::size_t i = 0; i + 1 < n - b; ++i)
            if (distanceOf(group[i]) > distanceOf(group[i + 1])) std::swap(group[i], group[i + 1]);
}

}  // namespace board
