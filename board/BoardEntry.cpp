// Reading a game-scene entry for the board choice and storing what the chosen case changes.
#include "board/BoardEntry.h"

#include "board/BoardKeys.h"
#include "board/GameMode.h"
#include "cashout/PreferenceKey.h"

namespace board {

// Gathers the stored progress and menu state into one entry, lets BoardPlan pick the case, then
// writes back what that case uses up. The whole entry is read before anything is written, so the
// returned plan describes the state on arrival. Because the tutorial and menu cases change the
// store, calling this twice for one entry can give a different board.
BoardPlan BoardEntry::choose(engine::PreferenceStore& prefs) {
    using K = BoardKeys;
    const GameMode mode = GameMode::current(prefs);
    BoardPlan::Entry entry;
    entry.mode2 = mode.mode2;
    entry.index = prefs.getInt(mode.levelKey);
    entry.mode2Index = prefs.getInt(K::Index);
    entry.tutorialEntries = prefs.getInt(K::Noviclevel);
    entry.menuChoice = prefs.getInt(K::Continue);
    entry.leftMode2 = prefs.getInt(K::Scene2IsExit) == 1;
    entry.enteredBefore = prefs.getInt(K::FirstEnterGame) != 0;

    const BoardPlan plan = BoardPlan::choose(entry);
    switch (plan.entryCase) {
        case BoardPlan::Case::Tutorial: prefs.setInt(K::Noviclevel, entry.tutorialEntries + 1); break;
        case BoardPlan::Case::NewGame:
            prefs.setInt(K::Continue, 0);
            // Of the two modes' progress, only the mode-2 keys are reset here.
            prefs.setInt(K::Index, BoardPlan::kNewGameLevel);
            prefs.setInt(K::TargetScore, 0);
            prefs.setInt(K::Score, 0);
            prefs.setFloat(K::ScoreSlidervalue, 0);
            prefs.setInt(Voltrel::CashOut::PreferenceKey::SliderIsClear, 1);
            break;
        // Clearing the choice keeps the next entry from resuming again on the same menu press.
        case BoardPlan::Case::Resume: prefs.setInt(K::Continue, 0); break;
        case BoardPlan::Case::Regular:
        case BoardPlan::Case::Nothing: break;
    }
    return plan;
}

}  // namespace board
