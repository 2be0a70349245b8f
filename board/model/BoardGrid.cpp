// Grid conversion to and from the stored array-of-rows form, with shape and value checks.
#include "board/model/BoardGrid.h"

namespace board {

// Counts cells, copies them out as rows, and builds a grid back from rows only when shape and
// values pass. Colour 0 counts as a tile, so a newly made grid reports 100.
int BoardGrid::tileCount() const {
    int count = 0;
    for (const auto& row : _cells)
        for (int value : row) count += value >= 0;
    return count;
}

BoardGrid::Rows BoardGrid::toRows() const {
    Rows rows;
    for (const auto& row : _cells) rows.emplace_back(row.begin(), row.end());
    return rows;
}

// Checks the row count first, then each row's width before its cells are read, so no index runs
// past a short row. The first failure ends the work, and `why` is written only then.
std::optional<BoardGrid> BoardGrid::fromRows(const Rows& rows, bool allowHoles, std::string& why) {
    if (rows.size() != kRows) {
        why = "has " + std::to_string(rows.size()) + " rows instead of 10";
        return std::nullopt;
    }
    BoardGrid grid;
    for (int r = 0; r < kRows; ++r) {
        if (rows[r].size() != kCols) {
            why = "row " + std::to_string(r) + " has " + std::to_string(rows[r].size()) + " cells instead of 10";
            return std::nullopt;
        }
        for (int c = 0; c < kCols; ++c) {
            const int value = rows[r][c];
            // Without holes -1 is refused; with them -1 passes and -2 still fails.
            if (value >= kColorCount || value < (allowHoles ? -1 : 0)) {
                why = "cell (" + std::to_string(r) + ", " + std::to_string(c) + ") holds " + std::to_string(value);
                return std::nullopt;
            }
            grid._cells[r][c] = value;
        }
    }
    return grid;
}

}  // namespace board
