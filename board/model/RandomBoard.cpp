// Random board generation.
#include "board/model/RandomBoard.h"

namespace board {

// Fills the grid, then lets each pass spread one tile's colour to its edge neighbours. Passes work
// on the current grid, so a colour spread by one can be carried further by the next.
BoardGrid randomBoard(engine::Random& random, int difficulty) {
    BoardGrid grid;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) grid.set(r, c, random.range(0, kColorCount));
    for (int pass = 0; pass < difficulty; ++pass) {
        const int pick = random.range(0, kRows * kCols);
        // One draw gives both coordinates: 37 is row 3, column 7.
        const int r = pick / kCols, c = pick % kCols;
        const int color = grid.at(r, c);
        if (r + 1 < kRows) grid.set(r + 1, c, color);
        if (r > 0) grid.set(r - 1, c, color);
        if (c + 1 < kCols) grid.set(r, c + 1, color);
        if (c > 0) grid.set(r, c - 1, color);
    }
    return grid;
}

}  // namespace board
