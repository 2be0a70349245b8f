// The board choice on entry to the game scene.
#include "board/model/BoardPlan.h"

namespace board {

// Turns the stored state of an entry into a plan of case, board source and label, without loading
// a board itself. Regular play tests index 0 apart because 0 % 10 is 0: 0 and 9 give file boards,
// 10 and 99 random ones.
BoardPlan BoardPlan::regular(int index) {
    if (index == 0 || (index > 0 && index < 99 && index % 10 != 0)) return {Case::Regular, Source::File, index, {}, false};
    return {Case::Regular, Source::Random, 0, {}, false};
}

BoardPlan BoardPlan::choose(const Entry& entry) {
    const int index = entry.index;
    BoardPlan plan;
    if (entry.mode2 && entry.tutorialEntries < kTutorialEntries) {
        plan.entryCase = Case::Tutorial;
        // Index 6 is labelled 2; up to index 4 the label stays unset.
        if (index > 4 && entry.leftMode2) plan.label = index - 4;
        if (index == 0) plan.source = Source::File;
        else if (index == 5) plan.source = Source::Scrambled;
        else if (index % 5 != 0) plan.source = Source::File;
        else plan.source = Source::Random;
        plan.fileIndex = index;
    } else if (entry.mode2 && entry.menuChoice == 2) {
        plan.entryCase = Case::NewGame;
        plan.label = 1;
        plan.source = Source::File;
        plan.fileIndex = kNewGameLevel;
    } else if (entry.mode2 && entry.menuChoice == 1) {
        plan.entryCase = Case::Resume;
        if (entry.leftMode2 && entry.mode2Index >= 5) plan.label = entry.mode2Index - 4;
        plan.source = Source::Saved;
    } else if (entry.tutorialEntries >= kTutorialEntries) {
        // Replaces the whole plan, so the review flag and label have to be set after it.
        plan = regular(index);
        plan.askReview = index % 3 == 0;
        if (entry.enteredBefore) {
            const int counter = entry.mode2Index;
            plan.label = counter >= 5 ? counter - 4 : counter;
        }
    }
    return plan;
}

}  // namespace board
