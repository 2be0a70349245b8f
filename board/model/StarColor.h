// Tile colours as stored in grids and level files, and the board's tap state.
#pragma once

enum class StarColor { Blue = 0, Red = 1, Purple = 2, Orange = 3, Yellow = 4 };

enum class StarState { Ready = 0, Moving = 1 };

namespace board {
constexpr int kColorCount = 5;
constexpr int kRows = 10;
constexpr int kCols = 10;
constexpr float kPitch = 105;
}  // namespace board
