// Which board a game-scene entry builds, with the stored keys that choice updates on the way.
#pragma once

#include <optional>

#include "engine/prefs/PreferenceStore.h"

namespace board {

struct BoardPlan {
    enum class Source { File, Scrambled, Random, Saved, None };
    Source source = Source::None;
    int fileIndex = 0;          // for File and Scrambled
    std::optional<int> label;   // level label shown instead of index + 1
    bool askReview = false;

    // The board regular play gives a level index: file board 0..98 except every tenth, else random.
    static BoardPlan regular(int index);
    // Runs the first case that applies (tutorial, new game, resume, regular play, nothing) and
    // writes the keys that case writes.
    static BoardPlan choose(engine::PreferenceStore& prefs);
};

}  // namespace board
