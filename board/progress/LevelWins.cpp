// Counting won levels for the reward features.
#include "board/progress/LevelWins.h"

#include <algorithm>

#include "board/GameMode.h"
#include "engine/prefs/PreferenceStore.h"

namespace board {

namespace {

// Keeps the win counters: a mode 1 win raises three of them and a mode 2 win two, each by reading
// and rewriting its stored value.
void addOne(engine::PreferenceStore& prefs, std::string_view key) { prefs.setInt(key, prefs.getInt(key) + 1); }

}  // namespace

void LevelWins::Count(engine::PreferenceStore& prefs, bool mode2) {
    if (!mode2) addOne(prefs, PassScene1);
    addOne(prefs, PassScene2);
    addOne(prefs, PlumbrookLevel);
}

int LevelWins::HighestLevel(const engine::PreferenceStore& prefs) {
    // Stored values of 4 and 7 give 8.
    return std::max(prefs.getInt(GameMode::of(true).levelKey), prefs.getInt(GameMode::of(false).levelKey)) + 1;
}

}  // namespace board
