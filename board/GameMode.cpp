// The key table of the two modes.
#include "board/GameMode.h"

#include "board/BoardKeys.h"

namespace board {

// Maps a mode to its stored keys; current picks the mode from the preferences and passes it here.
GameMode GameMode::of(bool mode2) {
    using K = BoardKeys;
    // The values follow the field order of GameMode; swapping two string keys would still compile.
    if (mode2)
        return {true, K::Index, K::Score, K::ScoreSlidervalue, K::TargetScore, K::Scene2IsExit, K::Victory, K::MapScore,
                ToolUtil::LocalDataKey::Map};
    return {false, K::Scene1index, K::Scence1Score, K::Scence1ScoreSlidervalue, K::Scence1TargetScore, K::Scene1IsExit,
            K::Scene1Victory, K::Scences1MapScore, ToolUtil::LocalDataKey::Scences1Map};
}

GameMode GameMode::current(const engine::PreferenceStore& prefs) { return of(prefs.getInt(BoardKeys::SwitchScenes) == 2); }

}  // namespace board
