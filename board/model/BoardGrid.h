// A 10 × 10 grid of colour indices, [row][column], row 0 at the bottom; -1 marks an empty cell.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/model/StarColor.h"

namespace board {

class BoardGrid {
public:
    using Rows = std::vector<std::vector<int>>;

    int at(int row, int col) const { return _cells[row][col]; }
    void set(int row, int col, int value) { _cells[row][col] = value; }
    int tileCount() const;

    // The stored form: an array of rows, row 0 first.
    Rows toRows() const;
    // Nullopt (with the reason in `why`) unless `rows` is 10 rows of 10 values, each 0..4 or, with
    // `allowHoles`, -1.
    static std::optional<BoardGrid> fromRows(const Rows& rows, bool allowHoles, std::string& why);

    friend bool operator==(const BoardGrid&, const BoardGrid&) = default;

private:
    std::array<std::array<int, kCols>, kRows> _cells{};  // all 0, as a fresh controller's grids
};

}  // namespace board
