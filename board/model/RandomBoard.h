// A random full board with neighbour recolouring passes that make same-colour clusters more frequent.
#pragma once

#include "board/model/BoardGrid.h"
#include "engine/core/Random.h"

namespace board {

// The recolouring passes of the game's random boards.
constexpr int kDefaultDifficulty = 18;

// 100 uniform colours row by row, then `difficulty` passes: a random tile's edge neighbours take its colour.
BoardGrid randomBoard(engine::Random& random, int difficulty);

}  // namespace board
