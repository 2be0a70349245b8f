// The board choice of a game-scene entry taken from the store, with the keys each case writes on the way.
#pragma once

#include "board/model/BoardPlan.h"
#include "engine/prefs/PreferenceStore.h"

namespace board {

struct BoardEntry {
    // Reads the entry, chooses its board and writes what the case writes: the tutorial counts one more entry,
    // a new game starts over from level index 5 at no score, and both menu choices are used up.
    static BoardPlan choose(engine::PreferenceStore& prefs);
};

}  // namespace board
