// The board choice on entry to the game scene.
#include "board/model/BoardPlan.h"

#include "board/model/GameMode.h"

namespace board {

BoardPlan BoardPlan::regular(int index) {
    if (index == 0 || (index > 0 && index < 99 && index % 10 != 0)) return {Source::File, index, {}, false};
    return {Source::Random, 0, {}, false};
}

BoardPlan BoardPlan::choose(engine::PreferenceStore& prefs) {
    const GameMode mode = GameMode::current(prefs);
    const int index = prefs.getInt(mode.levelKey);
    BoardPlan plan;
    if (mode.mode2 && prefs.getInt("Noviclevel") < 6) {
        prefs.setInt("Noviclevel", prefs.getInt("Noviclevel") + 1);
        if (index > 4 && prefs.getInt("Scene2IsExit") == 1) plan.label = index - 4;
        if (index == 0) plan.source = Source::File;
        else if (index == 5) plan.source = Source::Scrambled;
        else if (index % 5 != 0) plan.source = Source::File;
        else plan.source = Source::Random;
        plan.fileIndex = index;
    } else if (mode.mode2 && prefs.getInt("Continue") == 2) {
        prefs.setInt("Continue", 0);
        prefs.setInt("index", 5);
        plan.label = 1;
        prefs.setInt("TargetScore", 0);
        prefs.setInt("Score", 0);
        prefs.setFloat("ScoreSlidervalue", 0);
        plan.source = Source::File;
        plan.fileIndex = 5;
        prefs.setInt("SliderIsClear", 1);
    } else if (mode.mode2 && prefs.getInt("Continue") == 1) {
        prefs.setInt("Continue", 0);
        if (prefs.getInt("Scene2IsExit") == 1 && prefs.getInt("index") >= 5) plan.label = prefs.getInt("index") - 4;
        plan.source = Source::Saved;
    } else if (prefs.getInt("Noviclevel") > 5) {
        const BoardPlan board = regular(index);
        plan.source = board.source;
        plan.fileIndex = board.fileIndex;
        plan.askReview = index % 3 == 0;
        if (prefs.getInt("FirstEnterGame") != 0) {
            const int counter = prefs.getInt("index");
            plan.label = counter >= 5 ? counter - 4 : counter;
        }
    }
    return plan;
}

}  // namespace board
