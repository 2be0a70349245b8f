// Currency names of the reward module and the reward event names the game asks it about.
#pragma once

#include <string_view>

namespace Voltrel::CashOut {

// Names currencies and reward events as text constants, so callers and the reward module agree on
// spelling. The first six are currencies; the others are events, passed along with a currency, as
// the level slider does with Currency_BTC and Currency_ProgressBT. The text, not the constant's
// name, is what gets compared or stored, and in several places the two differ. Every view refers
// to a string literal, so it stays valid for the whole run and can be kept without copying.
struct CashOutCurrency {
    static constexpr std::string_view Currency_PayPal = "PayPal";
    static constexpr std::string_view Currency_Amazon = "Amazon";
    static constexpr std::string_view Currency_BTC = "BTC";
    static constexpr std::string_view Currency_iPhone12 = "iPhone12";
    static constexpr std::string_view Currency_Diamond = "Diamond";
    static constexpr std::string_view Currency_Gold = "Gold";

    // The middle part of these names, such as PP, AM or BTC, is not in the text, so the event text
    // does not always tell which currency it goes with.
    static constexpr std::string_view Currency_PP_GiftPP = "GiftPP";
    static constexpr std::string_view Currency_AM_GiftAM = "GiftAM";
    static constexpr std::string_view Currency_BTC_GiftBTC = "GiftBTC";
    static constexpr std::string_view Currency_PP_FlyPP = "FlyPP";
    static constexpr std::string_view Currency_PP_FreePP = "FreePP";
    static constexpr std::string_view Currency_PP_MergePP = "MergePP";
    static constexpr std::string_view Currency_PP_SignPP = "SignPP";
    static constexpr std::string_view Currency_PP_ComboPP = "ComboPP";
    // The text ends in AM although the name ends in PP, so search for the text when tracing this
    // event.
    static constexpr std::string_view Currency_PP_DoublePP = "DoubleAM";
    static constexpr std::string_view Currency_PP_ACard = "ACard";
    // Same text as Currency_PP_SignPP: the two compare equal, and whatever is looked up by this
    // text is shared by both.
    static constexpr std::string_view Currency_PP_DailyPP = "SignPP";
    static constexpr std::string_view Currency_PP_Refresh = "Refresh";
    static constexpr std::string_view Currency_PP_PassLevel = "PassLevel";
    static constexpr std::string_view Currency_PP_TaskPP = "TaskPP";
    static constexpr std::string_view Currency_PP_LevelPP = "LevelPP";
    // Separate from the PuzzleiP events further down, whose text has iP before the number.
    static constexpr std::string_view Currency_PP_Puzzle1 = "Puzzle1";
    static constexpr std::string_view Currency_PP_Puzzle2 = "Puzzle2";
    static constexpr std::string_view Currency_PP_Puzzle3 = "Puzzle3";
    static constexpr std::string_view Currency_PP_Puzzle4 = "Puzzle4";
    static constexpr std::string_view Currency_BTC_FixBTC3 = "FixBTC3";
    static constexpr std::string_view Currency_BTC_FreeBT = "FreeBT";
    static constexpr std::string_view Currency_BTC_ExBT = "ExBT";
    static constexpr std::string_view Currency_AM_FlyAm = "FlyAm";
    static constexpr std::string_view Currency_AM_FreeAM = "FreeAM";
    // The text is MergeBT; the text MergeAM belongs to Currency_MergeAM below, so the two are not
    // interchangeable.
    static constexpr std::string_view Currency_AM_MergeAM = "MergeBT";
    static constexpr std::string_view Currency_AM_OnlineAM = "OnlineAM";
    static constexpr std::string_view Currency_AM_DailyAM = "DailyAM";
    // The text is LevelBT, whereas Currency_LevelAM below carries LevelAM.
    static constexpr std::string_view Currency_AM_LevelAM = "LevelBT";
    static constexpr std::string_view Currency_AM_FixAM = "FixAM";
    // This and FixRainAM below also have BT in the text where the name has AM.
    static constexpr std::string_view Currency_AM_RainAM = "RainBT";
    static constexpr std::string_view Currency_AM_FixRainAM = "FixRainBT";
    static constexpr std::string_view Currency_iPhone12Rv = "iPhone12Rv";
    static constexpr std::string_view Currency_iP1 = "iP1";
    static constexpr std::string_view Currency_iP2 = "iP2";
    static constexpr std::string_view Currency_iP3 = "iP3";
    static constexpr std::string_view Currency_iP4 = "iP4";
    static constexpr std::string_view Currency_iP5 = "iP5";
    static constexpr std::string_view Currency_iP6 = "iP6";
    static constexpr std::string_view Currency_iP7 = "iP7";
    static constexpr std::string_view Currency_PuzzleiP1 = "PuzzleiP1";
    static constexpr std::string_view Currency_PuzzleiP2 = "PuzzleiP2";
    static constexpr std::string_view Currency_PuzzleiP3 = "PuzzleiP3";
    static constexpr std::string_view Currency_PuzzleiP4 = "PuzzleiP4";
    static constexpr std::string_view Currency_TaskiP1 = "TaskiP1";
    static constexpr std::string_view Currency_TaskiP2 = "TaskiP2";
    static constexpr std::string_view Currency_TaskiP3 = "TaskiP3";
    static constexpr std::string_view Currency_TaskiP4 = "TaskiP4";
    static constexpr std::string_view Currency_TaskiP5 = "TaskiP5";
    static constexpr std::string_view Currency_MergeAM = "MergeAM";
    // The numbers 1, 3 and 5 are not consecutive, so these names cannot be built by counting up.
    static constexpr std::string_view Currency_PassPP1 = "PassPP1";
    static constexpr std::string_view Currency_PassPP3 = "PassPP3";
    static constexpr std::string_view Currency_PassPP5 = "PassPP5";
    static constexpr std::string_view Currency_PassPP = "PassPP";
    static constexpr std::string_view Currency_BoxPP = "BoxPP";
    static constexpr std::string_view Currency_BoxAM = "BoxAM";
    // The treasure chests, one event each.
    static constexpr std::string_view Currency_ChestPP1 = "ChestPP1";
    static constexpr std::string_view Currency_ChestPP2 = "ChestPP2";
    static constexpr std::string_view Currency_ChestAM1 = "ChestAM1";
    static constexpr std::string_view Currency_ChestAM2 = "ChestAM2";
    static constexpr std::string_view Currency_LevelAM3 = "LevelAM3";
    // The Fix events for PP and AM each have 1, 2, 3 and 5 but no 4, and are scattered from here
    // to the end.
    static constexpr std::string_view Currency_FixPP5 = "FixPP5";
    static constexpr std::string_view Currency_FixAM5 = "FixAM5";
    static constexpr std::string_view Currency_PassAM2 = "PassAM2";
    static constexpr std::string_view Currency_PassAM4 = "PassAM4";
    static constexpr std::string_view Currency_FixPP1 = "FixPP1";
    static constexpr std::string_view Currency_FixPP2 = "FixPP2";
    static constexpr std::string_view Currency_FixAM2 = "FixAM2";
    static constexpr std::string_view Currency_FixAM3 = "FixAM3";
    static constexpr std::string_view Currency_LevelPP3 = "LevelPP3";
    static constexpr std::string_view Currency_LevelPP4 = "LevelPP4";
    static constexpr std::string_view Currency_LevelAM = "LevelAM";
    // The event the level slider sends with Currency_BTC when a gift is claimed.
    static constexpr std::string_view Currency_ProgressBT = "ProgressBT";
    static constexpr std::string_view Currency_FixPP3 = "FixPP3";
    static constexpr std::string_view Currency_FixAM1 = "FixAM1";
    static constexpr std::string_view Currency_FixManyPP = "FixManyPP";
};

}  // namespace Voltrel::CashOut
