// Which board a game-scene entry builds, from what the store says of the player's way in.
#pragma once

#include <optional>

namespace board {

struct BoardPlan {
    // What the choice goes by, as stored when the scene is entered.
    struct Entry {
        bool mode2 = false;
        int index = 0;               // the mode's level counter
        int mode2Index = 0;          // the mode-2 counter, which the level labels go by in both modes
        int tutorialEntries = 0;     // tutorial entries counted so far
        int menuChoice = 0;          // the menu's choice: 1 resume, 2 new game
        bool leftMode2 = false;      // the last mode-2 level was left for the menu
        bool enteredBefore = false;  // the menu had been opened before this run's first entry
    };
    // The case of the choice that applied: each writes its own keys on the way (see BoardEntry).
    enum class Case { Tutorial, NewGame, Resume, Regular, Nothing };
    enum class Source { File, Scrambled, Random, Saved, None };

    Case entryCase = Case::Nothing;
    Source source = Source::None;
    int fileIndex = 0;          // for File and Scrambled
    std::optional<int> label;   // level label shown instead of index + 1
    bool askReview = false;

    // The board regular play gives a level index: file board 0..98 except every tenth, else random.
    static BoardPlan regular(int index);
    // The first case that applies: tutorial, new game, resume, regular play, nothing.
    static BoardPlan choose(const Entry& entry);

    static constexpr int kTutorialEntries = 6;
    static constexpr int kNewGameLevel = 5;  // a new game starts on the unscrambled file board 5, labelled 1
};

}  // namespace board
