// Every stored key of the board, in one table: the two modes' progress, the tutorial steps, the wallet and keys,
// the boosters, the first shuffle and the praise counters. Keys the cash-out layer also reads live in its table.
#pragma once

#include <string>
#include <string_view>

namespace board {

struct BoardKeys {
    // Which mode the game scene plays: 2 is mode 2, anything else mode 1.
    static constexpr std::string_view SwitchScenes = "SwitchScenes";

    // Mode 2, also the level counter the tutorial and the level labels go by in both modes.
    static constexpr std::string_view Index = "index";
    static constexpr std::string_view Score = "Score";
    static constexpr std::string_view ScoreSlidervalue = "ScoreSlidervalue";
    static constexpr std::string_view TargetScore = "TargetScore";
    static constexpr std::string_view Scene2IsExit = "Scene2IsExit";
    static constexpr std::string_view Victory = "Victory";
    static constexpr std::string_view MapScore = "MapScore";
    // The score carried into a mode-2 level, what a restart after a quit goes back to.
    static constexpr std::string_view ResetScore = "ResetScore";
    // 1 after a quit in mode 2, until the next game scene's HUD has read it.
    static constexpr std::string_view IsExit1 = "IsExit1";

    // Mode 1.
    static constexpr std::string_view Scene1index = "Scene1index";
    static constexpr std::string_view Scence1Score = "Scence1Score";
    static constexpr std::string_view Scence1ScoreSlidervalue = "Scence1ScoreSlidervalue";
    static constexpr std::string_view Scence1TargetScore = "Scence1TargetScore";
    static constexpr std::string_view Scene1IsExit = "Scene1IsExit";
    static constexpr std::string_view Scene1Victory = "Scene1Victory";
    static constexpr std::string_view Scences1MapScore = "Scences1MapScore";
    // 1 once the last mode-1 level is passed: the mode's button stays off.
    static constexpr std::string_view Model1Final = "Model1Final";

    // Entry to the game scene: the tutorial entries counted (six of them), the menu's choice (1 resume, 2 new
    // game), and 1 once the menu was opened before ("aaa", its first-open mark).
    static constexpr std::string_view Noviclevel = "Noviclevel";
    static constexpr std::string_view Continue = "Continue";
    static constexpr std::string_view FirstEnterGame = "FirstEnterGame";
    static constexpr std::string_view MenuOpened = "aaa";
    static constexpr std::string_view IsExit = "IsExit";

    // Tutorial steps done: the hand on the first level, the hammer, the swap and the shuffle.
    static constexpr std::string_view FirstEnter1 = "FirstEnter1";
    static constexpr std::string_view FirstEnter3 = "FirstEnter3";
    static constexpr std::string_view FirstEnter4 = "FirstEnter4";
    static constexpr std::string_view FirstEnter5 = "FirstEnter5";

    // Wallet and keys; FirstMoneyCount is 1 once the first-run wallet was granted.
    static constexpr std::string_view MoneyCount = "MoneyCount";
    static constexpr std::string_view KeyCount = "KeyCount";
    static constexpr std::string_view FirstMoneyCount = "FirstMoneyCount";
    // Gift boxes opened since installation.
    static constexpr std::string_view OpenCount = "OpenCount";

    // Booster counts, stored under their buttons' object names.
    static constexpr std::string_view HammerCount = "DeStoryStarButton";
    static constexpr std::string_view SwapCount = "ExchangeStarButton";
    static constexpr std::string_view ShuffleCount = "AllChangeStar";

    // Set once the first shuffle (which puts a file board's tiles back in their file places) has been used.
    static constexpr std::string_view Level6Change = "Level6Change";
    // The file place of each tile of the saved mode-2 board (row × 10 + column, -1 where no tile stands), kept
    // while the first shuffle is still to come, so it works on a resumed board too.
    static constexpr std::string_view MapFileHomes = "MapFileHomes";

    // Won levels: in mode 1, and in either mode.
    static constexpr std::string_view PassScene1 = "PassScene1";
    static constexpr std::string_view PassScene2 = "PassScene2";

    // A praise word's counter is stored under the word itself; the daily task's target for it under this.
    static std::string PraiseTarget(std::string_view word) { return "Max" + std::string(word); }
};

}  // namespace board
