// The two game modes on the one game scene and the stored keys each uses; read fresh at every operation.
#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"

namespace board {

struct GameMode {
    bool mode2;
    const char* levelKey;   // "index" / "Scene1index"
    const char* scoreKey;   // "Score" / "Scence1Score"
    const char* sliderKey;  // "ScoreSlidervalue" / "Scence1ScoreSlidervalue"
    const char* targetKey;  // "TargetScore" / "Scence1TargetScore"
    const char* exitKey;    // "Scene2IsExit" / "Scene1IsExit"
    ToolUtil::LocalDataKey slot;

    // "SwitchScenes" = 2 is mode 2; anything else is mode 1.
    static GameMode current(const engine::PreferenceStore& prefs);
};

}  // namespace board
