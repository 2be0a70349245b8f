// Build indices of the two scenes the board loads.
#pragma once

namespace board {
constexpr int kMainMenuScene = 0;
constexpr int kGameScene = 1;
}  // namespace board
