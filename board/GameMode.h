// The two game modes on the one game scene and the stored keys each uses; read fresh at every operation.
#pragma once

#include <string_view>

#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"

namespace board {

struct GameMode {
    bool mode2;
    std::string_view levelKey;       // "index" / "Scene1index"
    std::string_view scoreKey;       // "Score" / "Scence1Score"
    std::string_view sliderKey;      // "ScoreSlidervalue" / "Scence1ScoreSlidervalue"
    std::string_view targetKey;      // "TargetScore" / "Scence1TargetScore"
    std::string_view exitKey;        // "Scene2IsExit" / "Scene1IsExit"
    std::string_view wonKey;         // 1 while a level of the mode is won and not yet left
    std::string_view boardScoreKey;  // the running score saved with the board after each move, read only on a restore
    ToolUtil::LocalDataKey slot;

    // "SwitchScenes" = 2 is mode 2; anything else is mode 1.
    static GameMode current(const engine::PreferenceStore& prefs);
    static GameMode of(bool mode2);
};

}  // namespace board
