// The key table of the two modes.
#include "board/model/GameMode.h"

namespace board {

// Picks one of two fixed key sets, filled by position, so the strings must keep the order of the
// struct's fields. They name stored values: respelling one would cut the mode off from what is
// already saved.
GameMode GameMode::of(bool mode2) {
    if (mode2)
        return {true, "index", "Score", "ScoreSlidervalue", "TargetScore", "Scene2IsExit", "Victory", "MapScore",
                ToolUtil::LocalDataKey::Map};
    return {false, "Scene1index", "Scence1Score", "Scence1ScoreSlidervalue", "Scence1TargetScore", "Scene1IsExit",
            "Scene1Victory", "Scences1MapScore", ToolUtil::LocalDataKey::Scences1Map};
}

GameMode GameMode::current(const engine::PreferenceStore& prefs) { return of(prefs.getInt("SwitchScenes") == 2); }

}  // namespace board
