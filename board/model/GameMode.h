// The two game modes on the one game scene and the stored keys each uses; read fresh at every operation.
#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"

namespace board {

struct GameMode {
    bool mode2;
    const char* levelKey;      // "index" / "Scene1index"
    const char* scoreKey;      // "Score" / "Scence1Score"
    const char* sliderKey;     // "ScoreSlidervalue" / "Scence1ScoreSlidervalue"
    const char* targetKey;     // "TargetScore" / "Scence1TargetScore"
    const char* exitKey;       // "Scene2IsExit" / "Scene1IsExit"
    const char* wonKey;        // 1 while a level of the mode is won and not yet left
    const char* boardScoreKey; // the running score saved with the board after each move, read only on a restore
    ToolUtil::LocalDataKey slot;

    // "SwitchScenes" = 2 is mode 2; anything else is mode 1.
    static GameMode current(const engine::PreferenceStore& prefs);
    static GameMode of(bool mode2);
};

}  // namespace board
