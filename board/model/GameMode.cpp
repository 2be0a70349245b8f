// The key table of the two modes.
#include "board/model/GameMode.h"

namespace board {

GameMode GameMode::current(const engine::PreferenceStore& prefs) {
    if (prefs.getInt("SwitchScenes") == 2)
        return {true, "index", "Score", "ScoreSlidervalue", "TargetScore", "Scene2IsExit", ToolUtil::LocalDataKey::Map};
    return {false, "Scene1index", "Scence1Score", "Scence1ScoreSlidervalue", "Scence1TargetScore", "Scene1IsExit",
            ToolUtil::LocalDataKey::Scences1Map};
}

}  // namespace board
