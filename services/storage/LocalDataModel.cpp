// Names of the game's storage keys, exactly as they appear in the slot names.
#include "services/storage/LocalDataModel.h"

namespace ToolUtil {

// Gives each key the text that JsonSlots appends to the prefix to form its slot name. The spelling
// is therefore part of the stored data: changing one, "Scences1Map" included, would leave values
// saved under the old name unread.
std::string_view nameOf(LocalDataKey key) {
    switch (key) {
        case LocalDataKey::Coin: return "Coin";
        case LocalDataKey::Level: return "Level";
        case LocalDataKey::Exp: return "Exp";
        case LocalDataKey::BestScore: return "BestScore";
        case LocalDataKey::Score: return "Score";
        case LocalDataKey::HammerCount: return "HammerCount";
        case LocalDataKey::AddOneCount: return "AddOneCount";
        case LocalDataKey::RefreshCount: return "RefreshCount";
        case LocalDataKey::CanCallFreeDA: return "CanCallFreeDA";
        case LocalDataKey::CanCallFreeGD: return "CanCallFreeGD";
        case LocalDataKey::LocalMusicInfo: return "LocalMusicInfo";
        case LocalDataKey::DailyDay: return "DailyDay";
        case LocalDataKey::Today: return "Today";
        case LocalDataKey::Map: return "Map";
        case LocalDataKey::Scences1Map: return "Scences1Map";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "Unknown";
}

}  // namespace ToolUtil
